// OfflineEarning: gems earned while the game is closed, at an hourly rate the player raises.
//
// At quit it records the local time ("LastShutdownTime", decimal 100-ns ticks) and that a payout
// is due ("TimeToCheck"). The first level scene of the next launch works out the whole hours
// away (one day at most), offers rate x hours in `panelOfflineEarning` and adds them to "Gem" at
// `collectButton`; every later scene of that launch finds nothing due. The rate is the price of
// the saved level's row; the next row's price buys the next level, with gems or, short of them,
// a rewarded video. Its controls sit on the HUD's `OfflineEarnButton` card.
//
// It sits on an object that stays active for the whole scene: the quit notification reaches only
// active components.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/content/FieldCodec.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/shop/UpgradeTable.h"

namespace eng {
class Button;
class RichText;
class SceneObject;
class Store;
template <class T>
class FieldTable;
}  // namespace eng

namespace game {

class UIController;

class OfflineEarning : public eng::Component {
public:
    static constexpr std::string_view _OfflineEarning = "OfflineEarning";

    // A level of the table: `price` is both this level's hourly rate and, for the row after the
    // saved level, what the next level costs. `earning` is not read.
    struct Levels {
        int earning = 0;
        int price = 0;
    };

    std::vector<Levels> levels;
    eng::Ref<eng::Button> UpgradeButton;
    eng::Ref<eng::Button> AdUpgradeButton;
    eng::Ref<eng::Button> collectButton;
    eng::Ref<eng::RichText> priceText;
    eng::Ref<eng::RichText> levelText;
    eng::Ref<eng::RichText> collectText;
    // Optional: the panel's line saying how long the game was away.
    eng::Ref<eng::RichText> awayText;
    eng::Ref<eng::SceneObject> panelOfflineEarning;
    eng::Ref<UIController> _UIController;

    static void declareFields(eng::FieldTable<OfflineEarning>& f);

    void awake() override;
    // The payout check.
    void start() override;
    // The quit record.
    void onApplicationQuit() override;
    // Leaving the scene without collecting lets the offer go.
    void onDestroy() override;

    void OnGameStartup();
    // Pays the hours away (`span` in ticks, under a day).
    void SimulatePlay(std::int64_t span);
    void SimulatePlayDay();
    void RewardCoins(int a);
    void OnClickCollect();
    void UpgradeButtonOnClick();
    void AdUpgradeOnClick();
    void UpgradeCubeShowComp(bool isComp);
    void setUpgradeContents();

    int level() const { return currentLevel; }
    int rate() const { return coinsPerHour; }
    int offered() const { return amount; }

private:
    eng::Store* store() const;
    int savedInt(std::string_view key, int defaultValue) const;
    void saveInt(std::string_view key, int value) const;
    upgrade::Card card() const;
    int nextPrice() const;

    int coinsPerHour = 25;
    int currentLevel = 0;
    int currentGem = 0;
    bool max = false;
    std::int64_t lastShutdownTime = 0;
    int amount = 0;
    bool collectBound = false;
    // An offer is on screen and "TimeToCheck" still 1: it is cleared with the gems it pays, in one
    // commit, so a crash before the collect offers the same earnings again at the next launch.
    bool offerUnpaid = false;
};

}  // namespace game

namespace eng {

// A row in content: {"earning": N, "price": GEMS}.
template <>
struct FieldCodec<game::OfflineEarning::Levels> {
    static constexpr const char* kind = "object with integers \"earning\" and \"price\"";
    static void read(const nlohmann::json& value, game::OfflineEarning::Levels& out, LoadContext& context);
};

}  // namespace eng
