// What a window presents is the headless screenshot of the same frame. A level at rest runs in a
// real window that is resized from phone to tablet to landscape sizes and back; at the end of each
// size the window's own framebuffer is read back (the windowed --screenshot), and under Xvfb the X
// server's copy of the window is captured with imagemagick's import too. The HUD's regions in
// each must match a headless run at that picture size.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/Image.h"
#include "engine/render/ImageIo.h"
#include "engine/ui/RectLayout.h"
#include "game/levelflow/FlowFixture.h"
#include "support/XvfbDisplay.h"

namespace {

namespace fs = std::filesystem;
using flowtest::FlowRun;

struct Stage {
    glm::ivec2 window;
    glm::ivec2 picture;  // the render size the window shows
    glm::ivec2 offset;   // where the picture sits in the window
};

// Each size is held a few frames: the resize lands, the HUD lays out, the frame is read.
const Stage kStages[] = {
    {{720, 1280}, {720, 1280}, {0, 0}},     // the default window, 9:16
    {{1080, 2340}, {1080, 2340}, {0, 0}},   // 19.5:9
    {{1170, 2532}, {1170, 2532}, {0, 0}},
    {{720, 1280}, {720, 1280}, {0, 0}},     // back to 9:16 after a resize
    {{1536, 2048}, {1536, 2048}, {0, 0}},   // 3:4 tablet
    {{1280, 720}, {540, 720}, {370, 0}},    // landscape: boxed at 3:4
    {{1080, 2340}, {1080, 2340}, {0, 0}},
};
constexpr long long kFramesPerStage = 4;
constexpr long long kStageCount = static_cast<long long>(std::size(kStages));

long long shotFrame(long long stage) { return stage * kFramesPerStage + kFramesPerStage - 1; }

// The HUD of a level at rest: settings gear, restart, level label and markers, gem counter, shop.
const char* const kHudRegions[] = {"settingsButton", "restartButton", "uiLevelTracker", "GemBar", "shopButton"};

struct Reference {
    std::map<long long, eng::Image> shots;  // by frame
    std::map<std::string, eng::ScreenRect> regions;
};

std::string sizeName(glm::ivec2 s) { return std::to_string(s.x) + "x" + std::to_string(s.y); }

// The level at rest, run up to `frames`. The consent question is answered already: a window would
// show its banner over the HUD's bottom strip, a headless run never does.
std::unique_ptr<FlowRun> level(long long frames) {
    auto run = std::make_unique<FlowRun>("HLevel1", frames, FlowRun::Content::GameOnly);
    run->saved("BrimvaleAnalyticsConsent", 1);
    return run;
}

// A headless run at one picture size with screenshots at `frames`, and where the HUD's regions are.
Reference headlessReference(const fs::path& dir, glm::ivec2 size, const std::vector<long long>& frames) {
    auto levelRun = level(frames.back() + 1);
    FlowRun& run = *levelRun;
    run.options.width = size.x;
    run.options.height = size.y;
    for (long long frame : frames)
        run.options.screenshots.push_back({frame, dir / ("h" + sizeName(size) + "-" + std::to_string(frame) + ".png")});
    run.run();
    Reference ref;
    for (const auto& shot : run.options.screenshots)
        if (fs::exists(shot.file)) ref.shots[shot.frame] = eng::loadImageFile(shot.file);
    for (const char* region : kHudRegions)
        if (eng::SceneObject* o = run.engine().activeScene()->find(region))
            if (auto* layout = o->getComponent<eng::RectLayout>()) ref.regions[region] = layout->rect();
    return ref;
}

// One headless run per picture size of the stages, screenshots at the frames it is shown in the window.
std::map<std::string, Reference> headlessReferences(const fs::path& dir) {
    std::map<std::string, std::pair<glm::ivec2, std::vector<long long>>> sizes;
    for (long long i = 0; i < kStageCount; ++i) {
        auto& [size, frames] = sizes[sizeName(kStages[i].picture)];
        size = kStages[i].picture;
        frames.push_back(shotFrame(i));
    }
    std::map<std::string, Reference> refs;
    for (const auto& [name, wanted] : sizes) refs[name] = headlessReference(dir, wanted.first, wanted.second);
    return refs;
}

// The share of a region's pixels that differ visibly; `offset` places the reference in `seen`.
double differingShare(const eng::Image& seen, glm::ivec2 offset, const eng::Image& reference, const eng::ScreenRect& r) {
    const glm::ivec2 lo = glm::max(glm::ivec2(r.min), glm::ivec2(0));
    const glm::ivec2 hi = glm::min(glm::ivec2(r.max), glm::ivec2(reference.width, reference.height));
    long long differing = 0, all = 0;
    for (int y = lo.y; y < hi.y; ++y)
        for (int x = lo.x; x < hi.x; ++x) {
            ++all;
            const int sx = x + offset.x, sy = y + offset.y;
            if (sx >= seen.width || sy >= seen.height) {
                ++differing;
                continue;
            }
            const std::uint8_t* a = seen.at(sx, sy);
            const std::uint8_t* b = reference.at(x, y);
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(a[c]) - int(b[c])) > 24) {
                    ++differing;
                    break;
                }
        }
    return all ? static_cast<double>(differing) / static_cast<double>(all) : 1.0;
}

