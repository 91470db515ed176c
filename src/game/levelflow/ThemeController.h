// ThemeController: the colours of the zone. Every zone of five levels has one theme: the ground's
// and the backdrop's glow, the camera's clear colour and the fog. The theme moves on by one in the
// first level scene after a gift level, and after the last theme the first comes round again.
//
// The table is content (two lists of the same length, one entry per theme); a saved theme index
// outside it is wrapped into it and stored wrapped, so bad saved data never reads past the table.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Camera;
class Material;
template <class T>
class FieldTable;
}  // namespace eng

namespace game {

class ThemeController : public eng::Component {
public:
    static void declareFields(eng::FieldTable<ThemeController>& f);

    // One entry per theme: the clear colour and the fog.
    std::vector<glm::vec4> themeBackGroundColors;
    // One entry per theme: the glow of the ground and of the backdrop.
    std::vector<glm::vec4> themeGroundColors;
    std::shared_ptr<eng::Material> mainGroundMat;
    std::shared_ptr<eng::Material> backGroundMat;
    // Whether this scene starts a new zone; taken from the saved state when created.
    bool isZoneChange = false;

    void awake() override;

    // Applies the colours of theme `theme` (wrapped into the table).
    void SetTheme(int theme);
    // Moves the saved theme on by one, round to the first after the last.
    void SetCurrentThemeCount();

    int themeInUse() const { return currentTheme; }

private:
    int themeCount() const;
    int wrapped(int theme) const;
    // Puts a saved index that lies outside the table back into it, and saves that.
    void wrapSavedTheme();

    eng::Ref<eng::Camera> mainCam;
    int currentTheme = -1;
};

}  // namespace game
