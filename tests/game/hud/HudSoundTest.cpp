// The HUD's sounds, the haptic pulse, and the settings toggles that switch them off.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "HudFixture.h"
#include "game/hud/UIController.h"
#include "game/hud/Vibration.h"

namespace {

using hudtest::HudScene;
using Effect = void (game::UIController::*)();

// Pairs a member function of the controller with the clip name its trace entry must carry. Calling
// through the pointer, as in (ui.*e.play)(), lets one loop drive effects that share nothing but
// their signature.
struct EffectCase {
    Effect play;
    const char* clip;
};

// Row order matters: the first test matches the i-th traced sound to the i-th row, then expects
// the shared source to hold levelPassAudio, so LevelPassAudio has to stay last. CollectCubesAudio
// can't be listed, since it takes arguments and has three possible clips.
const EffectCase kEffects[] = {
    {&game::UIController::ButtonClickAudio, "Sounds/Click"},
    {&game::UIController::GemCollectAudio, "Sounds/Gem"},
    {&game::UIController::SpeedUpAudio, "Sounds/SpeedUp"},
    {&game::UIController::MagnetAudio, "Sounds/Magnet"},
    {&game::UIController::CheckPointAudio, "Sounds/CheckPoint"},
    {&game::UIController::CubeDropAudio, "Sounds/CubeDrop"},
    {&game::UIController::FailAudio, "Sounds/Fail"},
    {&game::UIController::OfflineCollectAudio, "Sounds/Collect"},
    {&game::UIController::LevelPassAudio, "Sounds/LevelPass"},
};

void playEverything(game::UIController& ui) {
    for (const EffectCase& e : kEffects) (ui.*e.play)();
    // The cube sound goes through both of its paths, shared source and one-shot, so the tests that
    // expect silence cover each of them.
    ui.CollectCubesAudio(-1.0f, false);
    ui.CollectCubesAudio(0.75f, true);
}

// Accepts any of the three cube clips, so the tests don't depend on which one a call picks.
bool isCubeClip(const nlohmann::json& sound) {
    const std::string clip = sound["clip"];
    return clip == "Sounds/CubeCollect1" || clip == "Sounds/CubeCollect2" || clip == "Sounds/CubeCollect3";
}

TEST(HudSound, EachEffectPlaysItsClipOnTheSharedSource) {
    HudScene hud;
    hud.frames(1);
    for (const EffectCase& e : kEffects) (hud.ui->*e.play)();
    const auto sounds = hud.trace("sound");
    // Has to be an ASSERT: the loop below uses the index of a sound to read kEffects, and an extra
    // sound would take it past the end of the table.
    ASSERT_EQ(sounds.size(), std::size(kEffects));
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        EXPECT_EQ(sounds[i]["clip"], kEffects[i].clip);
        EXPECT_EQ(sounds[i]["oneshot"], false);
    }
    EXPECT_EQ(hud.ui->AUDsource->clip, hud.ui->levelPassAudio);
}

// Sounds asked for while the scene is being created come before the gate opens.
TEST(HudSound, NothingPlaysBeforeTheControllerFirstBecomesActive) {
    HudScene hud;
    playEverything(*hud.ui);
    EXPECT_TRUE(hud.trace("sound").empty());
}

TEST(HudSound, TheAudioSettingSilencesEveryEffect) {
    // 2 is neither of the values the toggle writes; it must silence the effects just as 0 does.
    for (int setting : {0, 2}) {
        SCOPED_TRACE(setting);
        HudScene hud([setting](eng::Store& s) { s.setInt("Audio", setting); });
        hud.frames(1);
        playEverything(*hud.ui);
        hud.frames(2);
        EXPECT_TRUE(hud.trace("sound").empty());
        // The one remaining source is the shared one: a silenced one-shot must not leave a
        // temporary source on the canvas either.
        EXPECT_EQ(hud.scene().find("Canvas")->getComponents<eng::AudioSource>().size(), 1u);
    }
}

