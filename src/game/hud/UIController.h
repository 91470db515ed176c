// UIController: the level scene's on-screen display, on the scene object "Canvas".
//
// It owns the run flag `isGameStart` that the run consults every frame, the start tap, the
// failure panel, the gem label, the selected skin's look (cube texture and trail colour), the
// sound effects the run asks for with their gate, and the settings panel's two toggles.
//
// Files: UIController.cpp (fields, creation and first activation, run switch, gem label, skin),
// UIControllerAudio.cpp (sound effects, settings panel and toggles). The success flow, progress
// bar and the other buttons go beside them in a file of their own, hooked in at the marked steps
// of awake() and start().
//
// `_Player` may be left out of the content: the controller then takes the Player component of the
// scene object "Player" when it is created, so the HUD template works in any level scene.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/foundation/Color32.h"

namespace eng {
class AudioClip;
class AudioSource;
class Button;
class Material;
class RichText;
class SceneObject;
class Store;
class Texture;
template <class T>
class FieldTable;
}  // namespace eng

namespace game {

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
    Sprite soundOnImage;
    Sprite soundOffImage;
    Sprite vibrationOnImage;
    Sprite vibrationOffImage;
    eng::Ref<eng::Button> settingsButton;  // its parent is the settings panel, with an animator
    eng::Ref<eng::Button> SoundOnOffButton;
    eng::Ref<eng::Button> vibrateButton;

    static void declareFields(eng::FieldTable<UIController>& f);

    void awake() override;
    void start() override;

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
    // A random cube-collect clip at `pitch` (<= 0 means 1): on a source of its own that
    // overlaps everything when `oneshot`, else on AUDsource, which keeps the pitch.
    void CollectCubesAudio(float pitch, bool oneshot);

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
};

}  // namespace game
