// GameContent: game.json, the first scene and the default font.
#include "app/GameContent.h"

#include <algorithm>
#include <system_error>

#include "engine/content/JsonFile.h"
#include "engine/render/Font.h"
#include "game/services/CohortAssignment.h"

namespace app {

namespace fs = std::filesystem;

// Launch::load calls this up to twice when no scene is given: first to prefetch, swallowing a
// ContentError, then again to report it. The returned name is not checked against the scenes here;
// checkGameContent does that.
std::string firstSceneOf(const ContentSetup& content) {
    const fs::path file = content.root / "game.json";
    std::error_code ec;
    // With the error_code overload a failed lookup gives false instead of throwing, so it counts
    // as no game.json and yields "Splash".
    if (!fs::exists(file, ec)) return "Splash";
    const std::string shown = content.assets->displayPath(file);
    const nlohmann::json settings = eng::readJsonFile(shown, file);
    if (!settings.is_object()) throw eng::ContentError(shown, eng::expectedGot("object with \"firstScene\"", settings));
    // Runs before the lookup so that a misspelt key is named: {"firstscene": "Menu"} reports the
    // unknown key, not a missing "firstScene".
    for (const auto& item : settings.items())
        if (item.key() != "firstScene") throw eng::ContentError(shown, "unknown key \"" + item.key() + "\"");
    auto it = settings.find("firstScene");
    if (it == settings.end()) throw eng::ContentError(shown, "has no \"firstScene\"");
    if (!it->is_string()) throw eng::ContentError(shown, {}, "firstScene", {}, eng::expectedGot("string", *it));
    return it->get<std::string>();
}

namespace {

// The game reads the cohort settings at start and runs on without tests when they are bad, saying
// so in its log; here each such line is an error of the file.
void checkCohortSettings(const ContentSetup& content, std::vector<eng::ContentError>& errors) {
    const fs::path file = content.root / "services" / "cohorts.json";
    std::error_code ec;
    if (!fs::exists(file, ec)) return;
    const std::string shown = content.assets->displayPath(file);
    // The loaded settings are dropped; only the lines passed to the callback matter.
    game::loadCohortSettings(file, [&](std::string_view line) { errors.emplace_back(shown, std::string(line)); });
}

}  // namespace

// Problems are gathered, not thrown: the two try blocks are separate so that a bad game.json still
// lets the cohort settings and the font be checked.
std::vector<eng::ContentError> checkGameContent(ContentSetup& content) {
    std::vector<eng::ContentError> errors = content.loader->validateAll();
    const std::vector<std::string> scenes = content.loader->sceneNames();
    if (scenes.empty())
        errors.emplace_back(content.assets->displayPath(content.root / "scenes"), "holds no scenes (NAME.json)");
    try {
        const std::string first = firstSceneOf(content);
        std::error_code ec;
        const bool hasSettings = fs::exists(content.root / "game.json", ec);
        // Skipped when there are no scenes, which is already reported above. With only "Menu" and
        // no game.json, first is "Splash" and the message adds why.
        if (!scenes.empty() && std::find(scenes.begin(), scenes.end(), first) == scenes.end())
            errors.emplace_back(content.assets->displayPath(content.root / "game.json"), std::string(), "firstScene",
                                std::string(),
                                "no scene named \"" + first + "\" in scenes/" +
                                    (hasSettings ? "" : " (there is no game.json, so a launch starts there)"));
    } catch (const eng::ContentError& e) {
        errors.push_back(e);
    }
    checkCohortSettings(content, errors);
    try {
        // A null result is an error here, while a launch only logs it and draws no texts. A
        // ContentError keeps its own wording.
        if (!content.assets->find<eng::Font>(kDefaultFont))
            errors.emplace_back(content.assets->displayPath(content.root / kDefaultFont),
                                "missing: every text is drawn in this font");
    } catch (const eng::ContentError& e) {
        errors.push_back(e);
    }
    return errors;
}

}  // namespace app
