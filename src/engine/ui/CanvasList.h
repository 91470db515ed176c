// CanvasList: the canvases that are active and enabled, so a layout pass need not search the
// scene for them. Canvases sign themselves in and out; a scene's canvases from before anyone
// listened are gathered once. Drawing order is creation order, then a stable sort by sortOrder.
#pragma once

#include <vector>

#include "engine/core/Ref.h"

namespace eng {

class Canvas;
class Scene;

class CanvasList {
public:
    void signIn(Canvas& canvas);
    void signOut(Canvas& canvas);
    // Replaces the list with the scene's active, enabled canvases.
    void gather(const Scene& scene);
    void clear();

    // The canvases to lay out, in drawing order: each active one with no canvas above it (those
    // are laid out as part of their top canvas). Valid until the next call.
    const std::vector<Canvas*>& drawOrder();

private:
    void sortByCreation();

    std::vector<Ref<Canvas>> canvases_;
    bool inCreationOrder_ = true;
    std::vector<Canvas*> order_;
};

}  // namespace eng
