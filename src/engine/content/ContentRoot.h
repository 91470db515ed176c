// findContentRoot: where the content folder of a run is; runningProgram: where the program is.
// Depends on: nothing.
#pragma once

#include <filesystem>
#include <optional>

namespace eng {

// The running program's file as the OS knows it (/proc/self/exe), so a copy started by name from
// PATH, or through a symbolic link, finds the content installed beside it. Where the OS cannot
// say: `argv0` when it names a path, else the first match for it on PATH, else empty.
std::filesystem::path runningProgram(const std::filesystem::path& argv0);

// In order: `override` (if it is a folder); a "content" folder beside the executable or in one
// of its parents (the build tree); <exe>/../share/cubetrail/content (an install); `fallback`
// (the source tree's content, passed from the build). A "content" folder only counts if it holds
// scenes/ or Resources/. Nothing found, or an override that is not a folder: nullopt.
std::optional<std::filesystem::path> findContentRoot(const std::filesystem::path& executable,
                                                     const std::optional<std::filesystem::path>& override,
                                                     const std::optional<std::filesystem::path>& fallback = {});

}  // namespace eng
