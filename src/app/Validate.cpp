// `cubetrail validate`.
#include "app/Validate.h"

#include <iostream>

#include "app/ContentSetup.h"
#include "app/ExitCodes.h"
#include "app/GameContent.h"

namespace app {

// Collects the content errors first and prints them to `out` one per line, so a single run shows
// the whole list. A missing content folder goes to stderr instead, with the same exit code as
// faulty content.
int runValidate(const LaunchOptions& options, const std::filesystem::path& executable, std::ostream& out) {
    auto content = makeContentSetup(executable, options.contentDir);
    if (!content) {
        std::cerr << "cubetrail: no content folder found (use --content DIR)\n";
        return kExitInvalid;
    }
    auto errors = checkGameContent(*content);
    for (const auto& e : errors) out << e.what() << "\n";
    if (!errors.empty()) return kExitInvalid;
    out << "content OK: " << content->loader->sceneNames().size() << " scenes in " << content->root.string() << "\n";
    return kExitOk;
}

}  // namespace app
