// UiSystem: lays out the active scene's canvases, turns pointer presses into button clicks, keeps
// the selected control and fills the renderer's overlay (and, for camera-mode canvases, its
// backdrop, drawn behind the 3D scene).
//
// Each frame, in beginFrame (after the Pointer, so add it after the Pointer system):
//   - camera-mode canvases are put in the camera's view (Canvas::placeInView);
//   - a press on an active, interactable button (topmost first, within its touch area) selects
//     it, holds it and runs its press listeners; the press is consumed unless the button lets it
//     through to the game;
//   - a release over the held button (its touch area) clicks it; a release elsewhere does nothing.
// Layout runs when rectangles are wanted: a press or release, a painted frame, or a
// RectLayout::rect() read after a frame has ended. The renderer's overlay is painted only when
// a frame is drawn, so headless frames lay out and draw nothing; an overlay given with
// setOverlay is filled every lateFrame. Headless, with no renderer, clicks work all the same.
#pragma once

#include <memory>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/FoundSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/System.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasList.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/UiTree.h"

namespace eng {

class Font;
class Overlay;
class Pointer;
class Renderer;

class UiSystem : public System {
public:
    explicit UiSystem(std::shared_ptr<const Font> defaultFont = nullptr);

    void beginFrame(Engine& engine) override;
    void lateFrame(Engine& engine) override;
    void sceneUnloading(Engine& engine, Scene& scene) override;

    // The scripted `click NAME`: the active object of that name that has a button. Hidden or not
    // interactable: nothing happens and it returns false. Else it becomes the selected control and
    // its listeners run once.
    bool click(Scene& scene, std::string_view objectName);

    // Lets go of the button being held without clicking it (something now covers the screen).
    void cancelPress();

    // The control pressed or clicked last (empty once destroyed).
    SceneObject* selected() const { return selected_.get(); }
    void setSelected(SceneObject* object) { selected_ = object; }

    // What the UI lays out against; an overlay's size wins when there is one.
    void setScreenSize(glm::vec2 size) { screen_ = size; }
    glm::vec2 screenSize() const;
    // The screen's edges that notches and system bars cover, in pixels, as the platform reports
    // them (none by default): layouts that ask for the safe area stay inside.
    void setSafeInsets(const ScreenInsets& insets) { insets_ = insets; }
    const ScreenInsets& safeInsets() const { return insets_; }
    // An overlay to fill every frame; without one the system paints the renderer's.
    void setOverlay(Overlay* overlay) { overlay_ = overlay; }

    const std::shared_ptr<const Font>& defaultFont() const { return defaultFont_; }
    void setDefaultFont(std::shared_ptr<const Font> font) { defaultFont_ = std::move(font); }

    // Lays the scene out now; the tree holds the result until the next pass.
    const UiTree& layout(const Scene& scene);
    const UiTree& tree() const { return tree_; }
    // Lays out again if a frame has ended since the last pass.
    void layOutIfStale();

    // The canvases it lays out; canvases sign themselves in while active.
    CanvasList& canvases() { return canvases_; }

private:
    Overlay* overlayFor(Engine& engine);
    // Leaves the UI's painter with the renderer's overlay, once per overlay.
    void paintWhenDrawn(Engine& engine, Overlay& overlay);
    void paint(Engine& engine, Overlay& overlay, UiLayer layer);
    CanvasList& canvasesOf(const Scene& scene);
    bool anyCameraCanvas(const Scene& scene);
    void placeCameraCanvases(const Scene& scene);
    void press(Button& button);
    void release(glm::vec2 at);
    void clickButton(Button& button);

    std::shared_ptr<const Font> defaultFont_;
    glm::vec2 screen_{720.0f, 1280.0f};
    ScreenInsets insets_;
    Overlay* overlay_ = nullptr;
    FoundSystem<Pointer> pointer_;
    FoundSystem<Renderer> renderer_;
    const Scene* staleScene_ = nullptr;  // the scene whose rectangles may be out of date
    Overlay* painted_ = nullptr;  // the overlay that has this system's painter
    // Lets a painter outlive this system harmlessly.
    std::shared_ptr<UiSystem*> self_ = std::make_shared<UiSystem*>(this);
    CanvasList canvases_;
    const Scene* gathered_ = nullptr;  // the scene whose canvases the list holds
    UiTree tree_;
    Ref<SceneObject> selected_;
    Ref<Button> held_;
};

}  // namespace eng
