// UIController: the level scene's on-screen display, on the scene object "Canvas".
//
// It owns the run flag `isGameStart` that the run consults every frame, the start tap, the
// failure panel, the gem label, the selected skin's look (cube texture and trail colour), the
// sound effects the run asks for with their gate, and the settings panel's two toggles.
//
// It also runs the level's flow: the level labels, the progress bar, the success panel (or first
// the keep-it-or-lose offer) and the buttons that lead on to the next scene, back into this one,
// or to the shop, with the ads the publisher asks for on the way.
//
// Files: UIController.cpp (fields, creation and first activation, run switch, gem label, skin),
// UIControllerAudio.cpp (sound effects, settings panel and toggles), UIControllerFlow.cpp (level
// labels, progress bar, success flow, the buttons that leave the scene, the shop badge).
//
// `_Player` may be left out of the content: the controller then takes the Player component of the
// scene object "Player" when it is created, so the HUD template works in any level scene.
#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/foundation/Color32.h"
#include "game/foundation/Skins.h"

namespace eng {
class AudioClip;
class AudioSource;
class Button;
class Material;
class ObjectTemplate;
class RichText;
class SceneObject;
class Store;
class Texture;
class UiImage;
template <class T>
class FieldTable;
}  // namespace eng

namespace game {

class LevelManager;
class Player;

class UIController : public eng::Component {
public:
    using Clip = std::shared_ptr<eng::AudioClip>;
    using Sprite = std::shared_ptr<eng::Texture>;

    // Run switch and HUD basics.
    eng::Ref<Player> _Player;
    bool isGameStart = false;
    eng::Ref<eng::SceneObject> tutorial;
    eng::Ref<eng::SceneObject> uiLevelTracker;
    eng::Ref<eng::SceneObject> uiLineTracker;
    eng::Ref<eng::SceneObject> OfflineEarnButton;
    eng::Ref<eng::SceneObject> CubeUpgaradeButton;
    eng::Ref<eng::SceneObject> PanelFail;
    eng::Ref<eng::RichText> GemText;
    eng::Ref<eng::SceneObject> gem;  // its animator plays "MainUIGem" per gem picked up
    std::shared_ptr<eng::Material> cubeMat;  // shared by every cube of the level
    std::vector<std::shared_ptr<eng::Texture>> cubeTextures;  // one per skin
    std::vector<Color32> trailerColor;                        // one per skin

    // Sound, haptics and settings.
    eng::Ref<eng::AudioSource> AUDsource;  // every effect but the one-shot cube sounds
    std::vector<Clip> cubecollectAudio;
    Clip buttonClickAudio;
    Clip collectGemAudio;
    Clip speedUpAudio;
    Clip magnetAudio;
    Clip checkPointAudio;
    Clip cubeDropAudio;
    Clip levelPassAudio;
    Clip failAudio;            // the failure panel opens (optional)
    Clip offlineCollectAudio;  // the offline earnings collected (optional)
    Sprite soundOnImage;
    Sprite soundOffImage;
    Sprite vibrationOnImage;
    Sprite vibrationOffImage;
    eng::Ref<eng::Button> settingsButton;  // its parent is the settings panel, with an animator
    eng::Ref<eng::Button> SoundOnOffButton;
    eng::Ref<eng::Button> vibrateButton;

    // Run flow.
    eng::Ref<eng::Button> restartButton;
    eng::Ref<eng::Button> retryButton;
    eng::Ref<eng::Button> nextButton;
    eng::Ref<eng::Button> BallonButtonNext;  // the next button of a gift level
    eng::Ref<eng::Button> SkipButton;        // skips the level for a rewarded video
    eng::Ref<eng::Button> shopButton;
    eng::Ref<eng::Button> privacyPolicyButton;
    eng::Ref<eng::SceneObject> PanelSuccess;
    eng::Ref<eng::SceneObject> KeepItOrLosePanel;
    eng::Ref<eng::SceneObject> playerIcon;  // the progress marker
    eng::Ref<eng::UiImage> greenLine;       // the progress bar's fill
    eng::Ref<eng::SceneObject> notificationIcon;  // a skin can be bought
    eng::Ref<eng::SceneObject> UpgradePanel;
    std::shared_ptr<eng::ObjectTemplate> confettiTemplate;
    eng::Ref<eng::RichText> levelText;
    eng::Ref<eng::RichText> UILineTrackerLevelText;
    eng::Ref<eng::RichText> x5Text;         // the multiplier reached on the ramp
    eng::Ref<eng::RichText> bonusGemsText;  // the gems it makes
    eng::Ref<eng::RichText> perfectText;    // with an animator that has the state "TextPerfect"