TEST(HudSound, CubeSoundsTakeTheirPitchAndSource) {
    struct Case {
        float pitch;
        bool oneshot;
        float played;
    };
    // A pitch of zero or below stands for normal speed, so -1 and 0 are both played at 1, while
    // 1.2 and 0.75 pass through unchanged. The rule is the same for shared and one-shot plays.
    const Case cases[] = {{-1.0f, false, 1.0f}, {0.0f, false, 1.0f}, {1.2f, false, 1.2f},
                          {0.75f, true, 0.75f}, {-1.0f, true, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pitch << (c.oneshot ? " one-shot" : " shared"));
        // Each case needs a scene of its own: the trace must hold exactly one sound, and a pitch
        // left on the shared source by an earlier case would spoil the last check.
        HudScene hud;
        hud.frames(1);
        hud.ui->CollectCubesAudio(c.pitch, c.oneshot);
        const auto sounds = hud.trace("sound");
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_TRUE(isCubeClip(sounds[0])) << sounds[0];
        EXPECT_FLOAT_EQ(sounds[0]["pitch"].get<float>(), c.played);
        EXPECT_EQ(sounds[0]["oneshot"], c.oneshot);
        // A one-shot leaves the shared source as it was; a shared play keeps its pitch there.
        EXPECT_FLOAT_EQ(hud.ui->AUDsource->pitch, c.oneshot ? 1.0f : c.played);
    }
}

TEST(HudSound, TheSuperCubeBurstOverlapsThirteenSoundsOfRisingPitch) {
    HudScene hud;
    hud.frames(1);
    // The pitch climbs by 0.5/13 a step, from 0.9 at i = 0 to 0.9 + 0.5 * 12 / 13 = 1.3615 at i =
    // 12, so 1.4 itself is not reached.
    for (int i = 0; i < 13; ++i) hud.ui->CollectCubesAudio(0.9f + 0.5f * static_cast<float>(i) / 13.0f, true);
    eng::SceneObject& canvas = *hud.scene().find("Canvas");
    // Thirteen temporary sources plus the shared one: each one-shot gets its own source, so no
    // sound cuts off another.
    EXPECT_EQ(canvas.getComponents<eng::AudioSource>().size(), 14u);

    const auto sounds = hud.trace("sound");
    ASSERT_EQ(sounds.size(), 13u);
    for (int i = 0; i < 13; ++i) {
        EXPECT_NEAR(sounds[i]["pitch"].get<float>(), 0.9f + 0.5f * i / 13.0f, 1e-5f);
        EXPECT_EQ(sounds[i]["oneshot"], true);
    }
    EXPECT_NEAR(sounds[12]["pitch"].get<float>(), 1.3615f, 1e-3f);

    // The temporary sources go once their clips are over; the shared one stays.
    hud.frames(70);
    EXPECT_EQ(canvas.getComponents<eng::AudioSource>().size(), 1u);
    EXPECT_EQ(canvas.getComponent<eng::AudioSource>(), hud.ui->AUDsource.get());
}

TEST(HudSound, ATemporarySourceOutlivesALongOrSlowedClip) {
    HudScene hud;
    hud.frames(1);
    // With a single clip in the list, the call can only pick the long one.
    hud.ui->cubecollectAudio = {hudtest::silentClip("Sounds/Long", 1.5)};
    hud.ui->CollectCubesAudio(0.75f, true);  // 2 s at this pitch
    eng::SceneObject& canvas = *hud.scene().find("Canvas");
    // The lifetime must follow the played length, 1.5 / 0.75 = 2 s, and not the clip's own 1.5 s.
    // The source is still there after 90 frames and gone after 130 in all.
    hud.frames(90);
    EXPECT_EQ(canvas.getComponents<eng::AudioSource>().size(), 2u);
    hud.frames(40);
    EXPECT_EQ(canvas.getComponents<eng::AudioSource>().size(), 1u);
}

TEST(HudSettings, TogglesStartWithTheImagesOfTheSavedSettings) {
    struct Case {
        std::optional<int> audio, vibration;
        bool soundOn, vibrationOn;
    };
    // An empty optional leaves its key unwritten, so the first row checks that both settings
    // default to on. In the last row a vibration of 2 shows the off image, as only a stored 1 or a
    // missing entry counts as on.
    const Case cases[] = {{std::nullopt, std::nullopt, true, true}, {0, 0, false, false}, {1, 2, true, false}};
    for (const Case& c : cases) {
        HudScene hud([&c](eng::Store& s) {
            if (c.audio) s.setInt("Audio", *c.audio);
            if (c.vibration) s.setInt("vibration", *c.vibration);
        });
        hud.frames(1);
        EXPECT_EQ(hud.imageOf(hud.ui->SoundOnOffButton).sprite, c.soundOn ? hud.ui->soundOnImage : hud.ui->soundOffImage);
        EXPECT_EQ(hud.imageOf(hud.ui->vibrateButton).sprite,
                  c.vibrationOn ? hud.ui->vibrationOnImage : hud.ui->vibrationOffImage);
    }
}

