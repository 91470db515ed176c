// Audio content: field table of AudioSource and the loader of clips.
#include "engine/audio/AudioRegistration.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/WavDecoder.h"
#include "engine/content/Assets.h"
#include "engine/content/ComponentRegistry.h"

namespace eng {

namespace {

// lexically_relative gives an empty path when it can relate the two not at all, and one that
// starts with ".." when the file lies outside the base.
bool inside(const std::filesystem::path& relative) {
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

// With content root "data", "data/Resources/Sounds/pop.wav" becomes "Sounds/pop", while
// "data/Music/a.wav" becomes "Music/a.wav" and keeps its extension. A file outside the root goes
// by its whole normalised path. Only the text of the paths is compared; the disk is not asked.
std::string clipName(const std::filesystem::path& file, const std::filesystem::path& contentRoot) {
    const auto normal = file.lexically_normal();
    const auto root = contentRoot.lexically_normal();
    if (auto rel = normal.lexically_relative(root / "Resources"); inside(rel))
        return rel.replace_extension().generic_string();
    if (auto rel = normal.lexically_relative(root); inside(rel)) return rel.generic_string();
    return normal.generic_string();
}

void AudioSource::declareFields(FieldTable<AudioSource>& f) {
    f.add("clip", &AudioSource::clip);
    f.add("pitch", &AudioSource::pitch);
    f.add("volume", &AudioSource::volume);
    f.add("loop", &AudioSource::loop);
    f.add("playOnAwake", &AudioSource::playOnAwake);
}

void registerAudioContent(ComponentRegistry& registry, Assets& assets) {
    registry.add<AudioSource>("AudioSource");
    assets.registerKind<AudioClip>({".wav"}, [](const std::filesystem::path& file, Assets& owner) {
        try {
            return AudioClip::loadWav(file, clipName(file, owner.contentRoot()));
        } catch (const WavError& e) {
            // Rethrown with the display path and the bare fault, so the path is not named twice.
            throw ContentError(owner.displayPath(file), e.fault());
        }
    });
}

}  // namespace eng
