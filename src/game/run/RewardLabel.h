// RewardLabel: the multiplier a reward label shows ("3X" -> 3), and the texts that report the
// reward reached on the success panel.
#pragma once

#include <optional>

namespace eng {
class SceneObject;
}

namespace game {

class Player;

// The number in the text of the Text3D on `label`; none when it has no such text or no digits.
std::optional<int> labelMultiplier(const eng::SceneObject* label);

// The first child of `group`, where a barrier group or a reward step keeps its label.
eng::SceneObject* firstChild(const eng::SceneObject& group);

// n x the run's gems, kept inside the int range.
int multipliedGems(int n, int gems);

}  // namespace game
