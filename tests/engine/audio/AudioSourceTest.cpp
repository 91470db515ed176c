/*
 * Plays short generated tones through AudioSource components and checks three things: whether a
 * source says it is playing, how many voices the output holds, and which "sound" events reach the
 * trace file. The main fixture runs its cases with OpenAL Soft's null driver and again without a
 * device, so both outputs must behave alike. Later tests build their own engine to cover sound
 * timing without a device, a device that cannot be opened, and an engine with no AudioSystem.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "AudioTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace eng {
namespace {

using namespace audiotest;

// Frame length in seconds, 60 frames to a second of application time.
constexpr float kDt = 1.0f / 60.0f;

// OpenAL Soft reads its driver list at its first call. ctest sets it too, but a run of the binary
// by hand (or a ctest that drops the variable) must not reach for a real sound card.
[[maybe_unused]] const bool kNullDriver = setenv("ALSOFT_DRIVERS", "null", 0) == 0;

// Every case runs twice: on OpenAL Soft's null driver (the tests set ALSOFT_DRIVERS=null) and with
// no device at all, where the voices are only timed.
enum class Device { Null, None };

class AudioSourceTest : public ::testing::TestWithParam<Device> {
protected:
    // Order matters here. The trace is opened and the log sink added before the AudioSystem
    // exists, because the system logs its lack of a device while it is being set up. The system is
    // in place before the scene loads its first source.
    void SetUp() override {
        tracePath = dir.path() / "trace.jsonl";
        ASSERT_TRUE(engine.trace().open(tracePath.string()));
        engine.log().addSink([this](std::string_view line) { logLines.emplace_back(line); });
        audio = &engine.addSystem(std::make_unique<AudioSystem>(engine, AudioOptions{GetParam() == Device::None, {}}));
        engine.setSceneBuilder([this](Scene& s) {
            canvas = s.createObject("Canvas");
            shared = canvas->addComponent<AudioSource>();
            s.finishBuilding(*canvas);
        });
        engine.loadSceneNow("Level");
        pop = AudioClip::fromWav(tone(4000), "Sounds/pop");  // half a second
    }
    // Reads the trace file anew at each call, so the result holds all sounds since SetUp, not just
    // those since the last call.
    std::vector<nlohmann::json> sounds() const { return traceEvents(tracePath, "sound"); }

    ScratchDir dir;
    std::filesystem::path tracePath;
    // Declared before `engine` and so destroyed after it, which keeps the log sink's target alive
    // while the engine shuts down.
    std::vector<std::string> logLines;
    Engine engine;
    AudioSystem* audio = nullptr;
    SceneObject* canvas = nullptr;
    AudioSource* shared = nullptr;
    std::shared_ptr<AudioClip> pop;
};

TEST_P(AudioSourceTest, DeviceOrSilenceIsSaidOnceInTheLog) {
    if (GetParam() == Device::Null) {
        // The null driver counts as a working device: audible() is true and nothing is logged.
        EXPECT_TRUE(audio->audible());
        EXPECT_TRUE(logLines.empty());
    } else {
        EXPECT_FALSE(audio->audible());
        EXPECT_EQ(logLines, std::vector<std::string>{"audio: no audio device (headless); sound is off"});
    }
}

TEST_P(AudioSourceTest, ThirteenRisingOneShotsSoundTogether) {
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 13; ++i) {
        auto* source = canvas->addComponent<AudioSource>();
        // Pitches climb from 0.9 in steps of 0.5 / 13. The last, i = 12, is 0.9 + 6 / 13 = 1.3615.
        source->pitch = 0.9f + 0.5f * static_cast<float>(i) / 13.0f;
        source->playOneShot(pop);
        sources.push_back(source);
        engine.runFrame(kDt);
    }
    auto events = sounds();
    ASSERT_EQ(events.size(), 13u);
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(events[static_cast<std::size_t>(i)]["clip"], "Sounds/pop");
        EXPECT_EQ(events[static_cast<std::size_t>(i)]["oneshot"], true);
        EXPECT_NEAR(events[static_cast<std::size_t>(i)]["pitch"].get<double>(), 0.9 + 0.5 * i / 13.0, 1e-6);
    }
    EXPECT_NEAR(events.back()["pitch"].get<double>(), 1.3615, 1e-4);
    // Thirteen frames are about 0.22 s, while the half-second clip lasts 0.5 / 0.9 = 0.56 s at the
    // lowest pitch, so the first sound is still going when the last one starts.
    for (AudioSource* source : sources) EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(audio->output().voiceCount(), 13u);

    // Each source is removed a second later, as the game does; its sound goes with it.
    for (AudioSource* source : sources) canvas->removeComponent(source);
    engine.runFrame(kDt);
    EXPECT_EQ(audio->output().voiceCount(), 0u);
}

TEST_P(AudioSourceTest, ASecondPlayOnTheSharedSourceCutsTheFirst) {
    auto click = AudioClip::fromWav(tone(4000), "Sounds/click");
    shared->clip = pop;
    shared->play();
    engine.runFrame(kDt);
    // Play() on a source that is already sounding replaces its voice, so the count stays at 1,
    // unlike playOneShot, which adds one.
    shared->clip = click;
    shared->pitch = 1.2f;
    shared->play();
    EXPECT_TRUE(shared->isPlaying());
    EXPECT_EQ(audio->output().voiceCount(), 1u);

    auto events = sounds();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["clip"], "Sounds/pop");
    EXPECT_EQ(events[0]["pitch"], 1.0);
    EXPECT_EQ(events[1]["clip"], "Sounds/click");
    // Equality with 1.2 holds because the trace gives the float in short decimal form; 1.2f
    // widened to double would be about 1.2000000477.
    EXPECT_EQ(events[1]["pitch"], 1.2);
    EXPECT_EQ(events[1]["oneshot"], false);

    // One-shots overlap the source's own sound, and stop() ends both.
    shared->playOneShot(pop);
    EXPECT_EQ(audio->output().voiceCount(), 2u);
    shared->stop();
    EXPECT_FALSE(shared->isPlaying());
    EXPECT_EQ(audio->output().voiceCount(), 0u);
}

TEST_P(AudioSourceTest, MuteSilencesButStillTraces) {
    // Muting changes what is heard, not what happens: the source still plays and the event is
    // still written.
    audio->setMuted(true);
    shared->clip = pop;
    shared->play();
    EXPECT_TRUE(audio->muted());
    EXPECT_TRUE(shared->isPlaying());
    EXPECT_EQ(sounds().size(), 1u);
    audio->setMuted(false);
    EXPECT_FALSE(audio->muted());
}

TEST_P(AudioSourceTest, DisablingOrDestroyingASourceEndsItsSound) {
    auto* looped = canvas->addComponent<AudioSource>();
    looped->clip = pop;
    looped->loop = true;
    looped->play();
    shared->clip = pop;
    shared->play();
    EXPECT_EQ(audio->output().voiceCount(), 2u);

    // Disabling ends the sound at once, with no frame in between. Destroying the canvas is
    // followed by a frame before the voices are counted, and takes both sources with it, so
    // neither pointer may be used afterwards.
    looped->setEnabled(false);
    EXPECT_FALSE(looped->isPlaying());
    engine.activeScene()->destroy(canvas);
    engine.runFrame(kDt);
    EXPECT_EQ(audio->output().voiceCount(), 0u);
}

TEST_P(AudioSourceTest, PlayOnAwakeStartsWhenEnabledAndNothingWithoutAClip) {
    auto* silent = canvas->addComponent<AudioSource>();
    // Without a clip both calls do nothing and leave no event in the trace.
    silent->play();
    silent->playOneShot(nullptr);
    EXPECT_TRUE(sounds().empty());

    SceneObject* jingle = engine.activeScene()->createObject("Jingle");
    auto* source = jingle->addComponent<AudioSource>();
    source->clip = pop;
    source->playOnAwake = true;
    // The clip and playOnAwake are set before finishBuilding, since that is the call that starts
    // the sound; no frame is needed.
    engine.activeScene()->finishBuilding(*jingle);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(sounds().size(), 1u);
}

// The suffix names the device in each test's name. GoogleTest accepts only letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(Devices, AudioSourceTest, ::testing::Values(Device::Null, Device::None),
                         [](const auto& param) { return param.param == Device::Null ? "NullDriver" : "NoDevice"; });

// Without a device the length of a sound is its clip's length over its pitch, in application time.
TEST(SilentAudioTest, SoundsEndAfterTheirLengthOverPitch) {
    Engine engine;
    auto& audio = engine.addSystem(std::make_unique<AudioSystem>(engine, AudioOptions{true, {}}));
    AudioSource* source = nullptr;
    engine.setSceneBuilder([&](Scene& s) { source = s.spawn("Box")->addComponent<AudioSource>(); });
    engine.loadSceneNow("Level");
    source->clip = AudioClip::fromWav(tone(8000), "Sounds/long");  // one second
    source->pitch = 2.0f;
    engine.runFrame(kDt);
    source->play();
    // One second at pitch 2 lasts 0.5 s, or 30 frames. The checks fall at 25 and 35 frames, clear
    // of the exact end, so rounding in the summed frame times cannot change the outcome.
    for (int i = 0; i < 25; ++i) engine.runFrame(kDt);
    EXPECT_TRUE(source->isPlaying());
    for (int i = 0; i < 10; ++i) engine.runFrame(kDt);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio.output().voiceCount(), 0u);
}

TEST(SilentAudioTest, AnUnknownDeviceFallsBackToSilenceWithOneLine) {
    Engine engine;
    std::vector<std::string> lines;
    engine.log().addSink([&](std::string_view line) { lines.emplace_back(line); });
    // A device name that cannot be opened does not throw. The system falls back to silence and
    // logs the reason once, before any frame runs.
    auto& audio = engine.addSystem(std::make_unique<AudioSystem>(engine, AudioOptions{false, "no such device"}));
    EXPECT_FALSE(audio.audible());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "audio: no audio device (alcOpenDevice failed for \"no such device\"); sound is off");
}

TEST(SilentAudioTest, WithoutAnAudioSystemPlaysAreOnlyTraced) {
    ScratchDir dir;
    Engine engine;
    ASSERT_TRUE(engine.trace().open((dir.path() / "t.jsonl").string()));
    AudioSource* source = nullptr;
    engine.setSceneBuilder([&](Scene& s) { source = s.spawn("Box")->addComponent<AudioSource>(); });
    engine.loadSceneNow("Level");
    source->clip = AudioClip::fromWav(tone(800), "Sounds/pop");
    source->play();
    // With no system there is no voice to keep time, so the source is not playing right after
    // play(), although the event has been traced.
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(traceEvents(dir.path() / "t.jsonl", "sound").size(), 1u);
}

}  // namespace
}  // namespace eng
