// The app loop: frame counts and the quit path, screenshots headless, scripted and SDL pointer
// input agreeing, and the no-display message.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/input/InputScript.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Pointer.h"
#include "engine/platform/AppLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageIo.h"
#include "engine/render/Renderer.h"

namespace eng {
namespace {

// Records the quit notification and what the pointer showed each frame.
class Recorder : public Component {
public:
    // One entry is added per update, and frames count from 0, so an entry's index in the vector is
    // also its frame number. The scripted comparison below relies on this when it looks at
    // frames[3].
    struct Frame {
        long long frame;
        bool down, up, held;
        glm::vec2 position;
        bool drawn;  // told it would be drawn
    };
    // Both pointers are borrowed from the fixture. update() and onApplicationQuit() dereference
    // them unchecked, so the scene builder has to set them before the first frame runs.
    std::vector<Frame>* frames = nullptr;
    int* quits = nullptr;
    void update() override {
        auto* p = engine().find<Pointer>();
        frames->push_back({engine().time().frameCount, p->down(), p->up(), p->held(), p->position(),
                           engine().drawsThisFrame()});
    }
    void onApplicationQuit() override { ++*quits; }
};

// Gives each test a fresh engine whose scene holds a camera and a Recorder on the same object. The
// recorder writes into the fixture's own members, so the tests can still read the results after
// the loop has quit.
class AppLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The builder has to be set before loadSceneNow, which uses it to fill the scene.
        engine.setSceneBuilder([this](Scene& s) {
            SceneObject* cam = s.createObject("Camera");
            // Magenta has full red and blue and no green, so the screenshot test can expect the
            // corner bytes 255, 0, 255.
            cam->addComponent<Camera>()->clearColor = {1.0f, 0.0f, 1.0f, 1.0f};
            auto* r = cam->addComponent<Recorder>();
            r->frames = &frames;
            r->quits = &quits;
            s.finishBuilding(*cam);
        });
        engine.loadSceneNow("Loop");
    }
    std::filesystem::path tempPng(const std::string& name) {
        // The process id in the directory name keeps test processes running side by side from
        // writing to each other's pictures. Only the directory is created here, so a file's
        // existence still shows that a screenshot was saved.
        auto dir = std::filesystem::temp_directory_path() / ("cubetrail-loop-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        return dir / name;
    }
    Engine engine;
    std::vector<Recorder::Frame> frames;
    int quits = 0;
};

TEST_F(AppLoopTest, HeadlessRunsTheFramesAskedAndQuitsThroughTheNormalPath) {
    AppConfig config;
    config.headless = true;
    config.frames = 5;
    EXPECT_EQ(runApp(engine, config, nullptr, nullptr), 0);
    EXPECT_EQ(frames.size(), 5u);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(engine.hasQuit());
    // No step is configured, yet the headless clock moves 1/60 s per frame: five frames give about
    // 0.0833 s, however long the run really took.
    EXPECT_NEAR(engine.time().time, 5.0 / 60.0, 1e-6);
    EXPECT_EQ(engine.find<Renderer>()->framesRendered(), 0) << "nothing drawn without a screenshot";
}

TEST_F(AppLoopTest, ScriptedQuitAndClicksReachTheGame) {
    // Each script line starts with the frame it acts in. The limit of 100 frames below is far
    // beyond the quit in frame 2, so a run of 3 frames can only have ended through the script.
    std::istringstream in("1 click Play\n2 quit\n");
    auto script = InputScript::parse(in, "quit.input");
    std::vector<std::string> clicks;
    AppConfig config;
    config.headless = true;
    config.frames = 100;
    runApp(engine, config, &script, [&](const std::string& name) { clicks.push_back(name); });
    EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
    EXPECT_EQ(frames.size(), 3u) << "the quit frame runs, then the loop ends";
    EXPECT_EQ(quits, 1);
}

TEST_F(AppLoopTest, HeadlessScreenshotsAreSavedAtTheirFramesAndSize) {
    AppConfig config;
    config.headless = true;
    config.frames = 4;
    config.size = {90, 160};
    auto first = tempPng("first.png"), last = tempPng("last.png"), never = tempPng("never.png");
    // Four frames are numbered 0 to 3, so the second picture falls on the very last frame, and the
    // one asked for at frame 9 is never reached.
    config.screenshots = {{0, first}, {3, last}, {9, never}};
    ASSERT_EQ(runApp(engine, config, nullptr, nullptr), 0);
    for (const auto& path : {first, last}) {
        Image image = loadImageFile(path);
        EXPECT_EQ(image.width, 90);
        EXPECT_EQ(image.height, 160);
        const std::uint8_t* corner = image.at(0, 0);
        EXPECT_EQ(corner[0], 255);
        EXPECT_EQ(corner[1], 0);
        EXPECT_EQ(corner[2], 255);
    }
    EXPECT_FALSE(std::filesystem::exists(never));
    // Only the two frames with a screenshot are rendered; the other two update the game without
    // drawing.
    EXPECT_EQ(engine.find<Renderer>()->framesRendered(), 2);
    // The frames of the screenshots knew, while they ran, that they would be drawn.
    std::vector<bool> drawn;
    for (const auto& f : frames) drawn.push_back(f.drawn);
    EXPECT_EQ(drawn, (std::vector<bool>{true, false, false, true}));
}

// Pointer events pushed through SDL at given frames, in window coordinates.
struct Pushed {
    // Matched against the number passed to beforeFrame, so it counts from 0 like the frame numbers
    // of a script.
    long long frame;
    Uint32 type;
    int x, y;
};

TEST_F(AppLoopTest, SdlPointerEventsGiveTheSameFramesAsTheScript) {
    // The offscreen driver, asked for by name, stands in for a display (the window is never seen).
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The script and the pushed list below describe the same drag step by step, so a change to one
    // needs the same change in the other.
    const char* scriptText = "1 down 100 200\n2 move 110 210\n3 move 120 220\n4 up 130 230\n";
    std::vector<Pushed> pushed = {{1, SDL_MOUSEBUTTONDOWN, 100, 200}, {2, SDL_MOUSEMOTION, 110, 210},
                                  {3, SDL_MOUSEMOTION, 120, 220}, {4, SDL_MOUSEBUTTONUP, 130, 230}};

    AppConfig config;
    // Frames 0 to 5 leave one idle frame before the press in frame 1 and one after the release in
    // frame 4, so a press or release seen a frame early or late would still be recorded.
    config.frames = 6;
    // The same step as the headless run takes by itself, so both runs advance alike.
    config.fixedDt = 1.0f / 60.0f;
    // Runs ahead of the frame it is given, so an event pushed here has to show in that same frame.
    // If it were picked up a frame later, the comparison with the script would fail.
    config.beforeFrame = [&](long long frame) {
        for (const auto& p : pushed) {
            if (p.frame != frame) continue;
            SDL_Event e{};
            e.type = p.type;
            // SDL_Event is a union, so only the member that belongs to the event type is filled
            // in. Motion carries no button, while a press or release has to name the left one.
            if (p.type == SDL_MOUSEMOTION) {
                e.motion.x = p.x;
                e.motion.y = p.y;
            } else {
                e.button.button = SDL_BUTTON_LEFT;
                e.button.x = p.x;
                e.button.y = p.y;
            }
            // SDL copies the event into its queue, so the local variable may go out of scope
            // straight away.
            SDL_PushEvent(&e);
        }
    };
    ASSERT_EQ(runApp(engine, config, nullptr, nullptr), 0);
    // A copy is needed because the second run records into the same vector, which is cleared
    // first.
    auto fromSdl = frames;

    // A second engine starts again at frame 0; the fixture's engine has already quit. Its scene
    // needs no camera picture, only a Recorder pointing at the same vector.
    Engine scripted;
    frames.clear();
    scripted.setSceneBuilder([this](Scene& s) {
        SceneObject* o = s.createObject("Recorder");
        auto* r = o->addComponent<Recorder>();
        r->frames = &frames;
        r->quits = &quits;
        s.finishBuilding(*o);
    });
    scripted.loadSceneNow("Scripted");
    std::istringstream in(scriptText);
    auto script = InputScript::parse(in, "pointer.input");
    AppConfig headless;
    headless.headless = true;
    headless.frames = 6;
    runApp(scripted, headless, &script, nullptr);

    // Stops the test on a mismatch, since the loop below indexes both vectors with one counter.
    ASSERT_EQ(fromSdl.size(), frames.size());
    int downs = 0, ups = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(fromSdl[i].down, frames[i].down) << "frame " << i;
        EXPECT_EQ(fromSdl[i].up, frames[i].up) << "frame " << i;
        EXPECT_EQ(fromSdl[i].held, frames[i].held) << "frame " << i;
        EXPECT_EQ(fromSdl[i].position, frames[i].position) << "frame " << i;
        downs += frames[i].down;
        ups += frames[i].up;
    }
    // Guards against an empty agreement: two runs that both missed the input would match frame by
    // frame, but would count no press and no release.
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    // Pins the actual coordinates: the third step's 120, 220 comes through unscaled and unflipped.
    EXPECT_EQ(frames[3].position, glm::vec2(120, 220));
}