void expectHudMatches(const std::string& what, const eng::Image& seen, glm::ivec2 offset, const Reference& ref,
                      long long frame) {
    SCOPED_TRACE(what);
    auto shot = ref.shots.find(frame);
    ASSERT_NE(shot, ref.shots.end()) << "no headless screenshot at frame " << frame;
    ASSERT_EQ(ref.regions.size(), std::size(kHudRegions)) << "a HUD region was not found in the scene";
    for (const auto& [name, rect] : ref.regions) {
        EXPECT_LT(differingShare(seen, offset, shot->second, rect), 0.02) << name;
    }
}

int run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

// The first line a command prints.
std::string firstLine(const std::string& command) {
    std::string line;
    if (FILE* out = popen(command.c_str(), "r")) {
        for (int c; (c = std::fgetc(out)) != EOF && c != '\n';) line += static_cast<char>(c);
        pclose(out);
    }
    return line;
}

// Windows go to this SDL video driver (and X display) until it goes out of scope; the headless
// references draw through the offscreen driver, so they come before it.
class VideoDriver {
public:
    explicit VideoDriver(const std::string& driver, const std::string& display = "")
        : driver_("SDL_VIDEODRIVER", driver), display_("DISPLAY", display) {}

private:
    // An environment variable set (unless `value` is empty) while it lives, then as it was.
    class Setting {
    public:
        Setting(const char* name, const std::string& value) : name_(name) {
            if (const char* was = std::getenv(name)) before_ = was;
            if (!value.empty()) setenv(name, value.c_str(), 1);
        }
        ~Setting() {
            if (before_) setenv(name_, before_->c_str(), 1);
            else unsetenv(name_);
        }
        Setting(const Setting&) = delete;
        Setting& operator=(const Setting&) = delete;

    private:
        const char* name_;
        std::optional<std::string> before_;
    };
    Setting driver_, display_;
};

bool xToolsInstalled() { return run("command -v import && command -v xdotool") == 0; }

enum class Display { Offscreen, Xvfb };

class WindowScreenshotTest : public ::testing::TestWithParam<Display> {
protected:
    testsupport::ScratchDir dir_;
};

