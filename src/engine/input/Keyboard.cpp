// Keyboard: folding a frame's key presses into its state.
#include "engine/input/Keyboard.h"

#include <algorithm>

namespace eng {

std::optional<Key> keyFromName(std::string_view name) {
    if (name == "escape") return Key::Escape;
    if (name == "back") return Key::Back;
    return std::nullopt;
}

bool Keyboard::pressed(Key key) const { return std::find(pressed_.begin(), pressed_.end(), key) != pressed_.end(); }

void Keyboard::beginFrame(Engine& /*engine*/) {
    pressed_.swap(pending_);
    pending_.clear();
}

}  // namespace eng
