// ContentSetup: the content folder of a launch, its registry, its assets and its loader.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/content/Assets.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLoader.h"

namespace app {

struct ContentSetup {
    std::filesystem::path root;
    eng::ComponentRegistry registry;
    std::unique_ptr<eng::Assets> assets;
    std::unique_ptr<eng::ContentLoader> loader;
};

// Nothing when no content folder can be found (the caller says so and exits with code 3).
std::unique_ptr<ContentSetup> makeContentSetup(const std::filesystem::path& executable,
                                               const std::optional<std::filesystem::path>& contentDir);

}  // namespace app
