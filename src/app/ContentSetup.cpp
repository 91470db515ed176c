// ContentSetup: finds the content folder and registers everything that may appear in it.
#include "app/ContentSetup.h"

#include "app/Registration.h"
#include "engine/content/ContentRoot.h"

namespace app {

// Locates the content root, returning null if there is none, and then builds the parts in the
// order they depend on each other: the assets need the root, registration needs the assets, and
// the loader needs the root, the filled registry and the assets.
std::unique_ptr<ContentSetup> makeContentSetup(const std::filesystem::path& executable,
                                               const std::optional<std::filesystem::path>& contentDir) {
    auto root = eng::findContentRoot(executable, contentDir, std::filesystem::path(CUBETRAIL_SOURCE_CONTENT));
    if (!root) return nullptr;
    auto setup = std::make_unique<ContentSetup>();
    setup->root = *root;
    setup->assets = std::make_unique<eng::Assets>(*root);
    registerEverything(setup->registry, *setup->assets);
    setup->loader = std::make_unique<eng::ContentLoader>(*root, setup->registry, *setup->assets);
    return setup;
}

}  // namespace app