// The frames in which the keyboard showed a press, and which key.
class KeyRecorder : public Component {
public:
    // Borrowed from recordKeys, which sets it while the scene is built.
    std::vector<std::pair<long long, Key>>* presses = nullptr;
    void update() override {
        // A frame with several presses adds one pair for each key, and a frame without any adds
        // nothing, so the list holds presses rather than frames.
        for (Key key : engine().find<Keyboard>()->pressedThisFrame()) presses->push_back({engine().time().frameCount, key});
    }
};

// Runs the loop to its end on the given engine and returns the presses it saw. The builder and the
// component refer to the local list, so the engine must not load or run a scene again after this
// returns.
std::vector<std::pair<long long, Key>> recordKeys(Engine& engine, const AppConfig& config, const InputScript* script) {
    std::vector<std::pair<long long, Key>> presses;
    engine.setSceneBuilder([&presses](Scene& s) {
        SceneObject* o = s.createObject("Keys");
        o->addComponent<KeyRecorder>()->presses = &presses;
        s.finishBuilding(*o);
    });
    engine.loadSceneNow("Keys");
    runApp(engine, config, script, nullptr);
    return presses;
}

// Escape and AC_BACK from SDL arrive as the script's `key escape` and `key back`; a held key's
// repeats and other keys are not presses.
TEST_F(AppLoopTest, SdlBackKeysGiveTheSameFramesAsTheScript) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    struct PushedKey {
        long long frame;
        SDL_Keycode key;
        bool repeat;
    };
    // Frame 2 carries the two cases that must leave no trace: the repeat of a held Escape and a
    // key the game does not use. Only frames 1 and 3 may show up in the result.
    const std::vector<PushedKey> pushed = {{1, SDLK_ESCAPE, false}, {2, SDLK_ESCAPE, true}, {2, SDLK_a, false},
                                        {3, SDLK_AC_BACK, false}};
    AppConfig windowed;
    windowed.frames = 5;
    windowed.fixedDt = 1.0f / 60.0f;
    windowed.beforeFrame = [&](long long frame) {
        for (const auto& p : pushed) {
            if (p.frame != frame) continue;
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = p.key;
            e.key.repeat = p.repeat ? 1 : 0;
            SDL_PushEvent(&e);
        }
    };
    // Each run gets an engine of its own, as a loop ends by quitting its engine and both runs must
    // count from frame 0.
    Engine fromSdl;
    const auto sdlPresses = recordKeys(fromSdl, windowed, nullptr);

    std::istringstream in("1 key escape\n3 key back\n");
    auto script = InputScript::parse(in, "keys.input");
    AppConfig headless;
    headless.headless = true;
    headless.frames = 5;
    Engine scripted;
    const auto scriptPresses = recordKeys(scripted, headless, &script);

    const std::vector<std::pair<long long, Key>> expected = {{1, Key::Escape}, {3, Key::Back}};
    EXPECT_EQ(sdlPresses, expected);
    EXPECT_EQ(scriptPresses, expected);
}

