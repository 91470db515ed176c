// UiTree: the UI elements of a scene in drawing order (canvases by sort order, then each canvas
// depth first), with their rectangles in screen pixels. Inactive objects are left out, with
// everything below them. Rebuilt by the UI system whenever it needs fresh rectangles.
// Builds keep their storage: a rebuild of the same UI does not allocate.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/ScreenRect.h"

namespace eng {

class Scene;
class SceneObject;
class Canvas;
class Button;
class UiImage;
class Text;

struct UiNode {
    SceneObject* object = nullptr;
    ScreenRect rect;
    float pixelScale = 1.0f;  // pixels per canvas unit here
    bool behindScene = false;  // under a camera-mode canvas: drawn before the 3D scene
    UiImage* image = nullptr;
    Text* text = nullptr;
    Button* button = nullptr;
    ScreenRect touchRect;  // where a press reaches it: its rect, widened to its button's touch area
};

class UiTree {
public:
    // Searches the scene for its canvases.
    void build(const Scene& scene, glm::vec2 screen);
    // Lays out these canvases, already in drawing order (see CanvasList). Layouts that ask for
    // the safe area stay inside `insets` of the screen's edges.
    void build(const std::vector<Canvas*>& canvases, glm::vec2 screen, const ScreenInsets& insets = {});
    void clear() { nodes_.clear(); }

    const std::vector<UiNode>& nodes() const { return nodes_; }
    const UiNode* find(const SceneObject& object) const;
    // Whether any element is drawn behind the 3D scene (a camera-mode canvas is laid out).
    bool anyBehindScene() const { return anyBehindScene_; }

    struct Hit {
        const UiNode* node = nullptr;  // the topmost element that takes the press, if any
        Button* button = nullptr;      // its button or its nearest ancestor's, if any
    };
    Hit hitTest(glm::vec2 point) const;

private:
    void visit(SceneObject& object, const ScreenRect& parentRect, float parentScale, bool behindScene);

    ScreenRect safeArea_;
    std::vector<UiNode> nodes_;
    bool anyBehindScene_ = false;
};

}  // namespace eng
