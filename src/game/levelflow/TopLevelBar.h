// TopLevelBar: the row of five level markers at the top of a level scene. They show the five level
// numbers of the current zone; the levels of the zone already played take one colour and the
// current level another, the ones still to come keep the colour they have in the scene.
//
// The bar must have exactly five markers: the fifth is addressed directly on the last level of a
// zone, so a bar of any other size is a content error at load.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/content/FieldCodec.h"
#include "game/foundation/Color32.h"

namespace eng {
class RichText;
class UiImage;
template <class T>
class FieldTable;
}  // namespace eng

namespace game {

class LevelManager;

class TopLevelBar : public eng::Component {
public:
    static constexpr int kMarkers = 5;

    // One marker: the image that is coloured and the label that shows its level number.
    struct LevelTracker {
        eng::Ref<eng::UiImage> imageColor;
        eng::Ref<eng::RichText> levelText;
    };

    static void declareFields(eng::FieldTable<TopLevelBar>& f);

    eng::Ref<LevelManager> _LevelManager;
    // Left to right.
    std::vector<LevelTracker> levelTracker;
    // The current level's marker.
    Color32 color1;
    // The markers of the levels already played in this zone.
    Color32 color2;

    void start() override;

    void SetColors();
    void SetLevels();

private:
    int mod = 0;
    // Wide enough that the labels of a level number at the end of the int range do not overflow.
    long long levelindex = 0;
};

}  // namespace game

namespace eng {

// A marker in content: {"imageColor": "Path/To/Image", "levelText": "Path/To/Label"}, both required.
template <>
struct FieldCodec<game::TopLevelBar::LevelTracker> {
    static constexpr const char* kind = "object with \"imageColor\" and \"levelText\"";
    static void read(const nlohmann::json& value, game::TopLevelBar::LevelTracker& out, LoadContext& context);
};

}  // namespace eng
