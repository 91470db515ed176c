// Keyboard: the few keys the game answers, as presses the frame sees.
//
// Presses arrive between frames (from SDL key events or the input script's `key NAME`);
// beginFrame folds them into this frame, so pressed() is true for exactly one frame per press.
// Key repeats are not presses. What a key means is the game's business, not the engine's.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/System.h"

namespace eng {

enum class Key {
    Escape,  // the desktop's Escape
    Back,    // the phone's back key (SDL's AC_BACK)
};

// The input script's names: "escape", "back". Unknown names give nothing.
std::optional<Key> keyFromName(std::string_view name);

class Keyboard : public System {
public:
    void press(Key key) { pending_.push_back(key); }

    bool pressed(Key key) const;
    // The presses of this frame, in the order they came.
    const std::vector<Key>& pressedThisFrame() const { return pressed_; }

    void beginFrame(Engine& engine) override;

private:
    std::vector<Key> pending_;
    std::vector<Key> pressed_;
};

}  // namespace eng
