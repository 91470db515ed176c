// UIController, sound side: the effects the run asks for, the sound gate, the settings panel and
// its two toggles. Settings are read from the store at each use, so a toggle takes effect at once.
#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "game/foundation/SaveKeys.h"
#include "game/hud/UIController.h"

namespace game {

namespace {

// A temporary source lives at least this long, and longer when its clip needs it.
constexpr float kTemporarySourceSeconds = 1.0f;

}  // namespace

bool UIController::soundGateOpen() const { return TestSound && savedInt(SaveKeys::Audio, 1) == 1; }

void UIController::playOnShared(const Clip& clip) {
    if (!soundGateOpen() || !AUDsource || !clip) return;
    AUDsource->clip = clip;
    AUDsource->play();
}

void UIController::ButtonClickAudio() { playOnShared(buttonClickAudio); }
void UIController::GemCollectAudio() { playOnShared(collectGemAudio); }
void UIController::SpeedUpAudio() { playOnShared(speedUpAudio); }
void UIController::MagnetAudio() { playOnShared(magnetAudio); }
void UIController::CheckPointAudio() { playOnShared(checkPointAudio); }
void UIController::CubeDropAudio() { playOnShared(cubeDropAudio); }
void UIController::LevelPassAudio() { playOnShared(levelPassAudio); }
void UIController::FailAudio() { playOnShared(failAudio); }
void UIController::OfflineCollectAudio() { playOnShared(offlineCollectAudio); }

void UIController::CollectCubesAudio(float pitch, bool oneshot) {
    if (!soundGateOpen() || cubecollectAudio.empty()) return;
    const int index = engine().random().range(0, static_cast<int>(cubecollectAudio.size()));
    const Clip& clip = cubecollectAudio[static_cast<std::size_t>(index)];
    const float used = pitch > 0.0f ? pitch : 1.0f;
    if (!clip) return;
    if (oneshot) {
        playOnTemporarySource(clip, used);
        return;
    }
    if (!AUDsource) return;
    AUDsource->clip = clip;
    AUDsource->pitch = used;
    AUDsource->play();
}

// Each burst sound gets a source of its own so that they overlap. The source goes once its clip
// has ended: a clip longer than the usual second, or slowed by a low pitch, is not cut short.
void UIController::playOnTemporarySource(const Clip& clip, float pitch) {
    auto* source = object().addComponent<eng::AudioSource>();
    source->clip = clip;
    source->pitch = pitch;
    source->playOneShot(clip);
    const float clipSeconds = static_cast<float>(clip->duration()) / pitch;
    startSequence(removeSourceLater(source, std::max(kTemporarySourceSeconds, clipSeconds)));
}

eng::Sequence UIController::removeSourceLater(eng::Ref<eng::AudioSource> source, float seconds) {
    co_await eng::waitSeconds(seconds);
    if (source) object().removeComponent(source.get());
}

void UIController::SettingsButtonClick() {
    ButtonClickAudio();
    if (!settingsButton) return;
    // The panel's animation alternates between open and closed on the one trigger.
    if (eng::SceneObject* panel = settingsButton->object().parent())
        if (auto* animator = panel->getComponent<eng::Animator>()) animator->setTrigger("isOpen");
}

bool UIController::settingsPanelOpen() const {
    if (!settingsButton) return false;
    eng::SceneObject* panel = settingsButton->object().parent();
    auto* animator = panel ? panel->getComponent<eng::Animator>() : nullptr;
    return animator && animator->isInState("Open");
}

void UIController::SoundOnOffOnClick() {
    ButtonClickAudio();
    if (savedInt(SaveKeys::Audio, 1) == 1) {
        setToggleImage(SoundOnOffButton, soundOffImage);
        saveInt(SaveKeys::Audio, 0);
    } else {
        setToggleImage(SoundOnOffButton, soundOnImage);
        saveInt(SaveKeys::Audio, 1);
    }
}

void UIController::VibrateButtonOnClick() {
    ButtonClickAudio();
    if (savedInt(SaveKeys::Vibration, 1) == 1) {
        setToggleImage(vibrateButton, vibrationOffImage);
        saveInt(SaveKeys::Vibration, 0);
    } else {
        setToggleImage(vibrateButton, vibrationOnImage);
        saveInt(SaveKeys::Vibration, 1);
    }
    setVibration();
}

void UIController::SetSoundOnOff() {
    setToggleImage(SoundOnOffButton, savedInt(SaveKeys::Audio, 1) == 1 ? soundOnImage : soundOffImage);
}

void UIController::setVibration() {
    setToggleImage(vibrateButton, savedInt(SaveKeys::Vibration, 1) == 1 ? vibrationOnImage : vibrationOffImage);
}

void UIController::setToggleImage(const eng::Ref<eng::Button>& toggle, const Sprite& sprite) {
    if (!toggle) return;
    if (auto* image = toggle->object().getComponent<eng::UiImage>()) image->sprite = sprite;
}

}  // namespace game
