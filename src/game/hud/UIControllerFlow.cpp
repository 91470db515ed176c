// UIController: the level's flow — the level labels, the progress bar, the success panel, the
// buttons that leave the scene, and the shop's badge.
#include "game/hud/UIController.h"

#include <cstdint>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/content/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/path/PathFollower.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiImage.h"
#include "game/foundation/Gems.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/SetActive.h"
#include "game/foundation/Skins.h"
#include "game/levelflow/LevelManager.h"
#include "game/run/Player.h"
#include "game/run/RewardLabel.h"
#include "game/services/Brimvale.h"

namespace game {

namespace {

// Local x of the player icon on the progress bar: progress 0 puts it at -227, 0.5 at -227 + 245 =
// 18, and 1 at 263.
constexpr float kTrackerStart = -227.0f;
constexpr float kTrackerLength = 490.0f;

}  // namespace

// Not a plain read: GetCurrentLevelId also saves the number under "levelCurrent" and logs it, so a
// call from here counts as saving progress. Without a level manager the level reads as 1 and
// nothing is stored.
int UIController::levelNumber() { return _LevelManager ? _LevelManager->GetCurrentLevelId() : 1; }

void UIController::SetLevelTexts() {
    const std::string level = std::to_string(levelNumber());
    if (levelText) levelText->setText("LEVEL " + level);
    if (UILineTrackerLevelText) UILineTrackerLevelText->setText(level);
}

void UIController::startAnalytic() { Brimvale::OnGameStarted(engine(), std::to_string(levelNumber())); }

void UIController::finishAnalytic() { Brimvale::OnGameFinished(engine(), true, 0.0f, std::to_string(levelNumber())); }

// ---- The run ----

void UIController::UpdateLineTracker() {
    // Without a player or a path follower the icon and the bar keep their last state. The icon and
    // the green line are then set from one reading of the progress, so they can't disagree within
    // a call.
    const eng::PathFollower* follower = _Player ? _Player->pathFollower.get() : nullptr;
    if (!follower) return;
    const float p = follower->progress();
    if (playerIcon) {
        glm::vec3 local = playerIcon->transform().localPosition();
        local.x = p * kTrackerLength + kTrackerStart;
        playerIcon->transform().setLocalPosition(local);
    }
    if (greenLine) greenLine->fillAmount = p;
}

// ---- Success ----

void UIController::KeepItOrLose() {
    // Set once and not cleared here, so a second call neither reopens the offer nor logs the
    // locked skins again.
    if (successFlowStarted) return;
    successFlowStarted = true;
    const eng::Store* saved = store();
    const std::vector<int> locked = saved ? lockedSkins(*saved) : std::vector<int>{};
    for (int skin : locked) engine().log().write(std::to_string(skin));
    // The offer needs the KeepItOrLoseAB flag, at least one locked skin and a level that leaves 3
    // when divided by 5: levels 3, 8 and 13 qualify, 5 and 10 don't. With no store the locked list
    // is empty, so the success panel opens directly.
    if (KeepItOrLoseAB && !locked.empty() && levelNumber() % 5 == 3) {
        setActive(KeepItOrLosePanel, true);
        return;
    }
    SetActivePanelSuccess();
}

// Shows the success panel and ends the run: picks the way on, plays the sound, drops the confetti
// at the player's position, reports the finish and stops the speed particles. It has a guard of
// its own, separate from successFlowStarted, because it can also be called without going through
// KeepItOrLose.
void UIController::SetActivePanelSuccess() {
    if (successPanelShown) return;
    successPanelShown = true;
    setActive(PanelSuccess, true);
    // Exactly one of the two buttons is shown. Level 10 gets the balloon button, level 11 the
    // plain next button; the same multiple-of-five test sends LoadNextScene to the gift scene.
    const bool giftLevel = levelNumber() % 5 == 0;
    setActive(BallonButtonNext, giftLevel);
    setActive(nextButton, !giftLevel);
    LevelPassAudio();
    isGameStart = false;
    if (confettiTemplate && _Player)
        scene().instantiate(*confettiTemplate, _Player->transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    finishAnalytic();
    if (_Player) setActive(_Player->particleSpeed, false);
}

void UIController::SetPerpectText(std::string_view a) {
    if (!perfectText) return;
    if (auto* animator = perfectText->object().getComponent<eng::Animator>()) animator->play("TextPerfect", 0, 0.0f);
    perfectText->object().setActive(true);
    perfectText->setText(std::string(a));
}

void UIController::Set3rdButton() { setActive(privacyPolicyButton, true); }

// ---- Leaving the scene ----

bool UIController::claimLeaving() {
    // One claim for the whole controller: the first of next, gift and skip to get here wins, and
    // the others return until it is released. This keeps a double tap from starting a second ad or
    // a second scene load.
    if (leaving) return false;
    leaving = true;
    return true;
}

void UIController::NextButtonClick() { leaveAfterInterstitial(&UIController::MyInterstitialNextButtonClick); }

void UIController::MyInterstitialNextButtonClick() {
    finishAnalytic();
    // The collected gems are multiplied by the saved bonus and handed to the player before the
    // next scene is requested, while this scene's player still exists. The gift variant below has
    // no such step.
    if (_Player) _Player->SetGem(multipliedGems(savedInt(SaveKeys::BonusMultiplier, 0), _Player->totalCollectedGem));
    if (_LevelManager) _LevelManager->LoadNextScene();
}

void UIController::GiftNextButton() { leaveAfterInterstitial(&UIController::MyInterstitialGiftNextButton); }

void UIController::MyInterstitialGiftNextButton() {
    finishAnalytic();
    ButtonClickAudio();
    if (_LevelManager) _LevelManager->LoadNextScene();
}

// The next scene is loaded only from the ad's callback, which comes once the ad step is over
// (at once when none is shown).
void UIController::leaveAfterInterstitial(void (UIController::*then)()) {
    ButtonClickAudio();
    if (!claimLeaving()) return;
    // The callback can run after this controller is gone, so it holds a Ref and tests it before
    // the call instead of capturing a bare this.
    eng::Ref<UIController> self(this);
    Brimvale::ShowInterstitial(engine(), [self, then] {
        if (self) (self.get()->*then)();
    });
}

void UIController::SkipButtonOnClick() {
    ButtonClickAudio();
    if (!claimLeaving()) return;
    eng::Ref<UIController> self(this);
    Brimvale::ShowRewardedVideo(engine(), [self](bool watched) {
        if (self) self->SkipVideoCompleteCallback(watched);
    });
}

void UIController::SkipVideoCompleteCallback(bool watched) {
    // A video closed early changes nothing: the panel stays and the button can be tried again.
    if (!watched) {
        // Gives the claim back; otherwise skip, next and gift would stay dead for the rest of the
        // scene.
        leaving = false;
        return;
    }
    finishAnalytic();
    if (_LevelManager) _LevelManager->LoadNextScene();
}

// Reloads the running scene by its own name, so it works for whichever level is active. It doesn't
// go through claimLeaving and shows no ad.
void UIController::RetryButtonClick() {
    ButtonClickAudio();
    engine().loadScene(scene().name());
}

// The pre-run restart does what retry does after a failure.
void UIController::restartButtonClick() { RetryButtonClick(); }

void UIController::ShopButtonOnClick() {
    ButtonClickAudio();
    engine().loadScene("ShopScene");
}

void UIController::PrivacyPolicyButtonOnClick() {
    Brimvale::ShowGDPRSettings(engine());
    engine().log().write("privacy");
}

// ---- The shop's badge ----

void UIController::CalculateCountOfNotUnlockedNails() {
    // Holds the index of the last filled slot, not a count: -1 means no locked skin. It is reset
    // together with the array and the counter, so a repeated call doesn't add to old results.
    notUnlockedNailsCount = -1;
    notUnlockedNails = {};
    countOfnotUnlocked = 0;
    const eng::Store* saved = store();
    auto* assets = engine().find<eng::Assets>();
    if (!saved) return;
    for (int skin : lockedSkins(*saved)) {
        ++notUnlockedNailsCount;
        auto cube = assets ? assets->find<eng::ObjectTemplate>(std::string(kGiftCubeTemplatePrefix) + std::to_string(skin)) : nullptr;
        // A locked skin without a template still takes its slot, holding an empty reference, but
        // isn't counted. Three locked skins with one template missing leave the index at 2 and
        // countOfnotUnlocked at 2.
        notUnlockedNails[static_cast<std::size_t>(notUnlockedNailsCount)] = cube;
        if (cube) ++countOfnotUnlocked;
    }
}

void UIController::SetNotificationIcon() {
    CalculateCountOfNotUnlockedNails();
    // The badge needs both enough gems for one skin and a locked skin whose template was found.
    // The count has to be refreshed first, as the test reads its result.
    setActive(notificationIcon, savedGems(store()) >= kSkinPrice && countOfnotUnlocked >= 1);
}

}  // namespace game
