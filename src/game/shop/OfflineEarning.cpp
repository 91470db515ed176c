/*
 * Joins two jobs that meet in coinsPerHour: a card that sells higher levels, and a payout for the
 * time since the last quit. awake must run before start, because it reads the level and sets the
 * rate that the payout is worked out with. An offer then lives in amount and offerUnpaid until a
 * collect, a quit or the component's destruction ends it. TimeToCheck in the store carries the due
 * payout from one launch to the next.
 */
#include "game/shop/OfflineEarning.h"

#include <limits>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "game/foundation/Gems.h"
#include "game/foundation/SaveKeys.h"
#include "game/hud/UIController.h"
#include "game/services/Brimvale.h"
#include "game/shop/OfflineClock.h"
#include "game/shop/OfflineQuitRecord.h"

namespace eng {

// Each column name is paired with the member it fills, so a new column needs an entry here, a
// member in Levels and a mention in `kind`.
void FieldCodec<game::OfflineEarning::Levels>::read(const nlohmann::json& value, game::OfflineEarning::Levels& out,
                                                    LoadContext& context) {
    game::upgrade::readRow(value, kind, {{"earning", &out.earning}, {"price", &out.price}}, context);
}

}  // namespace eng

namespace game {

void OfflineEarning::declareFields(eng::FieldTable<OfflineEarning>& f) {
    // Registered through a function and not a member pointer, so that checkRows sees the row count
    // as soon as the list has been read.
    f.add("levels", "list of rows {\"earning\", \"price\"}", [](const nlohmann::json& value, OfflineEarning& self,
                                                                 eng::LoadContext& context) {
         eng::FieldCodec<std::vector<Levels>>::read(value, self.levels, context);
         upgrade::checkRows(self.levels.size());
     }).required();
    f.add("UpgradeButton", &OfflineEarning::UpgradeButton).required();
    f.add("AdUpgradeButton", &OfflineEarning::AdUpgradeButton).required();
    f.add("collectButton", &OfflineEarning::collectButton).required();
    f.add("priceText", &OfflineEarning::priceText).required();
    f.add("levelText", &OfflineEarning::levelText).required();
    f.add("collectText", &OfflineEarning::collectText).required();
    f.add("awayText", &OfflineEarning::awayText);
    f.add("panelOfflineEarning", &OfflineEarning::panelOfflineEarning).required();
    f.add("_UIController", &OfflineEarning::_UIController).required();
}

eng::Store* OfflineEarning::store() const { return engine().find<eng::Store>(); }

int OfflineEarning::savedInt(std::string_view key, int defaultValue) const {
    // Without a store the default is returned and saveInt drops its write, so callers need no
    // check of their own.
    const eng::Store* saved = store();
    return saved ? saved->getInt(key, defaultValue) : defaultValue;
}

void OfflineEarning::saveInt(std::string_view key, int value) const {
    if (eng::Store* saved = store()) saved->setInt(key, value);
}

upgrade::Card OfflineEarning::card() const {
    return {UpgradeButton.get(), AdUpgradeButton.get(), priceText.get(), levelText.get()};
}

// At the last row (from a save) there is nothing to buy: a price beyond every purse.
int OfflineEarning::nextPrice() const {
    if (!upgrade::hasNextRow(currentLevel, levels.size())) return std::numeric_limits<int>::max();
    // At level 2 this is the price of row 3, the same number that becomes the hourly rate when a
    // later scene starts at level 3.
    return levels[static_cast<std::size_t>(currentLevel) + 1].price;
}

// ---- Set-up and the rate upgrade ----

void OfflineEarning::awake() {
    currentGem = savedGems(store());
    currentLevel = upgrade::savedLevel(store(), _OfflineEarning, levels.size());
    // With fewer than two rows there is no level to buy: the upgrade buttons stay unbound and the
    // rate keeps its initial 25.
    if (levels.size() < 2) return;
    coinsPerHour = levels[static_cast<std::size_t>(currentLevel)].price;
    if (UpgradeButton) UpgradeButton->onClick.add([this] { UpgradeButtonOnClick(); });
    if (AdUpgradeButton) AdUpgradeButton->onClick.add([this] { AdUpgradeOnClick(); });
    // Has to precede the choice of offer, since it reads currentGem again and may set max, and
    // chooseOffer is given both.
    setUpgradeContents();
    if (!upgrade::hasNextRow(currentLevel, levels.size())) return;
    upgrade::showOffer(card(), upgrade::chooseOffer(engine(), currentGem, nextPrice(), max));
}

void OfflineEarning::setUpgradeContents() {
    if (!upgrade::isMax(currentLevel, levels.size())) {
        upgrade::showNext(card(), currentLevel, nextPrice());
    } else {
        upgrade::showMax(card(), currentLevel);
        max = true;
    }
    if (_UIController) _UIController->SetGem();
    // Read again because a purchase may just have changed the balance, and the next buyWithGems is
    // handed this copy.
    currentGem = savedGems(store());
}

void OfflineEarning::UpgradeButtonOnClick() {
    if (!upgrade::buyWithGems(store(), _OfflineEarning, currentLevel, levels.size(), currentGem, nextPrice())) return;
    // The rate paid out stays this scene's: the next scene reads the new level.
    setUpgradeContents();
}

void OfflineEarning::AdUpgradeOnClick() {
    eng::Ref<OfflineEarning> self(this);
    Brimvale::ShowRewardedVideo(engine(), [self](bool isComp) {
        if (self) self->UpgradeCubeShowComp(isComp);
    });
}

void OfflineEarning::UpgradeCubeShowComp(bool isComp) {
    // The maximum is checked when the video ends and not when it is requested, as the level may
    // have gone up in between.
    if (!isComp || upgrade::isMax(currentLevel, levels.size())) return;
    engine().log().write("upgrade");
    upgrade::raiseLevel(store(), _OfflineEarning, currentLevel, levels.size());
    setUpgradeContents();
}

// ---- The payout ----

void OfflineEarning::start() { OnGameStartup(); }

void OfflineEarning::OnGameStartup() {
    const int timeToCheck = savedInt(SaveKeys::TimeToCheck, 0);
    engine().log().write("------Get time-------");
    // A first launch stops here on the default 0, and a later scene of the same launch on the 0
    // saved once the payout was settled.
    if (timeToCheck != 1) return;
    const eng::Store* saved = store();
    const std::string record = saved ? saved->getString(SaveKeys::LastShutdownTime) : std::string();
    const auto ticks = offline::parseTicks(record);
    const auto elapsed = ticks ? offline::elapsedTicks(engine().localTicks(), *ticks) : std::nullopt;
    // An entry that exists but cannot be used is reported; a missing one pays nothing and is
    // passed over. `ticks` tells the two failures apart: it is empty when the text did not parse
    // and set when the subtraction overflowed.
    if (!elapsed && saved && saved->hasKey(SaveKeys::LastShutdownTime))
        saved->reportCorrection(SaveKeys::LastShutdownTime, "\"" + record + "\"", "no quit time, so nothing is paid",
                                ticks ? "a tick count past every date" : "not a tick count");
    if (elapsed) {
        lastShutdownTime = *ticks;
        const std::string span = offline::formatSpan(*elapsed);
        if (awayText) awayText->setText(offline::awayCaption(*elapsed));
        // From a day on the payout is worked out from exactly one day, so SimulatePlay gets the
        // shorter spans, including negative ones after the clock was set back.
        if (offline::wholeDays(*elapsed) >= 1) {
            engine().log().write("-----@@@@@@@@@-time Passed: " + span + " -------");
            SimulatePlayDay();
        } else {
            engine().log().write("------time Passed: " + span + " -------");
            SimulatePlay(*elapsed);
        }
    }
    // With no offer open there is nothing to wait for, so the check is closed at once. An open
    // offer keeps the entry at 1 until it is collected or the component is destroyed.
    if (!offerUnpaid) saveInt(SaveKeys::TimeToCheck, 0);
}

void OfflineEarning::SimulatePlayDay() { RewardCoins(offline::earnings(offline::kTicksPerDay, coinsPerHour)); }

void OfflineEarning::SimulatePlay(std::int64_t span) { RewardCoins(offline::earnings(span, coinsPerHour)); }

void OfflineEarning::RewardCoins(int a) {
    amount = a;
    // Below 2 no panel opens and offerUnpaid stays false, which lets OnGameStartup close the
    // check. At 25 an hour, 59 minutes give 0 and stop here; a full hour gives 25.
    if (a < 2) return;
    if (panelOfflineEarning) panelOfflineEarning->setActive(true);
    if (collectText) collectText->setText(std::to_string(a));
    // collectBound keeps a repeated call from adding a second handler, which would run
    // OnClickCollect twice for one click.
    if (collectButton && !collectBound) {
        collectButton->onClick.add([this] { OnClickCollect(); });
        collectBound = true;
    }
    offerUnpaid = true;
}

void OfflineEarning::OnClickCollect() {
    if (eng::Store* saved = store())
        saved->transaction([this](eng::Store::Batch& payout) {
            addSavedGems(payout, amount);
            // Without an open offer the entry is left alone, since a quit record may have set it
            // to 1 again.
            if (offerUnpaid) payout.setInt(SaveKeys::TimeToCheck, 0);
        });
    // Taken before amount is zeroed, so that the collect sound plays only for a click that had
    // gems to pay.
    const bool paid = amount > 0;
    // Paid once, however often the button is reached.
    amount = 0;
    offerUnpaid = false;
    if (_UIController) {
        // Follows the transaction, so that the HUD is refreshed after the gems have been added.
        _UIController->SetGem();
        if (paid) _UIController->OfflineCollectAudio();
    }
    if (panelOfflineEarning) panelOfflineEarning->setActive(false);
}

void OfflineEarning::onApplicationQuit() {
    // An offer still open is replaced by this quit's record.
    offerUnpaid = false;
    // The flag is cleared before this write: if onDestroy follows with it still set, it would put
    // TimeToCheck back to 0 and the next launch would pay nothing.
    if (eng::Store* saved = store()) offline::recordQuit(*saved, engine().localTicks());
}

void OfflineEarning::onDestroy() {
    if (offerUnpaid) saveInt(SaveKeys::TimeToCheck, 0);
}

}  // namespace game
