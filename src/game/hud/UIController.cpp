/*
 * Sets up the level's HUD in two stages, then switches it between rest, run and failure. Creation
 * finds the player and the level manager, applies the selected skin, fills the labels and attaches
 * the button actions; first activation opens the sound gate and refreshes the shop badge and the
 * vibration toggle. The shared state is isGameStart: startGame raises it, SetActivePanelFail
 * lowers it, and both update and QuitPanel read it. Saved values pass through small helpers that
 * also work without a store.
 */
#include "game/hud/UIController.h"

#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/path/PathFollower.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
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
#include "game/services/Brimvale.h"

namespace game {

namespace {

// A per-skin table must have one entry per skin: a short one would be read past at level start.
template <class V>
void addSkinTable(eng::FieldTable<UIController>& f, const char* name, const char* kind,
                  std::vector<V> UIController::*member) {
    // The usual list codec fills the member first and the count is checked afterwards, so a table
    // of the wrong length is reported while the content loads instead of during a run.
    f.add(name, kind, [member](const nlohmann::json& value, UIController& self, eng::LoadContext& context) {
         eng::FieldCodec<std::vector<V>>::read(value, self.*member, context);
         if ((self.*member).size() != static_cast<std::size_t>(kSkinCount))
             throw eng::FieldError("expected " + std::to_string(kSkinCount) + " entries, one per skin, got " +
                                   std::to_string((self.*member).size()));
     }).required();
}

}  // namespace

// The strings are the keys looked up in the content and match the members' spelling, unusual ones
// such as CubeUpgaradeButton included. Respelling one here means respelling it in the content as
// well.
void UIController::declareFields(eng::FieldTable<UIController>& f) {
    f.add("_Player", &UIController::_Player);
    f.add("tutorial", &UIController::tutorial).required();
    f.add("uiLevelTracker", &UIController::uiLevelTracker).required();
    f.add("uiLineTracker", &UIController::uiLineTracker).required();
    f.add("OfflineEarnButton", &UIController::OfflineEarnButton).required();
    f.add("CubeUpgaradeButton", &UIController::CubeUpgaradeButton).required();
    f.add("PanelFail", &UIController::PanelFail).required();
    f.add("GemText", &UIController::GemText).required();
    f.add("gem", &UIController::gem).required();
    f.add("cubeMat", &UIController::cubeMat).required();
    // The 9 in these two descriptions is plain text, while the check uses kSkinCount; a change in
    // the number of skins has to touch both.
    addSkinTable(f, "cubeTextures", "list of 9 textures", &UIController::cubeTextures);
    addSkinTable(f, "trailerColor", "list of 9 colours", &UIController::trailerColor);

    f.add("AUDsource", &UIController::AUDsource).required();
    f.add("cubecollectAudio", &UIController::cubecollectAudio).required();
    f.add("buttonClickAudio", &UIController::buttonClickAudio).required();
    f.add("collectGemAudio", &UIController::collectGemAudio).required();
    f.add("speedUpAudio", &UIController::speedUpAudio).required();
    f.add("magnetAudio", &UIController::magnetAudio).required();
    f.add("checkPointAudio", &UIController::checkPointAudio).required();
    f.add("cubeDropAudio", &UIController::cubeDropAudio).required();
    f.add("levelPassAudio", &UIController::levelPassAudio).required();
    f.add("failAudio", &UIController::failAudio);
    f.add("offlineCollectAudio", &UIController::offlineCollectAudio);
    f.add("soundOnImage", &UIController::soundOnImage).required();
    f.add("soundOffImage", &UIController::soundOffImage).required();
    f.add("vibrationOnImage", &UIController::vibrationOnImage).required();
    f.add("vibrationOffImage", &UIController::vibrationOffImage).required();
    f.add("settingsButton", &UIController::settingsButton).required();
    f.add("SoundOnOffButton", &UIController::SoundOnOffButton).required();
    f.add("vibrateButton", &UIController::vibrateButton).required();

    f.add("restartButton", &UIController::restartButton).required();
    f.add("retryButton", &UIController::retryButton).required();
    f.add("nextButton", &UIController::nextButton).required();
    f.add("BallonButtonNext", &UIController::BallonButtonNext).required();
    f.add("SkipButton", &UIController::SkipButton).required();
    f.add("shopButton", &UIController::shopButton).required();
    f.add("privacyPolicyButton", &UIController::privacyPolicyButton).required();
    f.add("PanelSuccess", &UIController::PanelSuccess).required();
    f.add("KeepItOrLosePanel", &UIController::KeepItOrLosePanel).required();
    f.add("playerIcon", &UIController::playerIcon).required();
    f.add("greenLine", &UIController::greenLine).required();
    f.add("notificationIcon", &UIController::notificationIcon).required();
    f.add("UpgradePanel", &UIController::UpgradePanel).required();
    f.add("confettiTemplate", &UIController::confettiTemplate).required();
    f.add("levelText", &UIController::levelText).required();
    f.add("UILineTrackerLevelText", &UIController::UILineTrackerLevelText).required();
    f.add("x5Text", &UIController::x5Text).required();
    f.add("bonusGemsText", &UIController::bonusGemsText).required();
    f.add("perfectText", &UIController::perfectText).required();
}

void UIController::awake() {
    // A player named in the content wins over the lookup. The lookup can still leave _Player null,
    // so startGame and SetActivePanelFail test it before use.
    if (!_Player)
        if (eng::SceneObject* player = scene().find("Player")) _Player = player->getComponent<Player>();

    Brimvale::ShowBanner(engine());
    // Its own creation has run already, so it knows the lap.
    _LevelManager = object().getComponent<LevelManager>();
    SetSelectedSkinTexture();
    SetLevelTexts();
    bindButtons();
    startAnalytic();
    SetGem();
    SetSoundOnOff();
}

void UIController::start() {
    KeepItOrLoseAB = Brimvale::IsPlayerCohort(engine(), "KeepItOrlose");
    setActive(UpgradePanel, true);
    // Opened here and not in awake, so an effect asked for during creation stays silent.
    TestSound = true;
    SetNotificationIcon();
    setVibration();
    Brimvale::ShowGDPRBanner(engine());
}

void UIController::update() {
    // The progress bar holds its last position once the flag drops, for example after a failure.
    if (isGameStart) UpdateLineTracker();
}

void UIController::bindButtons() {
    bindButton(restartButton, &UIController::restartButtonClick);
    bindButton(retryButton, &UIController::RetryButtonClick);
    bindButton(nextButton, &UIController::NextButtonClick);
    bindButton(settingsButton, &UIController::SettingsButtonClick);
    bindButton(shopButton, &UIController::ShopButtonOnClick);
    bindButton(vibrateButton, &UIController::VibrateButtonOnClick);
    bindButton(SoundOnOffButton, &UIController::SoundOnOffOnClick);
    bindButton(privacyPolicyButton, &UIController::PrivacyPolicyButtonOnClick);
    bindButton(SkipButton, &UIController::SkipButtonOnClick);
    bindButton(BallonButtonNext, &UIController::GiftNextButton);
}

// An absent button is skipped. Each call adds another listener, so bindButtons must run once per
// controller: after a second run, one press would carry out its action twice.
void UIController::bindButton(const eng::Ref<eng::Button>& button, void (UIController::*action)()) {
    if (button) button->onClick.add([this, action] { (this->*action)(); });
}

void UIController::SetSelectedSkinTexture() {
    if (!cubeMat) return;
    // savedSkin already keeps to 0..8; the size test covers a controller whose table was never
    // filled from content, and the material then keeps the texture it has.
    const auto skin = static_cast<std::size_t>(savedSkin());
    if (skin < cubeTextures.size()) cubeMat->setMainTexture(cubeTextures[skin]);
}

// Each step sets a fixed state and toggles nothing, so a second call during the run changes
// nothing. Raising the flag also lets update move the progress bar and keeps QuitPanel from
// opening.
void UIController::startGame() {
    isGameStart = true;
    setActive(tutorial, false);
    setActive(uiLevelTracker, false);
    setActive(uiLineTracker, true);
    // The path follower has a switch of its own; SetActivePanelFail lowers isGameStart but does
    // not touch this one.
    if (_Player && _Player->pathFollower) _Player->pathFollower->follow = true;
    setActive(OfflineEarnButton, false);
    setActive(CubeUpgaradeButton, false);
}

void UIController::SetActivePanelFail() {
    setActive(PanelFail, true);
    // With the flag down the level counts as at rest again, so the back key can open the quit
    // panel over the failure panel.
    isGameStart = false;
    if (_Player) setActive(_Player->particleSpeed, false);
    FailAudio();
}

// Reads the store, not a running count, so save a change before calling this: with 120 saved and 5
// just earned, the label shows 120 until the 5 are saved.
void UIController::SetGem() {
    if (GemText) GemText->setText(std::to_string(savedGems(store())));
}

glm::vec4 UIController::SetTrailerColor() const {
    const auto skin = static_cast<std::size_t>(savedSkin());
    // Opaque white stands in when the table has no entry for the skin.
    return skin < trailerColor.size() ? trailerColor[skin].toColor() : glm::vec4(1.0f);
}

eng::Store* UIController::store() const { return engine().find<eng::Store>(); }

// Without a store this gives skin 0, which is a valid index into both skin tables.
int UIController::savedSkin() const {
    const eng::Store* saved = store();
    return saved ? selectedSkin(*saved) : 0;
}

int UIController::savedInt(std::string_view key, int defaultValue) const {
    const eng::Store* saved = store();
    return saved ? saved->getInt(key, defaultValue) : defaultValue;
}

void UIController::saveInt(std::string_view key, int value) const {
    // Without a store the value is dropped silently, and a later savedInt returns its caller's
    // default, not the value passed here.
    if (eng::Store* saved = store()) saved->setInt(key, value);
}

}  // namespace game
