/*
 * Reads the markers from content, then paints and labels them once when the level scene starts.
 * start gets the level number from LevelManager, which also saves it, and splits it into mod, the
 * place within the zone, and levelindex, the number just before the zone's first. SetColors only
 * reads mod, but SetLevels counts levelindex up as it writes, so a second call without a new start
 * would label the next five levels.
 */
#include "game/levelflow/TopLevelBar.h"

#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiImage.h"
#include "game/levelflow/LevelManager.h"

namespace eng {

namespace {

template <class T>
void readPart(const nlohmann::json& value, const char* name, Ref<T>& out, LoadContext& context) {
    auto it = value.find(name);
    // A null counts as missing, so both parts of a marker must really be given.
    if (it == value.end() || it->is_null()) throw FieldError(std::string("a marker needs \"") + name + "\"");
    try {
        FieldCodec<Ref<T>>::read(*it, out, context);
    } catch (const FieldError& e) {
        // Thrown again with the part's name in front, so the load error tells which of the two
        // references failed.
        throw FieldError(std::string(name) + ": " + e.what());
    }
}

}  // namespace

void FieldCodec<game::TopLevelBar::LevelTracker>::read(const nlohmann::json& value,
                                                       game::TopLevelBar::LevelTracker& out, LoadContext& context) {
    if (!value.is_object()) throwExpected(kind, value);
    // Unknown names are refused before the parts are read, so a misspelt one is reported by its
    // own spelling and not as a missing part.
    for (const auto& item : value.items())
        if (item.key() != "imageColor" && item.key() != "levelText")
            throw FieldError("unknown field \"" + item.key() + "\" of a marker");
    readPart(value, "imageColor", out.imageColor, context);
    readPart(value, "levelText", out.levelText, context);
}

}  // namespace eng

namespace game {

void TopLevelBar::declareFields(eng::FieldTable<TopLevelBar>& f) {
    f.add("_LevelManager", &TopLevelBar::_LevelManager).required();
    f.add("levelTracker", "list of 5 markers",
          [](const nlohmann::json& value, TopLevelBar& self, eng::LoadContext& context) {
              eng::FieldCodec<std::vector<LevelTracker>>::read(value, self.levelTracker, context);
              if (self.levelTracker.size() != static_cast<std::size_t>(kMarkers))
                  throw eng::FieldError("expected " + std::to_string(kMarkers) + " markers, one per level of a zone, got " +
                                        std::to_string(self.levelTracker.size()));
          })
        .required();
    f.add("color1", &TopLevelBar::color1);
    f.add("color2", &TopLevelBar::color2);
}

// Level 37 gives mod 2 and levelindex 35, so the labels run from 36 to 40; level 40 gives mod 0,
// and taking off a full 5 leads to the same 35.
void TopLevelBar::start() {
    const int level = _LevelManager ? _LevelManager->GetCurrentLevelId() : 1;
    engine().log().write("CURREENNNTTTTT:" + std::to_string(level));
    engine().log().write(std::to_string(level));
    // Floored, so a level number below 1 from bad saved data still paints inside the bar.
    mod = ((level % kMarkers) + kMarkers) % kMarkers;
    // The last level number of the zone before this one.
    levelindex = static_cast<long long>(level) - (mod == 0 ? kMarkers : mod);
    SetColors();
    SetLevels();
}

void TopLevelBar::SetColors() {
    const auto paint = [this](int marker, const Color32& colour) {
        const auto index = static_cast<std::size_t>(marker);
        if (index < levelTracker.size() && levelTracker[index].imageColor)
            levelTracker[index].imageColor->color = colour.toColor();
    };
    // The fifth level of a zone lights every marker; otherwise those up to the current one.
    const int current = mod == 0 ? kMarkers : mod;
    for (int marker = 0; marker < current; ++marker) paint(marker, color2);
    // Must follow the loop, which has already given the current marker color2: with mod 3, markers
    // 0 to 2 take color2 and marker 2 is then repainted.
    paint(current - 1, color1);
}

void TopLevelBar::SetLevels() {
    for (LevelTracker& marker : levelTracker) {
        // Raised before use because it starts one below the first label, and raised for a marker
        // without a label too, so the later ones keep their numbers.
        ++levelindex;
        if (marker.levelText) marker.levelText->setText(std::to_string(levelindex));
    }
}

}  // namespace game