    static void declareFields(eng::FieldTable<UIController>& f);

    void awake() override;
    void start() override;
    // While the run goes: the progress bar.
    void update() override;

    // The start tap: the run begins.
    void startGame();
    void SetActivePanelFail();
    // Shows the saved gem count.
    void SetGem();
    // The selected skin's trail colour.
    glm::vec4 SetTrailerColor() const;

    // Effects; each plays only once the sound gate is open and "Audio" holds 1.
    void ButtonClickAudio();
    void GemCollectAudio();
    void SpeedUpAudio();
    void MagnetAudio();
    void CheckPointAudio();
    void CubeDropAudio();
    void LevelPassAudio();
    void FailAudio();
    void OfflineCollectAudio();
    // A random cube-collect clip at `pitch` (<= 0 means 1): on a source of its own that
    // overlaps everything when `oneshot`, else on AUDsource, which keeps the pitch.
    void CollectCubesAudio(float pitch, bool oneshot);

    // Run flow (UIControllerFlow.cpp).
    // The run was won on the ramp: the keep-it-or-lose offer in its cohort, else the success
    // panel. Runs once per scene, however many ends the column meets.
    void KeepItOrLose();
    // Once per scene: the success panel, the level-pass sound, confetti and the finish report.
    void SetActivePanelSuccess();
    void SetPerpectText(std::string_view a = {});
    void Set3rdButton();
    void UpdateLineTracker();
    void SetNotificationIcon();
    void CalculateCountOfNotUnlockedNails();

    void NextButtonClick();
    void GiftNextButton();
    void SkipButtonOnClick();
    void RetryButtonClick();
    void restartButtonClick();
    void ShopButtonOnClick();
    void PrivacyPolicyButtonOnClick();

    // Settings panel and toggles.
    void SettingsButtonClick();
    // Whether the settings panel is open (its animator is in the state "Open").
    bool settingsPanelOpen() const;
    void SoundOnOffOnClick();
    void VibrateButtonOnClick();
    void SetSoundOnOff();
    void setVibration();

private:
    // Creation steps.
    void SetSelectedSkinTexture();
    void bindButtons();

    // Saved entries, read at the moment of use; a scene without a store reads the defaults.
    eng::Store* store() const;
    int savedInt(std::string_view key, int defaultValue) const;
    void saveInt(std::string_view key, int value) const;
    // "selectedSkin", with a saved value outside 0..8 read as skin 0.
    int savedSkin() const;

    bool soundGateOpen() const;
    void playOnShared(const Clip& clip);
    void playOnTemporarySource(const Clip& clip, float pitch);
    eng::Sequence removeSourceLater(eng::Ref<eng::AudioSource> source, float seconds);
    void setToggleImage(const eng::Ref<eng::Button>& toggle, const Sprite& sprite);

    bool TestSound = false;  // opened when the controller first becomes active

    // Run flow (UIControllerFlow.cpp).
    void SetLevelTexts();
    void bindButton(const eng::Ref<eng::Button>& button, void (UIController::*action)());
    int levelNumber();
    void startAnalytic();
    void finishAnalytic();
    void MyInterstitialNextButtonClick();
    void MyInterstitialGiftNextButton();
    void SkipVideoCompleteCallback(bool watched);
    // Claims the one way out of the scene; false when a press already took it.
    bool claimLeaving();
    void leaveAfterInterstitial(void (UIController::*then)());

    eng::Ref<LevelManager> _LevelManager;
    bool KeepItOrLoseAB = false;
    std::array<std::shared_ptr<eng::ObjectTemplate>, kSkinCount> notUnlockedNails{};
    int notUnlockedNailsCount = -1;
    int countOfnotUnlocked = 0;
    bool successFlowStarted = false;
    bool successPanelShown = false;
    bool leaving = false;
};

}  // namespace game