TEST_F(AppLoopTest, AWindowWithNoDisplaySaysSoInOneLineAndFails) {
    // With a display the window could really open, and there would be no failure to check.
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "a display is present";
    const char* before = std::getenv("SDL_VIDEODRIVER");
    // Copied before the variable is removed, because the pointer from getenv may no longer be
    // valid after unsetenv. Later on the pointer is only tested for null.
    std::string saved = before ? before : "";
    // Earlier tests in the same process set the offscreen driver and leave it set; with it the
    // loop would run without a display.
    unsetenv("SDL_VIDEODRIVER");
    AppConfig config;
    config.frames = 1;
    ::testing::internal::CaptureStderr();
    int rc = runApp(engine, config, nullptr, nullptr);
    std::string err = ::testing::internal::GetCapturedStderr();
    // Put back before the checks. If the variable was not set at the start, it stays unset.
    if (before) setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    EXPECT_NE(rc, 0);
    // Position 0 means the output begins with this text, so no other message may come before it.
    EXPECT_EQ(err.find("cubetrail: no display available"), 0u) << err;
    EXPECT_NE(err.find("--headless"), std::string::npos);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    // The failure comes before the first update, so the game never ran.
    EXPECT_TRUE(frames.empty());
}

}  // namespace
}  // namespace eng