TEST(HudSettings, TheSoundToggleFlipsTheSettingAndClicksOnlyWhenSoundWasOn) {
    HudScene hud;
    hud.frames(1);
    hud.ui->SoundOnOffButton->onClick.invoke();
    // The fallback of -1 differs from both values the toggle writes, so a press that stored
    // nothing would fail here.
    EXPECT_EQ(hud.store().getInt("Audio", -1), 0);
    EXPECT_EQ(hud.imageOf(hud.ui->SoundOnOffButton).sprite, hud.ui->soundOffImage);
    ASSERT_EQ(hud.trace("sound").size(), 1u);
    EXPECT_EQ(hud.trace("sound")[0]["clip"], "Sounds/Click");

    hud.ui->SoundOnOffButton->onClick.invoke();
    EXPECT_EQ(hud.store().getInt("Audio", -1), 1);
    EXPECT_EQ(hud.imageOf(hud.ui->SoundOnOffButton).sprite, hud.ui->soundOnImage);
    // Still the one click from the first press: switching the sound back on is silent.
    EXPECT_EQ(hud.trace("sound").size(), 1u);
}

TEST(HudSettings, AnOddStoredSoundSettingCountsAsOffAndThePressTurnsItOn) {
    HudScene hud([](eng::Store& s) { s.setInt("Audio", 2); });
    hud.frames(1);
    hud.ui->SoundOnOffButton->onClick.invoke();
    // The press writes 1 because 2 counted as off; it also makes no click, since the sound was not
    // on when the button was pressed.
    EXPECT_EQ(hud.store().getInt("Audio", -1), 1);
    EXPECT_EQ(hud.imageOf(hud.ui->SoundOnOffButton).sprite, hud.ui->soundOnImage);
    EXPECT_TRUE(hud.trace("sound").empty());
}

TEST(HudSettings, TheVibrationToggleGatesEveryPulse) {
    HudScene hud;
    hud.frames(1);
    // Nothing is stored yet, so this pulse also shows that a missing vibration entry counts as on.
    game::Vibration::VibrateBoth(hud.engine);
    ASSERT_EQ(hud.trace("vibrate").size(), 1u);
    EXPECT_EQ(hud.trace("vibrate")[0]["ms"], 25);

    hud.ui->vibrateButton->onClick.invoke();
    EXPECT_EQ(hud.store().getInt("vibration", -1), 0);
    EXPECT_EQ(hud.imageOf(hud.ui->vibrateButton).sprite, hud.ui->vibrationOffImage);
    EXPECT_EQ(hud.trace("sound").size(), 1u);  // the click
    game::Vibration::VibrateBoth(hud.engine);
    // The count stays at 1 because the pulse asked for while the setting is 0 leaves no trace
    // entry; after the second press it rises to 2.
    EXPECT_EQ(hud.trace("vibrate").size(), 1u);

    hud.ui->vibrateButton->onClick.invoke();
    EXPECT_EQ(hud.store().getInt("vibration", -1), 1);
    EXPECT_EQ(hud.imageOf(hud.ui->vibrateButton).sprite, hud.ui->vibrationOnImage);
    game::Vibration::VibrateBoth(hud.engine);
    EXPECT_EQ(hud.trace("vibrate").size(), 2u);
}

// The values must be written explicitly, since an empty store would let the pulse through.
TEST(HudSettings, AStoredVibrationOtherThanOneGivesNoPulse) {
    for (int setting : {0, 2}) {
        HudScene hud([setting](eng::Store& s) { s.setInt("vibration", setting); });
        game::Vibration::VibrateBoth(hud.engine);
        EXPECT_TRUE(hud.trace("vibrate").empty()) << setting;
    }
}

}  // namespace
