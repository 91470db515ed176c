/*
 * Reads the two colour lists, picks the theme index for this scene and paints the scene with it.
 * On waking, a scene that starts a new zone moves the saved index on by one and then clears the
 * saved flag; any other scene only brings the saved index into range. Both paths end by applying
 * the colours. The index is shared with later scenes through the store, and without a store the
 * component starts at the first theme. The camera must be looked up before the colours are
 * applied, since its clear colour is one of them.
 */
#include "game/levelflow/ThemeController.h"

#include <algorithm>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/store/Store.h"
#include "game/foundation/SaveKeys.h"

namespace game {

namespace {

using ColorTable = std::vector<glm::vec4> ThemeController::*;

// Each list is checked against the other once both are read, whichever comes first in the file.
void addThemeTable(eng::FieldTable<ThemeController>& f, const char* name, ColorTable member, ColorTable other,
                   bool isBackground) {
    f.add(name, "list of colours, one per theme",
          [member, other, isBackground](const nlohmann::json& value, ThemeController& self, eng::LoadContext& context) {
              eng::FieldCodec<std::vector<glm::vec4>>::read(value, self.*member, context);
              if ((self.*member).empty()) throw eng::FieldError("expected at least one theme, got none");
              const auto& backgrounds = isBackground ? self.*member : self.*other;
              const auto& grounds = isBackground ? self.*other : self.*member;
              // An empty ground list has not been read yet, so the check is left to the second
              // read. With the grounds read first, the backgrounds are still empty and the
              // comparison cannot fail. Four backgrounds with three grounds is an error; four with
              // five loads.
              if (!grounds.empty() && grounds.size() < backgrounds.size())
                  throw eng::FieldError("themeGroundColors has " + std::to_string(grounds.size()) +
                                        " entries, fewer than the " + std::to_string(backgrounds.size()) +
                                        " themes of themeBackGroundColors");
          })
        .required();
}

}  // namespace

void ThemeController::declareFields(eng::FieldTable<ThemeController>& f) {
    addThemeTable(f, "themeBackGroundColors", &ThemeController::themeBackGroundColors,
                  &ThemeController::themeGroundColors, true);
    addThemeTable(f, "themeGroundColors", &ThemeController::themeGroundColors,
                  &ThemeController::themeBackGroundColors, false);
    f.add("mainGroundMat", &ThemeController::mainGroundMat).required();
    f.add("backGroundMat", &ThemeController::backGroundMat).required();
}

void ThemeController::awake() {
    mainCam = eng::Camera::main(scene());
    const eng::Store* store = engine().find<eng::Store>();
    // A missing store or a missing key counts as a zone change, so a first launch goes from -1 to
    // theme 0.
    isZoneChange = !store || !store->hasKey(SaveKeys::IsZoneChange) || store->getInt(SaveKeys::IsZoneChange) == 1;
    currentTheme = store ? store->getInt(SaveKeys::CurrentTheme, -1) : -1;
    if (isZoneChange) {
        SetCurrentThemeCount();
        SetTheme(currentTheme);
        // Cleared once the index has moved on, so loading a scene again within the zone keeps its
        // theme.
        if (eng::Store* writable = engine().find<eng::Store>()) writable->setInt(SaveKeys::IsZoneChange, 0);
        return;
    }
    wrapSavedTheme();
    SetTheme(currentTheme);
}

int ThemeController::themeCount() const {
    // The ground list may be longer; only as many themes as backgrounds can be shown in full.
    return static_cast<int>(std::min(themeBackGroundColors.size(), themeGroundColors.size()));
}

int ThemeController::wrapped(int theme) const {
    const int count = themeCount();
    // An empty table would make the remainder below divide by zero.
    if (count == 0) return 0;
    // The remainder of a negative number is negative in C++, so the count is added before the
    // second remainder. With four themes, -1 gives -1, then 3, and stays 3; 9 gives 1, then 5,
    // then 1.
    return ((theme % count) + count) % count;
}

void ThemeController::wrapSavedTheme() {
    // An index already in range is neither reported nor written.
    if (wrapped(currentTheme) == currentTheme) return;
    const int saved = currentTheme;
    currentTheme = wrapped(currentTheme);
    if (eng::Store* store = engine().find<eng::Store>()) {
        store->reportCorrection(SaveKeys::CurrentTheme, std::to_string(saved), std::to_string(currentTheme),
                                "not a theme index");
        store->setInt(SaveKeys::CurrentTheme, currentTheme);
    }
}

void ThemeController::SetCurrentThemeCount() {
    // Wrapped rather than compared with the last index: a saved index past the table comes back in.
    const int next = wrapped(currentTheme + 1);
    // With four themes, a saved 3 becomes 0. A saved 9 is reported as corrected to 1, and the
    // theme stored is 2, the one after it.
    eng::Store* store = engine().find<eng::Store>();
    // -1 is the theme before the first; any other index outside the table is taken as wrapped.
    if (store && currentTheme != -1 && themeCount() > 0 && wrapped(currentTheme) != currentTheme)
        store->reportCorrection(SaveKeys::CurrentTheme, std::to_string(currentTheme),
                                std::to_string(wrapped(currentTheme)), "not a theme index");
    if (store) store->setInt(SaveKeys::CurrentTheme, next);
    currentTheme = store ? wrapped(store->getInt(SaveKeys::CurrentTheme, -1)) : next;
}

void ThemeController::SetTheme(int theme) {
    if (themeCount() == 0) return;
    // Wrapping here lets a caller pass any int; the saved index is left as it was.
    const auto t = static_cast<std::size_t>(wrapped(theme));
    // The backdrop glows in the ground's colour; the sky and the fog take the background's.
    if (mainGroundMat) mainGroundMat->setColor("_EmissionColor", themeGroundColors[t]);
    if (backGroundMat) backGroundMat->setColor("_EmissionColor", themeGroundColors[t]);
    if (mainCam) mainCam->clearColor = themeBackGroundColors[t];
    if (eng::RenderSettings* settings = eng::RenderSettings::first(scene()))
        settings->fogColor = glm::vec3(themeBackGroundColors[t]);
}

}  // namespace game
