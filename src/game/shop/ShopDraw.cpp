// ShopScene: buying a random locked skin, and the draw that shows which one it is.
#include <string>
#include <utility>

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "game/foundation/FeedbackSound.h"
#include "game/foundation/Gems.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/Skins.h"
#include "game/hud/Vibration.h"
#include "game/shop/ShopColours.h"
#include "game/shop/ShopScene.h"

namespace game {

namespace {

constexpr int kFewestSteps = 12;
constexpr int kMostSteps = 19;
constexpr float kFirstWait = 0.1f;
constexpr float kWaitGrowth = 0.025f;
constexpr float kLongestGrowingWait = 0.6f;
constexpr float kSingleSkinSeconds = 0.3f;

}  // namespace

std::vector<int> ShopScene::buildLockedList() {
    // Starts at -1 because the loop increments before it stores. With skins 2, 5 and 7 locked,
    // slots 0 to 2 are filled, this ends at 2 and countOfnotUnlocked is 3.
    notUnlockedNailsCount = -1;
    notUnlockedNails = {};
    std::vector<int> locked;
    if (const eng::Store* saved = store()) locked = lockedSkins(*saved);
    for (int skin : locked) notUnlockedNails[static_cast<std::size_t>(++notUnlockedNailsCount)] = NailsShop[static_cast<std::size_t>(skin)];
    countOfnotUnlocked = notUnlockedNailsCount + 1;
    return locked;
}

void ShopScene::refreshUnlockButton() {
    const eng::Store* saved = store();
    // The price plays no part here: with 2999 gems the button is live, but UnlockRandom returns
    // after the click sound.
    if (unlockButton_) unlockButton_->interactable = !drawRunning_ && saved && !lockedSkins(*saved).empty();
}

void ShopScene::UnlockRandom() {
    ButtonClickAudio();
    eng::Store* saved = store();
    if (!saved || drawRunning_ || savedGems(saved) < kSkinPrice) return;
    std::vector<int> locked = buildLockedList();
    // Nothing left to win: no charge, and the button stays dead.
    if (locked.empty()) {
        refreshUnlockButton();
        return;
    }
    ndOpen = engine().random().range(kFewestSteps, kMostSteps + 1);
    const int count = static_cast<int>(locked.size());
    const int startSlot = OutlineObject < count ? OutlineObject : 0;
    const int winnerSlot = (startSlot + ndOpen) % count;
    // Charged and won in one commit, so no crash can take the gems without giving the skin; the
    // draw that follows only shows it.
    const int won = locked[static_cast<std::size_t>(winnerSlot)];
    saved->transaction([won](eng::Store::Batch& purchase) {
        addSavedGems(purchase, -kSkinPrice);
        purchase.setInt(SaveKeys::isUnlockedNail(won), 1);
    });
    playFeedbackSound(saved, AudioSource.get(), AUDPurchase);
    showCoins();
    drawRunning_ = true;
    refreshUnlockButton();
    startSequence(OutlineAnimation(std::move(locked), startSlot, winnerSlot));
}

eng::Sequence ShopScene::OutlineAnimation(std::vector<int> locked, int startSlot, int winnerSlot) {
    const int count = static_cast<int>(locked.size());
    if (count == 1) {
        colourOutline(locked[0], shopcolours::kHighlightPurple);
        co_await eng::waitSeconds(kSingleSkinSeconds);
        unlockShown(locked[0]);
        drawRunning_ = false;
        refreshUnlockButton();
        co_return;
    }
    // This draw's own steps and highlight: a draw bought during the last wait of this one sets
    // `ndOpen` and `OutlineObject` anew, and this one, already over, must touch neither.
    const int steps = ndOpen;
    int slot = startSlot;
    float wait = kFirstWait;
    for (int step = 0; step <= steps; ++step) {
        if (slot >= count) slot = 0;
        engine().log().write(std::to_string(slot));
        colourOutline(locked[static_cast<std::size_t>(slot)], shopcolours::kHighlightPurple);
        const int previous = slot == 0 ? count - 1 : slot - 1;
        if (previous != slot) colourOutline(locked[static_cast<std::size_t>(previous)], shopcolours::kOutlineOff);
        if (step == steps) {
            unlockShown(locked[static_cast<std::size_t>(winnerSlot)]);
            drawRunning_ = false;
            refreshUnlockButton();
            Vibration::VibrateBoth(engine());
        }
        // The next draw of this visit starts after the slot lit last.
        OutlineObject = ++slot;
        co_await eng::waitSeconds(wait);
        if (wait <= kLongestGrowingWait) wait += kWaitGrowth;
    }
}

void ShopScene::unlockShown(int skin) {
    playFeedbackSound(store(), AudioSource.get(), AUDDrawEnd);
    showOwnership(skin, true);
    colourOutline(skin, shopcolours::kOutlinePink);
    if (auto& animation = holders_[static_cast<std::size_t>(skin)].unlockAnimation) animation->play();
}

}  // namespace game
