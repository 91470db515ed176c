/*
 * Reads the upgrade's table from content, loads the level already bought, and sells the next one
 * for gems or a rewarded video. awake takes the gem count and level and picks the offer, then
 * start adds the cubes already bought and fills the card. Both ways of buying go through the
 * upgrade functions, which raise currentLevel and save it; then one cube is added and the card
 * redrawn. currentGem is a copy of the saved count, read again at each redraw.
 */
#include "game/shop/UpgradeCubes.h"

#include <limits>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "game/foundation/Gems.h"
#include "game/hud/UIController.h"
#include "game/run/Player.h"
#include "game/services/Brimvale.h"

namespace eng {

void FieldCodec<game::UpgradeCubes::Cubes>::read(const nlohmann::json& value, game::UpgradeCubes::Cubes& out,
                                                 LoadContext& context) {
    game::upgrade::readRow(value, kind, {{"cubes", &out.cubes}, {"price", &out.price}}, context);
}

}  // namespace eng

namespace game {

void UpgradeCubes::declareFields(eng::FieldTable<UpgradeCubes>& f) {
    f.add("cubes", "list of rows {\"cubes\", \"price\"}", [](const nlohmann::json& value, UpgradeCubes& self,
                                                              eng::LoadContext& context) {
         eng::FieldCodec<std::vector<Cubes>>::read(value, self.cubes, context);
         // Runs once the whole list is read, so a table of fewer than two rows is refused while
         // loading and the level checks can count on a start and one level to buy.
         upgrade::checkRows(self.cubes.size());
     }).required();
    f.add("UpgradeButton", &UpgradeCubes::UpgradeButton).required();
    f.add("AdUpgradeButton", &UpgradeCubes::AdUpgradeButton).required();
    f.add("priceText", &UpgradeCubes::priceText).required();
    f.add("levelText", &UpgradeCubes::levelText).required();
    f.add("_UIController", &UpgradeCubes::_UIController).required();
}

eng::Store* UpgradeCubes::store() const { return engine().find<eng::Store>(); }

upgrade::Card UpgradeCubes::card() const {
    return {UpgradeButton.get(), AdUpgradeButton.get(), priceText.get(), levelText.get()};
}

// At the last row (from a save) there is nothing to buy: a price beyond every purse.
int UpgradeCubes::nextPrice() const {
    if (!upgrade::hasNextRow(currentLevel, cubes.size())) return std::numeric_limits<int>::max();
    // Row currentLevel + 1 is the one on sale: at level 1 this is row 2's price.
    return cubes[static_cast<std::size_t>(currentLevel) + 1].price;
}

void UpgradeCubes::awake() {
    if (eng::SceneObject* player = scene().findWithTag("Player")) _Playersc = player->getComponent<Player>();
    const eng::Store* saved = store();
    currentGem = savedGems(saved);
    currentLevel = upgrade::savedLevel(saved, UpgradeCubeLevel, cubes.size());
    if (UpgradeButton) UpgradeButton->onClick.add([this] { UpgradeButtonOnClick(); });
    if (AdUpgradeButton) AdUpgradeButton->onClick.add([this] { AdUpgradeOnClick(); });
    if (!upgrade::hasNextRow(currentLevel, cubes.size())) return;
    upgrade::showOffer(card(), upgrade::chooseOffer(engine(), currentGem, nextPrice()));
}

void UpgradeCubes::start() {
    if (_Playersc)
        for (int i = 0; i < currentLevel; ++i) _Playersc->AddCubeRevive();
    setUpgradeContents();
}

void UpgradeCubes::setUpgradeContents() {
    if (!upgrade::isMax(currentLevel, cubes.size())) {
        upgrade::showNext(card(), currentLevel, nextPrice());
    } else {
        // A video offer chosen in awake may have hidden this button, and showMax does not bring it
        // back.
        if (UpgradeButton) UpgradeButton->object().setActive(true);
        upgrade::showMax(card(), currentLevel);
    }
    // Also at the top: the level just bought there was paid for too.
    if (_UIController) _UIController->SetGem();
    currentGem = savedGems(store());
}

void UpgradeCubes::UpgradeButtonOnClick() {
    // The price argument is worked out before the call raises currentLevel, so it belongs to the
    // level being bought.
    if (!upgrade::buyWithGems(store(), UpgradeCubeLevel, currentLevel, cubes.size(), currentGem, nextPrice())) return;
    setUpgradeContents();
    if (_Playersc) _Playersc->AddCubeRevive();
}

void UpgradeCubes::AdUpgradeOnClick() {
    // The video's answer may come after this component has gone, so the callback holds a Ref and
    // tests it before use.
    eng::Ref<UpgradeCubes> self(this);
    Brimvale::ShowRewardedVideo(engine(), [self](bool isComp) {
        if (self) self->UpgradeCubeShowComp(isComp);
    });
}

// raiseLevel does its work inside the condition: past it the level is already raised and saved,
// with no gems taken.
void UpgradeCubes::UpgradeCubeShowComp(bool isComp) {
    // A reward that comes in at the top (a second video begun before the first paid) buys nothing.
    if (!isComp || !upgrade::raiseLevel(store(), UpgradeCubeLevel, currentLevel, cubes.size())) return;
    if (_Playersc) _Playersc->AddCubeRevive();
    setUpgradeContents();
}

void UpgradeCubes::AddCube(int /*a*/) {
    if (_Playersc) _Playersc->AddCubeRevive();
}

}  // namespace game
