// Reward: one step of the reward ramp. At creation it draws its price (1X, 2X, 3X or 5X), wears
// the matching material, writes the price on its label and lines up its three gems. Each step
// takes one cube of the column; where the last cube goes, its price multiplies the run's gems.
//
// Layout: child 0 holds the label (Text3D), child 2 the gem holder with three gems.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Material;
class SceneObject;
class Text3D;
template <class T>
class FieldTable;
}  // namespace eng

namespace game {

class Reward : public eng::Component {
public:
    static constexpr std::size_t kPrices = 4;

    // Editor field: one material per price, in the order of `prices`.
    std::vector<std::shared_ptr<eng::Material>> materials;

    int randomNum = 0;
    eng::Ref<eng::Text3D> PriceText;

    static void declareFields(eng::FieldTable<Reward>& f);

    void awake() override;
    // The three gems in a line along the step, sharing one random sideways offset.
    void SetGemsPos();

private:
    const std::array<std::string, kPrices> prices{"1X", "2X", "3X", "5X"};
    std::array<eng::Ref<eng::SceneObject>, 3> gems;
};

}  // namespace game
