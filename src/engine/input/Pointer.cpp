// Pointer: folding a frame's pointer events into its state.
#include "engine/input/Pointer.h"

namespace eng {

void Pointer::beginFrame(Engine& /*engine*/) {
    // A consumed press stays consumed until it is released, then the next press starts clean.
    if (!held_) consumed_ = false;
    down_ = false;
    up_ = false;
    for (const Event& e : pending_) {
        position_ = e.position;
        switch (e.kind) {
            case EventKind::Press:
                if (!held_) {
                    if (up_) consumed_ = false;  // a new press after a release in this frame
                    down_ = true;
                    held_ = true;
                    pressPosition_ = e.position;
                }
                break;
            case EventKind::Move:
                break;
            case EventKind::Release:
                if (held_) {
                    up_ = true;
                    held_ = false;
                }
                break;
        }
    }
    pending_.clear();
}

}  // namespace eng
