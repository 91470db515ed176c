/*
 * Runs one visit to the balloon scene from set-up to departure. awake finds the balloons, buttons
 * and templates by name and hooks up the clicks. Each accepted pick then starts its own sequence,
 * which waits out the animation, bursts the balloon and calls SpawnGift. Picks are counted at the
 * click and reveals later in revealDone, so sequences can overlap and the exit group still waits
 * for the third reveal. Both ways out share the leaving flag: whichever sets it first decides
 * which scene loads.
 */
#include "game/gift/GiftScene.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/foundation/FeedbackSound.h"
#include "game/foundation/NumberInName.h"
#include "game/foundation/Gems.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/SceneContent.h"
#include "game/foundation/Skins.h"
#include "game/levelflow/LevelLoop.h"
#include "game/services/Brimvale.h"

namespace game {

namespace {

constexpr float kPopZ = -0.05f;
constexpr float kPopScale = 0.02f;
constexpr float kPopSeconds = 1.0f;

}  // namespace

void GiftScene::declareFields(eng::FieldTable<GiftScene>& f) { declareGiftFields(f); }

eng::Store* GiftScene::store() const { return engine().find<eng::Store>(); }

void GiftScene::awake() {
    // ButtonClickAudio plays whatever clip the source holds, so the click is put there before any
    // button can be used.
    if (AudioSource) AudioSource->clip = AUDButtonClick;
    totalScene = totalScenes(store());
    if (eng::Store* saved = store()) saved->setInt(SaveKeys::isUnlockedNail(0), 1);
    bindBalloons();
    GiftCoins = requireTemplate(*this, "Prefabs/CoinsGift", "GiftCoins");
    GiftCoinsTextObject = requireTemplate(*this, "Prefabs/GiftCoinText", "GiftCoinsTextObject");
    NailGiftParticleObject = requireTemplate(*this, "Prefabs/ParticleNailGift", "NailGiftParticleObject");
    loadGiftCubes();
    canvasObject();  // the prizes' parent, checked now rather than at the first reveal
    butttonsObject = &requireObject(*this, "Buttons", "butttonsObject");
    auto findButton = [this](const char* name, const char* field) {
        return &requireOn<eng::Button>(*this, requireObject(*this, name, field), field, "Button");
    };
    noThanksButton = findButton("noThanks", "noThanksButton");
    noThanksButton->onClick.add([this] { notThanksButtonClick(); });
    openAgainButton = findButton("ButtonOpenAgain", "openAgainButton");
    openAgainButton->onClick.add([this] { openAgainButtonClick(); });
    UICoinText = &requireOn<eng::Text>(*this, requireObject(*this, "TextCoin", "UICoinText"), "UICoinText", "text label");
    UICoinText->setText(std::to_string(savedGems(store())));
    // Optional: the line over the balloons that counts the picks down.
    if (eng::SceneObject* hint = scene().find("PicksLeft")) picksLeftText_ = hint->getComponent<eng::Text>();
    // The exit group is brought in by the third reveal; "noThanks" also hides itself on use.
    butttonsObject->setActive(false);
}

void GiftScene::start() {
    // Asked once and kept for the visit; LoadNextLevel reads it through usesShorterLevels when it
    // chooses the scene.
    shorterLevel = Brimvale::IsPlayerCohort(engine(), "ShorterLevel");
}

eng::SceneObject& GiftScene::balloonObject(int balloon) const { return BaloonButtons[balloon]->object(); }

glm::vec3 GiftScene::balloonPosition(int balloon) const { return balloonObject(balloon).transform().position(); }

void GiftScene::bindBalloons() {
    for (int i = 0; i < kBalloons; ++i) bindBalloon(i, [this](int balloon) { SelectBaloon(balloon); });
}

// The handler is taken by value and moved into the listener, so each balloon owns its copy and
// callers may pass a temporary lambda.
void GiftScene::bindBalloon(int balloon, std::function<void(int)> handler) {
    const std::string name = "BaloonObject" + std::to_string(balloon);
    const std::string field = "BaloonButtons";
    eng::SceneObject& object = requireObject(*this, name, field);
    eng::Button& button = requireOn<eng::Button>(*this, object, field, "Button");
    BaloonButtons[balloon] = &button;
    // The index lives in the listener: whatever is selected when it runs does not matter.
    button.onClick.add([balloon, handler = std::move(handler)] { handler(balloon); });
    // The graphic has to be child 0, because burst hides that same child and leaves the balloon
    // object itself active.
    eng::Transform* graphic = object.transform().child(0);
    if (!graphic) throwSceneContentError(*this, name, "BaloonAnimators", "needs a child, the balloon graphic");
    BaloonAnimators[balloon] = &requireOn<eng::Animator>(*this, graphic->object(), "BaloonAnimators", "Animator");
}

void GiftScene::loadGiftCubes() {
    for (int skin = 0; skin < kBalloons; ++skin) {
        const std::string path = std::string(kGiftCubeTemplatePrefix) + std::to_string(skin);
        giftCubes_[skin] = requireTemplate(*this, path, "notUnlockedNails");
        // The skin a prize unlocks is read back from the template's name.
        if (numberInName(giftCubes_[skin]->name()) != skin)
            throwSceneContentError(*this, path, "notUnlockedNails",
                                   "the template's name must carry the skin index " + std::to_string(skin) +
                                       " as its only digits, got \"" + giftCubes_[skin]->name() + "\"");
    }
}

void GiftScene::ButtonClickAudio() {
    const eng::Store* saved = store();
    if (saved && saved->getInt(SaveKeys::Audio, 1) != 1) return;
    if (AudioSource) AudioSource->play();
}

// ---- Picks and reveals ----

void GiftScene::SelectBaloon(int balloon) {
    // Passes at counts 0, 1 and 2 and refuses at 3. pickBalloon raises the count within the same
    // click, so a fourth balloon is refused even while the first three are still animating.
    if (countOfSelected > kPicks - 1) return;
    pickAccepted();
    ButtonClickAudio();
    pickBalloon(balloon);
    startSequence(WaitForBaloonAnim(balloon));
}

void GiftScene::pickBalloon(int balloon) {
    if (BaloonAnimators[balloon]) BaloonAnimators[balloon]->setTrigger("selected");
    // SelectBaloon does not check whether this balloon was taken before; the dead button is what
    // keeps a second click from counting it again.
    if (BaloonButtons[balloon]) BaloonButtons[balloon]->interactable = false;
    ++countOfSelected;
    showPicksLeft();
}

// Called from pickBalloon, so the label keeps its authored text until the first pick. Counts 1, 2
// and 3 then read "2 PICKS LEFT", "1 PICK LEFT" and "0 PICKS LEFT".
void GiftScene::showPicksLeft() {
    if (!picksLeftText_) return;
    const int left = std::max(0, kPicks - countOfSelected);
    const std::string number = "<color=#FFD23F><b>" + std::to_string(left) + "</b></color>";
    picksLeftText_->setText(left == 1 ? number + " PICK LEFT" : number + " PICKS LEFT");
}

// The index is a value parameter and so lives in the coroutine's own frame; sequences for
// different balloons can wait side by side without mixing up their balloons.
eng::Sequence GiftScene::WaitForBaloonAnim(int balloon) {
    co_await eng::waitSeconds(kPickAnimationSeconds);
    burst(balloon);
    SpawnGift(balloon);
}

void GiftScene::burst(int balloon) {
    // balloonObject dereferences the button unchecked, so this test has to come before the calls
    // below.
    if (!BaloonButtons[balloon]) return;
    if (eng::Transform* graphic = balloonObject(balloon).transform().child(0)) graphic->object().setActive(false);
    playFeedbackSound(store(), AudioSource.get(), AUDBalloonPop);
    const glm::vec3 at = balloonPosition(balloon) + glm::vec3(0.0f, 0.0f, kPopZ);
    // glm::quat takes w first, so this is the identity rotation.
    eng::SceneObject* pop = scene().instantiate(*BaloonParticle, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    pop->transform().setLocalScale(glm::vec3(kPopScale));
    scene().destroy(pop, kPopSeconds);
}

void GiftScene::revealDone() {
    ++countRevealed;
    // Equality makes this act at the third reveal alone, so a later call would not bring the group
    // in again.
    if (countRevealed != kPicks || !butttonsObject) return;
    butttonsObject->setActive(true);
    if (auto* animator = butttonsObject->getComponent<eng::Animator>()) animator->setEnabled(true);
}

// ---- Leaving ----

void GiftScene::notThanksButtonClick() {
    ButtonClickAudio();
    if (noThanksButton) noThanksButton->object().setActive(false);
    LoadNextLevel();
}

int GiftScene::GetPreviousLevelId() const {
    const eng::Store* saved = store();
    return saved ? saved->getInt(SaveKeys::GiftPreviousLevel, 0) : 0;
}

// More than a getter: each call that wraps stores a raised "Lap". LoadNextLevel therefore calls it
// once, behind the leaving flag.
int GiftScene::GetNextSceneId() {
    eng::Store* saved = store();
    const int lap = saved ? saved->getInt(SaveKeys::Lap, 0) : 0;
    bool newLap = false;
    // newLap is filled in by this call, so it can be tested only afterwards.
    const int next = sceneAfterGift(GetPreviousLevelId(), lap, totalScene, newLap);
    // The new lap and the level number it starts at go in one commit: a crash between them would
    // leave a lap that the saved level number does not agree with.
    if (newLap && saved)
        saved->transaction([&](eng::Store::Batch& lapChange) {
            lapChange.setInt(SaveKeys::Lap, lap + 1);
            // The level number is worked out with the new lap: leaving lap 2 stores "Lap" 3 and a
            // number computed for lap 3.
            lapChange.setInt(SaveKeys::LevelCurrent, levelNumber(next, lap + 1, totalScene));
        });
    return next;
}

void GiftScene::LoadNextLevel() {
    // One way out per visit, however often the button is pressed before the scene changes.
    if (leaving) return;
    leaving = true;
    ButtonClickAudio();
    const eng::Store* saved = store();
    const int lap = saved ? saved->getInt(SaveKeys::Lap, 0) : 0;
    // Written before GetNextSceneId runs, so on a wrap the log shows the lap being left, not the
    // new one.
    engine().log().write("PreviosLevel :  " + std::to_string(GetPreviousLevelId()) + "        " + std::to_string(lap) +
                         "      " + std::to_string(totalScene));
    loadLevelScene(engine(), usesShorterLevels(), GetNextSceneId(), totalScene);
}

void GiftScene::openAgainButtonClick() {
    ButtonClickAudio();
    // The video's callback may arrive when this component is gone, so it holds a Ref and tests it
    // instead of relying on a bare this.
    eng::Ref<GiftScene> self(this);
    Brimvale::ShowRewardedVideo(engine(), [self](bool isComplete) {
        if (self) self->openAgainVideoCompleteCallback(isComplete);
    });
}

void GiftScene::openAgainVideoCompleteCallback(bool isComplete) {
    // Tested when the video ends, not when it starts: if "noThanks" was used in between, that exit
    // stands and the scene is not reloaded.
    if (!isComplete || leaving) return;
    leaving = true;
    // Reloading by name bypasses GetNextSceneId, so "Lap" and the level number stay as they are.
    engine().loadScene(scene().name());
}

}  // namespace game
