// RectLayout: where a UI object sits inside its parent's rectangle.
//
// Layout units are canvas units with y up (anchor (0,0) is the parent's bottom-left corner).
// The anchored position is the object's Transform local x and y, so code and animation that
// move the Transform move the element; its local scale scales the rectangle about the pivot.
// Anchors at the parent's pivot make the local position the offset from the parent's pivot.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/ScreenRect.h"

namespace eng {

template <class T>
class FieldTable;

class RectLayout : public Component {
public:
    static void declareFields(FieldTable<RectLayout>& f);

    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    // Size beyond the distance between the anchors: the plain size when the anchors meet.
    glm::vec2 sizeDelta{100.0f, 100.0f};
    // Anchored in the part of the parent's rectangle inside the screen's safe area (clear of
    // notches and system bars) instead of in the whole of it. Full-screen backdrops leave it off.
    bool safeArea = false;

    glm::vec2 anchoredPosition() const;
    void setAnchoredPosition(glm::vec2 position);
    // Anchors at the parent's corners and no extra size: fills the parent.
    void stretchToParent();

    // The rectangle in screen pixels, and pixels per layout unit there: as of the last layout
    // pass, which runs first if a frame has ended since.
    const ScreenRect& rect() const;
    float pixelScale() const;

private:
    friend class UiTree;
    void freshen() const;
    ScreenRect rect_;
    float pixelScale_ = 1.0f;
};

}  // namespace eng
