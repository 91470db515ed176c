// Audio content: the AudioSource component and the WAV clip asset kind.
#pragma once

#include <filesystem>
#include <string>

namespace eng {

class ComponentRegistry;
class Assets;

// Registers "AudioSource" and clips (".wav"). A bad WAV file is a ContentError naming the file.
void registerAudioContent(ComponentRegistry& registry, Assets& assets);

// The name a clip loaded from `file` goes by: its resource path ("Sounds/pop") when it lies under
// Resources/, else its path from the content root.
std::string clipName(const std::filesystem::path& file, const std::filesystem::path& contentRoot);

}  // namespace eng
