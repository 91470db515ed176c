/*
 * Reads the multiplier from a label's text, finds the label as a group's first child, and scales
 * gem counts.
 */
#include "game/run/RewardLabel.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Text3D.h"
#include "game/foundation/Gems.h"
#include "game/foundation/NumberInName.h"

namespace game {

std::optional<int> labelMultiplier(const eng::SceneObject* label) {
    const auto* text = label ? label->getComponent<eng::Text3D>() : nullptr;
    if (!text) return std::nullopt;
    return numberInName(text->text());
}

eng::SceneObject* firstChild(const eng::SceneObject& group) {
    // A childless group gives null, which labelMultiplier accepts and answers with no number.
    return group.transform().childCount() > 0 ? &group.transform().child(0)->object() : nullptr;
}

int multipliedGems(int n, int gems) { return gemProduct(n, gems); }

}  // namespace game