TEST_P(WindowScreenshotTest, TheHudPresentedInAWindowIsTheHeadlessOneAtEverySize) {
    const Display display = GetParam();
    std::optional<testsupport::XvfbDisplay> xvfb;
    if (display == Display::Xvfb) {
        if (!xToolsInstalled()) GTEST_SKIP() << "imagemagick or xdotool missing";
        xvfb.emplace("1600x2600x24");
        if (xvfb->name().empty()) GTEST_SKIP() << "Xvfb missing or not starting";
    }
    const auto refs = headlessReferences(dir_.path());
    const auto& first = refs.at(sizeName(kStages[0].picture));
    if (first.shots.empty()) GTEST_SKIP() << "no OpenGL here to draw the screenshots";

    std::optional<VideoDriver> driver;
    if (xvfb) driver.emplace("x11", xvfb->name());
    else driver.emplace("offscreen");
    auto windowRun = level(kStageCount * kFramesPerStage + 1);  // and the capture after the last stage
    FlowRun& window = *windowRun;
    window.options.headless = false;
    window.options.width = kStages[0].window.x;
    window.options.height = kStages[0].window.y;
    for (long long i = 0; i < kStageCount; ++i)
        window.options.screenshots.push_back({shotFrame(i), dir_.path() / ("w" + std::to_string(i) + ".png")});
    std::vector<fs::path> captures;
    std::string id;  // the X window's
    window.everyFrame([&](eng::Engine&, long long frame) {
        if (xvfb && frame == 1) {
            // At the screen's corner, where every size fits on it: import sees only what is on screen.
            id = firstLine("xdotool search --name '^Cubetrail$'");
            ASSERT_FALSE(id.empty()) << "the window is not on " << xvfb->name();
            EXPECT_EQ(run("xdotool windowmove " + id + " 0 0"), 0);
        }
        if (frame == 0 || frame % kFramesPerStage != 0) return;
        const long long next = frame / kFramesPerStage;
        if (!xvfb) {
            // The window the game draws in holds the GL context; resized as the program would.
            SDL_Window* shown = SDL_GL_GetCurrentWindow();
            ASSERT_TRUE(shown);
            if (next < kStageCount) SDL_SetWindowSize(shown, kStages[next].window.x, kStages[next].window.y);
            return;
        }
        // The last stage's frame is on the X server now; then the window is resized from outside,
        // as a user or a window manager would.
        const fs::path capture = dir_.path() / ("x" + std::to_string(next - 1) + ".png");
        EXPECT_EQ(run("import -display " + xvfb->name() + " -window " + id + " " + capture.string()), 0);
        captures.push_back(capture);
        if (next < kStageCount) {
            EXPECT_EQ(run("xdotool windowsize " + id + " " + std::to_string(kStages[next].window.x) + " " +
                          std::to_string(kStages[next].window.y)), 0);
        }
    });
    window.run();
    driver.reset();
    ASSERT_EQ(window.exitCode, 0);

    for (long long i = 0; i < kStageCount; ++i) {
        const Stage& stage = kStages[i];
        const std::string name = sizeName(stage.window);
        const Reference& ref = refs.at(sizeName(stage.picture));
        const fs::path presented = window.options.screenshots[static_cast<std::size_t>(i)].file;
        ASSERT_TRUE(fs::exists(presented)) << "window screenshot at " << name;
        const eng::Image read = eng::loadImageFile(presented);
        EXPECT_EQ(glm::ivec2(read.width, read.height), stage.picture) << name;
        expectHudMatches("window framebuffer at " + name, read, glm::ivec2(0), ref, shotFrame(i));
        if (!xvfb) continue;
        ASSERT_LT(static_cast<std::size_t>(i), captures.size());
        const eng::Image captured = eng::loadImageFile(captures[static_cast<std::size_t>(i)]);
        EXPECT_EQ(glm::ivec2(captured.width, captured.height), stage.window) << name;
        expectHudMatches("X capture at " + name, captured, stage.offset, ref, shotFrame(i));
    }
}

// --fullscreen on a bare X server, with no window manager to ask: the window takes the whole
// screen, and shows the headless picture of the screen's size.
TEST(WindowScreenshot, FullScreenWithNoWindowManagerShowsTheHeadlessPictureOfTheScreen) {
    if (!xToolsInstalled()) GTEST_SKIP() << "imagemagick or xdotool missing";
    testsupport::XvfbDisplay xvfb("800x1400x24");
    if (xvfb.name().empty()) GTEST_SKIP() << "Xvfb missing or not starting";
    testsupport::ScratchDir dir;
    const glm::ivec2 screen{800, 1400};
    constexpr long long kShot = 3;
    const Reference ref = headlessReference(dir.path(), screen, {kShot});
    if (ref.shots.empty()) GTEST_SKIP() << "no OpenGL here to draw the screenshots";

    VideoDriver x11("x11", xvfb.name());
    auto windowRun = level(kShot + 2);
    FlowRun& window = *windowRun;
    window.options.headless = false;
    window.options.fullscreen = true;
    window.options.screenshots.push_back({kShot, dir.path() / "window.png"});
    const fs::path capture = dir.path() / "screen.png";
    window.everyFrame([&](eng::Engine&, long long frame) {
        if (frame == kShot + 1) {
            EXPECT_EQ(run("import -display " + xvfb.name() + " -window root " + capture.string()), 0);
        }
    });
    window.run();
    ASSERT_EQ(window.exitCode, 0);

    const eng::Image read = eng::loadImageFile(window.options.screenshots[0].file);
    EXPECT_EQ(glm::ivec2(read.width, read.height), screen);
    expectHudMatches("window framebuffer", read, glm::ivec2(0), ref, kShot);
    ASSERT_TRUE(fs::exists(capture));
    expectHudMatches("the screen", eng::loadImageFile(capture), glm::ivec2(0), ref, kShot);
}

INSTANTIATE_TEST_SUITE_P(Displays, WindowScreenshotTest, ::testing::Values(Display::Offscreen, Display::Xvfb),
                         [](const auto& param) { return param.param == Display::Xvfb ? "Xvfb" : "Offscreen"; });

}  // namespace
