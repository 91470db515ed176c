// GameContent: what a launch needs of the content folder beyond its scenes and templates:
// content/game.json, the first scene it names, and the default font. Shared by the launch
// (which exits 3 on any of these) and `cubetrail validate` (which lists them).
#pragma once

#include <string>
#include <vector>

#include "app/ContentSetup.h"
#include "engine/content/ContentError.h"

namespace app {

// The font every text is drawn in, a path from the content root.
inline constexpr const char* kDefaultFont = "fonts/DejaVuSans.ttf";

// The scene a launch starts in without --scene: game.json's "firstScene", else "Splash" when
// there is no game.json. Throws ContentError for a game.json that is not a JSON object of known
// keys or whose "firstScene" is not a string.
std::string firstSceneOf(const ContentSetup& content);

// Every scene and template error, then every problem of the whole game: a bad game.json, no
// scenes, a first scene that does not exist, services/cohorts.json that the game would not take
// whole, a default font that is missing or not a font.
std::vector<eng::ContentError> checkGameContent(ContentSetup& content);

}  // namespace app
