// GiftScene: the balloon gift scene that follows every fifth level.
//
// Nine balloons "BaloonObject0".."BaloonObject8"; the player pops three. Each pick plays the
// balloon's "selected" animation, and 1.66 s later the balloon bursts and pays: gems (25, 50, 75
// or 100, flying as coins to the counter, which counts up) or, rarely and at most once a visit, a
// skin the player does not own yet, which becomes the selected skin. When the third balloon has
// been revealed the exit group "Buttons" comes in: "noThanks" goes on to the next level scene
// (a new lap after the loop's last scene), "ButtonOpenAgain" plays a rewarded video and, watched
// to the end, starts the scene again. Every prize is stored at its reveal.
//
// Choices of ours:
//   - each balloon's listener holds its own index: the selected control can change while a video
//     plays, and the pick must not depend on it;
//   - "Buttons" starts inactive: coming in activates it and enables its animator, so its buttons
//     cannot be pressed (or clicked by a script) before all three prizes are out;
//   - the nine gift-cube templates are loaded when the scene is created: a missing one is a
//     content error then, so the locked-skin list never holds an empty entry.
//
// Files: GiftScene.cpp (set-up, picks, reveals, leaving), GiftScenePrizes.cpp (prizes, their
// objects on the canvas, the count-up).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace eng {
class Animator;
class AudioClip;
class AudioSource;
class Button;
class ObjectTemplate;
class SceneObject;
class Store;
class Text;
}  // namespace eng

namespace game {

class GiftScene : public eng::Component {
public:
    static constexpr int kBalloons = 9;
    static constexpr int kPicks = 3;
    static constexpr float kPickAnimationSeconds = 1.66f;  // the reveal waits for it
    using Template = std::shared_ptr<eng::ObjectTemplate>;

    // The editor fields, shared with the rainbow variant (instantiated where the field types
    // are complete).
    template <class C>
    static void declareGiftFields(eng::FieldTable<C>& f) {
        f.add("BaloonParticle", &C::BaloonParticle).required();
        f.add("AudioSource", &C::AudioSource).required();
        f.add("AUDButtonClick", &C::AUDButtonClick).required();
        f.add("duration", &C::duration);
        f.add("AUDBalloonPop", &C::AUDBalloonPop);
    }
    static void declareFields(eng::FieldTable<GiftScene>& f);

    // Editor fields.
    Template BaloonParticle;  // the pop effect
    eng::Ref<eng::AudioSource> AudioSource;
    std::shared_ptr<eng::AudioClip> AUDButtonClick;
    float duration = 1.0f;  // seconds of the count-up
    std::shared_ptr<eng::AudioClip> AUDBalloonPop;  // a balloon bursting at its reveal (optional)

    void awake() override;
    void start() override;

    // Leaves for the next level scene; no interstitial on this path.
    void LoadNextLevel();
    // The scene number of the next level scene; stores "Lap" + 1 when the loop wraps.
    int GetNextSceneId();
    // "GiftPreviousLevel": the gift level that led here.
    int GetPreviousLevelId() const;
    // The click, when "Audio" (absent: 1) is 1.
    void ButtonClickAudio();

    int picked() const { return countOfSelected; }
    int revealed() const { return countRevealed; }

protected:
    // The balloons' click handlers; the rainbow variant binds one of them differently.
    virtual void bindBalloons();
    void bindBalloon(int balloon, std::function<void(int)> handler);
    // Whether leaving loads "SLevel" scenes; the rainbow variant always goes back to "HLevel".
    virtual bool usesShorterLevels() const { return shorterLevel; }
    // Called for each pick of an ordinary balloon that is taken, before its click sound.
    virtual void pickAccepted() {}

    void SelectBaloon(int balloon);
    // A balloon taken: its pick animation starts, its button goes dead, it counts as a pick.
    void pickBalloon(int balloon);
    eng::Sequence WaitForBaloonAnim(int balloon);
    // The end of the pick animation: the balloon graphic goes, the pop effect comes.
    void burst(int balloon);
    // One prize: a skin with chance `skinChance` (when one is locked and none was won in this
    // visit), else gems from `amounts`.
    void payPrize(int balloon, float skinChance, const std::array<int, 4>& amounts);
    void SpawnGift(int balloon);
    void CalculateCountOfNotUnlockedNails();
    void InstantiatenotUnlockedNail(int balloon, int entry);
    void InstantiateNailGiftParticleObject(int balloon);
    void InstantiateGiftCoins(int balloon);
    // The amount label shows `amount`, the prize paid.
    void InstantiateGiftCoinsTextObject(int balloon, int amount);
    eng::Sequence CountCoin();

    eng::Store* store() const;
    glm::vec3 balloonPosition(int balloon) const;
    eng::SceneObject& balloonObject(int balloon) const;

    int totalScene = 0;
    std::array<eng::Ref<eng::Button>, kBalloons> BaloonButtons;
    std::array<eng::Ref<eng::Animator>, kBalloons> BaloonAnimators;
    Template GiftCoins;
    Template GiftCoinsTextObject;
    eng::Ref<eng::SceneObject> butttonsObject;
    int countOfSelected = 0;
    std::array<int, 4> giftCoinAmounts{25, 50, 75, 100};
    eng::Ref<eng::Text> UICoinText;
    std::array<Template, kBalloons> notUnlockedNails;
    int notUnlockedNailsCount = -1;
    int countOfnotUnlocked = 0;
    eng::Ref<eng::Button> noThanksButton;
    eng::Ref<eng::Button> openAgainButton;
    int countUnlockedNail = 0;
    int currentCoin = 0;
    Template NailGiftParticleObject;
    bool shorterLevel = false;

private:
    void notThanksButtonClick();
    void openAgainButtonClick();
    void openAgainVideoCompleteCallback(bool isComplete);
    void paySkin(int balloon, int entry);
    void payGems(int balloon, int amount);
    // The exit group comes in once the third balloon has been revealed.
    void revealDone();
    void loadGiftCubes();
    // The prize object: made at the balloon, put under `parent` keeping its local placement,
    // then moved to `at`.
    eng::SceneObject* place(const eng::ObjectTemplate& source, int balloon, glm::vec3 rotation, eng::SceneObject& parent,
                            glm::vec3 at);
    eng::SceneObject& canvasObject() const;
    std::int32_t shownCoins() const;

    // "POP 3 BALLOONS!" until the first pick, then the picks left.
    void showPicksLeft();

    std::array<Template, kBalloons> giftCubes_;  // "Prefabs/GiftCubes/Cubes" + skin
    eng::Ref<eng::Text> picksLeftText_;
    int countRevealed = 0;
    bool leaving = false;
};

}  // namespace game
