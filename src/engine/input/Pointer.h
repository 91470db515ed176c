// Pointer: the primary pointer (mouse, first finger or the input script) as the frame sees it.
//
// Events arrive between frames (press/move/release); beginFrame folds them into this frame's
// state, so down() and up() are true for exactly one frame each. A press and release in the same
// frame (a tap) gives both down() and up() that frame.
//
// Positions are pixels of the render size, origin TOP left, y down, as the input script and the
// UI use them. The cameras use bottom-left screen points: screenPosition() gives that form.
//
// When the UI takes a press it calls consume(): for the rest of that press game code sees no
// down(), held() or up(). rawDown() and friends still report it, for the UI itself.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/System.h"

namespace eng {

class Pointer : public System {
public:
    enum class EventKind { Press, Move, Release };
    struct Event {
        EventKind kind;
        glm::vec2 position;
    };

    // Feeding, from the platform (SDL events) or the script, before the frame they belong to.
    void press(glm::vec2 position) { pending_.push_back({EventKind::Press, position}); }
    void move(glm::vec2 position) { pending_.push_back({EventKind::Move, position}); }
    void release(glm::vec2 position) { pending_.push_back({EventKind::Release, position}); }
    void setRenderHeight(float height) { renderHeight_ = height; }
    // What was fed since the last frame began, in order: what the next frame will see.
    const std::vector<Event>& pending() const { return pending_; }

    bool down() const { return down_ && !consumed_; }
    bool up() const { return up_ && !consumed_; }
    bool held() const { return held_ && !consumed_; }
    bool rawDown() const { return down_; }
    bool rawUp() const { return up_; }
    bool rawHeld() const { return held_; }
    glm::vec2 position() const { return position_; }
    // Bottom-left origin, y up, for Camera::screenPointToRay and friends.
    glm::vec2 screenPosition() const { return {position_.x, renderHeight_ - position_.y}; }
    // Where the current (or last) press began.
    glm::vec2 pressPosition() const { return pressPosition_; }

    void consume() {
        if (held_ || down_ || up_) consumed_ = true;
    }
    bool consumed() const { return consumed_; }

    void beginFrame(Engine& engine) override;

private:
    std::vector<Event> pending_;
    bool down_ = false, up_ = false, held_ = false;
    bool consumed_ = false;
    glm::vec2 position_{0.0f};
    glm::vec2 pressPosition_{0.0f};
    float renderHeight_ = 1280.0f;
};

}  // namespace eng
