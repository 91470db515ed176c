/*
 * Turns a reward step into one random price. A single draw in awake picks both the shared material
 * and the label text, then SetGemsPos lines up the gems across that step. Loading runs first and
 * rejects a material list of the wrong length, so a loaded step has a material for each price.
 */
#include "game/run/Reward.h"

#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Text3D.h"

namespace game {

namespace {

constexpr float kGemSpread = 3.22f;
constexpr float kGemHeight = 1.5f;
constexpr float kGemSpacing = 3.35f;

}  // namespace

void Reward::declareFields(eng::FieldTable<Reward>& f) {
    f.add("materials", "list of 4 materials", [](const nlohmann::json& value, Reward& self, eng::LoadContext& context) {
         eng::FieldCodec<std::vector<std::shared_ptr<eng::Material>>>::read(value, self.materials, context);
         // Checked after the read because the codec accepts a list of whatever length; the index
         // drawn in awake must fit both lists.
         if (self.materials.size() != kPrices)
             throw eng::FieldError("expected " + std::to_string(kPrices) + " materials, one per price (1X, 2X, 3X, 5X), got " +
                                   std::to_string(self.materials.size()));
     }).required();
}

void Reward::awake() {
    // One index serves both lists: a draw of 2 gives the third material and the text "3X".
    randomNum = engine().random().range(0, static_cast<int>(kPrices));
    eng::Transform& step = transform();
    if (step.childCount() > 0) PriceText = step.child(0)->object().getComponent<eng::Text3D>();
    if (auto* renderer = object().getComponent<eng::MeshRenderer>();
        renderer && static_cast<std::size_t>(randomNum) < materials.size())
        renderer->setSharedMaterial(materials[static_cast<std::size_t>(randomNum)]);
    if (PriceText) PriceText->setText(prices[static_cast<std::size_t>(randomNum)]);
    SetGemsPos();
}

void Reward::SetGemsPos() {
    // The holder is child 2, so at least three children are needed.
    if (transform().childCount() < 3) return;
    eng::Transform& holder = *transform().child(2);
    holder.setLocalPosition(glm::vec3(0.0f));
    const float x = engine().random().range(-kGemSpread, kGemSpread);
    for (std::size_t i = 0; i < gems.size() && i < holder.childCount(); ++i) {
        eng::Transform& gem = *holder.child(i);
        gems[i] = &gem.object();
        // Indices 0, 1 and 2 give z = -3.35, 0 and 3.35, centred on the holder.
        gem.setLocalPosition({x, kGemHeight, -kGemSpacing + kGemSpacing * static_cast<float>(i)});
    }
}

}  // namespace game
