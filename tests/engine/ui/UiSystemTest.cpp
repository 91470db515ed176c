/*
 * Drives the UI system through whole engine frames and checks what reaches button listeners, the
 * pointer as the game sees it, and the overlay's quads. Most tests queue a press or release, run a
 * frame so the system handles it, then compare the recorded click names, the selected control or
 * the pointer's state. Others call the system directly for scripted clicks or a fresh layout,
 * neither of which waits for a frame. The last test leaves the fixture aside and paints the
 * overlay that belongs to a renderer.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/input/Pointer.h"
#include "engine/render/Overlay.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

namespace eng {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// A 720x1280 screen: canvas units are pixels, and the canvas centre is (360, 640).
class UiSystemTest : public ::testing::Test {
protected:
    // The fixture adds no Renderer: the system fills a plain Overlay that the tests can read back,
    // so nothing here needs OpenGL. The overlay is handed over in the body because it is declared
    // after `system` and does not exist yet while the initialisers run.
    UiSystemTest()
        : pointer(ui.engine.addSystem(std::make_unique<Pointer>())),
          system(ui.engine.addSystem(std::make_unique<UiSystem>(testing::bundledFont()))) {
        system.setOverlay(&overlay);
    }

    // A 200x100 button centred at `position`, counting its clicks.
    Button* button(const std::string& name, glm::vec2 position = {0, 0}, SceneObject* parent = nullptr) {
        SceneObject* o = ui.element(name, {200, 100}, position, parent);
        o->addComponent<UiImage>();
        auto* b = o->addComponent<Button>();
        // `name` is captured by copy because the parameter often refers to a temporary made from a
        // literal, gone long before the listener runs.
        b->onClick.add([this, name] { clicks.push_back(name); });
        return b;
    }
    void frame() { ui.engine.runFrame(kDt); }
    // Press and release both arrive before the single frame, so the system meets them together.
    // `at` is in screen pixels with y down, while button() takes canvas units with y up: a button
    // at {0, 300} is tapped at (360, 340).
    void tap(glm::vec2 at) {
        pointer.press(at);
        pointer.release(at);
        frame();
    }

    // Must stay the first member: `pointer` and `system` are references to objects that are added
    // to its engine during construction, and members initialise in declaration order.
    testing::UiScene ui;
    Pointer& pointer;
    UiSystem& system;
    Overlay overlay;
    std::vector<std::string> clicks;
};

TEST_F(UiSystemTest, ScriptedClickRunsListenersOnceOnlyOnAUsableButton) {
    struct Case {
        const char* label;
        std::function<void(Button&)> prepare;
        bool clicked;
    };
    // "hidden" deactivates the button's own object, "parent hidden" only the panel above it, and
    // "button disabled" only the component on an object that stays active. Each must refuse the
    // click by itself.
    const Case cases[] = {
        {"interactable", [](Button&) {}, true},
        {"not interactable", [](Button& b) { b.interactable = false; }, false},
        {"hidden", [](Button& b) { b.object().setActive(false); }, false},
        {"parent hidden", [](Button& b) { b.object().transform().parent()->object().setActive(false); }, false},
        {"button disabled", [](Button& b) { b.setEnabled(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        clicks.clear();
        // Next gets a panel of its own so that "parent hidden" can hide its parent without hiding
        // Before, which hangs directly from the canvas.
        SceneObject* panel = ui.element(std::string("Panel ") + c.label, {720, 1280});
        Button* b = button("Next", {0, 0}, panel);
        Button* before = button("Before");
        // Gives the selection a known value first. A refused click must leave it on Before, not
        // clear it, and that shows only if something was selected.
        system.click(ui.scene(), "Before");
        c.prepare(*b);
        clicks.clear();

        EXPECT_EQ(system.click(ui.scene(), "Next"), c.clicked);
        EXPECT_EQ(clicks, c.clicked ? std::vector<std::string>{"Next"} : std::vector<std::string>{});
        EXPECT_EQ(system.selected(), c.clicked ? &b->object() : &before->object());
        // Each case reuses the names Next and Before, and click() searches by name, so this case's
        // objects have to go before the next case starts.
        ui.scene().destroy(panel);
        ui.scene().destroy(&before->object());
        frame();
    }
    EXPECT_FALSE(system.click(ui.scene(), "Nobody"));
}

TEST_F(UiSystemTest, ScriptedClickSkipsHiddenNamesakesAndPlainObjects) {
    SceneObject* plain = ui.element("Shop", {10, 10});
    (void)plain;
    Button* hidden = button("Shop");
    hidden->object().setActive(false);
    Button* shown = button("Shop");
    EXPECT_TRUE(system.click(ui.scene(), "Shop"));
    EXPECT_EQ(clicks.size(), 1u);
    // Both buttons record the same name, so `clicks` cannot tell which one ran; the selection can.
    EXPECT_EQ(system.selected(), &shown->object());
}

TEST_F(UiSystemTest, SelectedControlIsSetBeforeTheListenersRun) {
    Button* b = button("NailObject3");
    std::string seen;
    // Reads the selection from inside the click; checking after click() returned would not show
    // which came first.
    b->onClick.add([&] { seen = system.selected() ? system.selected()->name() : "none"; });
    system.click(ui.scene(), "NailObject3");
    EXPECT_EQ(seen, "NailObject3");
}

TEST_F(UiSystemTest, APressReleasedOverTheButtonClicksItAndIsKeptFromTheGame) {
    Button* b = button("Next");
    frame();
    pointer.press({360, 640});
    frame();
    EXPECT_TRUE(b->pressed());
    EXPECT_FALSE(pointer.down()) << "the game must not see a press the UI took";
    EXPECT_TRUE(clicks.empty()) << "a click happens on release";
    EXPECT_EQ(system.selected(), &b->object());

    // The button covers x 260 to 460 and y 590 to 690, so this point is 40 right and 20 down of
    // the press but still inside. A click needs both ends over the button, not the same spot.
    pointer.release({400, 660});
    frame();
    EXPECT_EQ(clicks, std::vector<std::string>{"Next"});
    EXPECT_FALSE(b->pressed());
    EXPECT_FALSE(pointer.up());

    tap({360, 640});
    EXPECT_EQ(clicks.size(), 2u) << "a tap within one frame clicks too";
}

TEST_F(UiSystemTest, NoClickWhenThePressOrTheReleaseIsOutsideTheButton) {
    button("Next");
    frame();
    pointer.press({360, 640});
    frame();
    // Below the button, whose lower edge is at y 690. The second half swaps the two points, and
    // the one check at the end covers both attempts.
    pointer.release({360, 900});
    frame();
    pointer.press({360, 900});
    frame();
    EXPECT_TRUE(pointer.down()) << "a press on nothing goes to the game";
    pointer.release({360, 640});
    frame();
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UiSystemTest, TheTopmostElementTakesThePress) {
    button("Under");
    button("Over");  // drawn later, on top
    tap({360, 640});
    EXPECT_EQ(clicks, std::vector<std::string>{"Over"});

    // A raycast-target image drawn above blocks; one that is not a target lets the press through.
    SceneObject* cover = ui.element("Cover", {720, 1280});
    auto* image = cover->addComponent<UiImage>();
    clicks.clear();
    tap({360, 640});
    EXPECT_TRUE(clicks.empty());
    image->raycastTarget = false;
    tap({360, 640});
    EXPECT_EQ(clicks, std::vector<std::string>{"Over"});

    // A label inside a button passes its press to the button.
    clicks.clear();
    // Top is created after Cover and so lies above it. The label is as large as Top and drawn over
    // it, so the press meets the label first and has to find the button on its parent.
    SceneObject* label = ui.element("Label", {200, 100}, {0, 0}, &button("Top")->object());
    label->addComponent<Text>()->raycastTarget = true;
    tap({360, 640});
    EXPECT_EQ(clicks, std::vector<std::string>{"Top"});
}

TEST_F(UiSystemTest, NonInteractableButtonsIgnorePressesAndSomeButtonsShareThem) {
    Button* b = button("Start");
    b->interactable = false;
    frame();
    pointer.press({360, 640});
    frame();
    EXPECT_TRUE(pointer.down());
    EXPECT_FALSE(b->pressed());
    pointer.release({360, 640});
    frame();
    EXPECT_TRUE(clicks.empty());

    // Two separate reasons for the game to see a press: above, the button refused it; from here
    // the button takes it, and still clicks, but leaves it visible to the game.
    b->interactable = true;
    b->consumesPress = false;
    pointer.press({360, 640});
    frame();
    EXPECT_TRUE(pointer.down()) << "the start tap may also begin a drag";
    pointer.release({360, 640});
    frame();
    EXPECT_EQ(clicks, std::vector<std::string>{"Start"});
}

// A small toggle with a 48 dp touch area over a full-screen start button: presses a little off
// the toggle still reach it, at the reference size and on a 1.5x screen; scaled to nothing
// (a closed panel) it takes none.
TEST_F(UiSystemTest, ATouchAreaWidensASmallButtonOverWhatLiesUnderIt) {
    struct Case {
        const char* label;
        glm::vec2 screen;
        float toggleScale;
        glm::vec2 offset;  // from the screen's centre, in pixels
        const char* taker;
    };
    // At 720x1280 the 48 dp come to 96 pixels, so the area reaches 48 from the centre while the
    // drawn square reaches 30: 45 is in, 52 is out. At 1.5x it reaches 72, so 70 is in and 76 is
    // out. The offset {45, -45} is about 64 from the centre, which a round area of radius 48 would
    // miss, so the area is a rectangle.
    const Case cases[] = {
        {"on the toggle", {720, 1280}, 1, {0, 0}, "Toggle"},
        {"off its drawn edge, in its area", {720, 1280}, 1, {45, -45}, "Toggle"},
        {"past its area", {720, 1280}, 1, {52, 0}, "Start"},
        {"1.5x screen, 48 dp = 144 px", {1080, 1920}, 1, {70, 0}, "Toggle"},
        {"1.5x screen, past its area", {1080, 1920}, 1, {76, 0}, "Start"},
        {"scaled to nothing", {720, 1280}, 0, {0, 0}, "Start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The overlay's size is the screen the system lays out for, so it is set before the frame
        // that places this case's elements.
        overlay.setSize(c.screen);
        clicks.clear();
        SceneObject* start = ui.element("StartArea", {720, 1280});
        start->addComponent<UiImage>();
        auto* startButton = start->addComponent<Button>();
        startButton->consumesPress = false;
        startButton->onClick.add([this] { clicks.push_back("Start"); });
        SceneObject* toggle = ui.element("Toggle", {60, 60});
        toggle->addComponent<UiImage>();
        auto* b = toggle->addComponent<Button>();
        b->minTouchDp = 48;
        b->onClick.add([this] { clicks.push_back("Toggle"); });
        toggle->transform().setLocalScale(glm::vec3(c.toggleScale, c.toggleScale, 1));
        frame();

        tap(c.screen * 0.5f + c.offset);
        EXPECT_EQ(clicks, std::vector<std::string>{c.taker});
        ui.scene().destroy(start);
        ui.scene().destroy(toggle);
        frame();
    }
}

// Press listeners run in the frame of the press, before any release; a scripted click runs only
// the click listeners.
TEST_F(UiSystemTest, PressListenersRunAtThePress) {
    Button* b = button("Start");
    b->consumesPress = false;
    int presses = 0;
    b->onPress.add([&] { ++presses; });
    frame();
    pointer.press({360, 640});
    frame();
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(pointer.down()) << "the press still reaches the game";
    pointer.release({360, 640});
    frame();
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(clicks, std::vector<std::string>{"Start"});
    system.click(ui.scene(), "Start");
    EXPECT_EQ(presses, 1);
}

TEST_F(UiSystemTest, AButtonHiddenWhileHeldDoesNotClick) {
    Button* b = button("Next");
    frame();
    pointer.press({360, 640});
    frame();
    // The press was taken in an earlier frame, so the button is held when it disappears. The
    // release lands where it was, yet must neither click nor leave it marked as pressed.
    b->object().setActive(false);
    pointer.release({360, 640});
    frame();
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(b->pressed());
}

TEST_F(UiSystemTest, LateFrameFillsTheOverlayWithLabelsInsideTheirRectangles) {
    SceneObject* label = ui.element("GemText", {300, 80}, {0, 500});
    label->addComponent<Text>()->setText("1250");
    overlay.setSize({1080, 1920});
    frame();
    const RectLayout& layout = *label->getComponent<RectLayout>();
    EXPECT_FLOAT_EQ(layout.rect().size().x, 450.0f);  // scaled to fit the larger screen
    // One quad for each character of "1250"; the label has no image to add another.
    ASSERT_EQ(overlay.quads().size(), 4u);
    for (const OverlayQuad& q : overlay.quads())
        EXPECT_TRUE(layout.rect().contains(ScreenRect{q.min, q.max}));

    label->setActive(false);
    frame();
    EXPECT_TRUE(overlay.quads().empty());
}


TEST_F(UiSystemTest, APressFindsAButtonWhereItWasMovedSinceTheLastFrame) {
    Button* b = button("Next");
    frame();
    // The tap below runs only one frame, so that frame has to lay out again before it looks for
    // what lies under the press. The first tap, at the old centre, fails if stale rectangles are
    // used.
    b->transform().setLocalPosition({0, 300, 0});  // now centred at (360, 340)
    tap({360, 640});
    EXPECT_TRUE(clicks.empty());
    tap({360, 340});
    EXPECT_EQ(clicks, std::vector<std::string>{"Next"});
}

TEST_F(UiSystemTest, RectanglesAreFreshAfterEachFrameWithNothingDrawn) {
    system.setOverlay(nullptr);  // headless: no frame is painted
    Button* b = button("Gem");
    frame();
    // rect() returns the result stored by the last layout pass, so this one reference shows the
    // old centre until frame() runs again.
    const RectLayout& layout = *b->object().getComponent<RectLayout>();
    EXPECT_EQ(layout.rect().center(), glm::vec2(360, 640));
    b->transform().setLocalPosition({0, 300, 0});
    EXPECT_EQ(layout.rect().center(), glm::vec2(360, 640));  // as of the last pass
    frame();
    EXPECT_EQ(layout.rect().center(), glm::vec2(360, 340));
}

// Canvases sign in and out as they come and go; the order must stay creation, then sort order.
TEST_F(UiSystemTest, CanvasesKeepTheirDrawingOrderAsTheyComeAndGo) {
    Scene& scene = ui.scene();
    auto canvas = [&](const std::string& name, SceneObject* parent = nullptr) {
        SceneObject* o = scene.spawn(name, parent);
        return o->addComponent<Canvas>();
    };
    Canvas* second = canvas("Second");
    Canvas* third = canvas("Third");
    Canvas* inner = canvas("Inner", &second->object());  // laid out within Second
    auto order = [&] {
        std::vector<std::string> names;
        // layout() builds from the scene at the moment of the call, so each change below shows
        // without running a frame. Nodes come depth first, which puts Inner straight after Second
        // although Third was created before it.
        for (const UiNode& n : system.layout(scene).nodes())
            if (n.object->getComponent<Canvas>()) names.push_back(n.object->name());
        return names;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(order(), (Names{"Canvas", "Second", "Inner", "Third"}));

    ui.canvas->setActive(false);
    EXPECT_EQ(order(), (Names{"Second", "Inner", "Third"}));
    ui.canvas->setActive(true);
    EXPECT_EQ(order(), (Names{"Canvas", "Second", "Inner", "Third"})) << "back in creation order";

    third->setEnabled(false);
    EXPECT_EQ(order(), (Names{"Canvas", "Second", "Inner"}));
    third->setEnabled(true);
    third->sortOrder = -1;
    EXPECT_EQ(order(), (Names{"Third", "Canvas", "Second", "Inner"}));

    inner->object().transform().setParent(nullptr);
    EXPECT_EQ(order(), (Names{"Third", "Canvas", "Second", "Inner"})) << "a top canvas of its own";
    // Moving Inner to the top left the list as it was, since Inner was created last. Destroying
    // its former parent tells the difference: Inner stays because it is no longer a child of
    // Second.
    scene.destroy(&second->object());
    EXPECT_EQ(order(), (Names{"Third", "Canvas", "Inner"}));
    frame();
    EXPECT_EQ(order(), (Names{"Third", "Canvas", "Inner"}));
}

// The renderer's overlay is painted when a frame is drawn, from the UI as it is then.
TEST(UiPaintTest, TheRenderersOverlayShowsTheUiAsItIsWhenAFrameIsDrawn) {
    testing::UiScene ui;
    // UiSystem is never given an overlay here, so the quads counted below show that it paints into
    // the renderer's own.
    Overlay& overlay = ui.engine.addSystem(std::make_unique<Renderer>()).overlay();
    ui.engine.addSystem(std::make_unique<UiSystem>(testing::bundledFont()));
    ui.element("Kept", {100, 100})->addComponent<UiImage>();
    SceneObject* gone = ui.element("Gone", {100, 100});
    gone->addComponent<UiImage>();
    ui.engine.runFrame(kDt);
    overlay.paint();
    EXPECT_EQ(overlay.quads().size(), 2u);

    // A delayed destroy comes due at the end of the frame, after the UI's own pass.
    ui.scene().destroy(gone, kDt / 2);
    // The delay is half a frame, so it runs out within this one. The frame's layout still held
    // Gone; a count of one quad means paint() went back to the scene instead of reusing that pass.
    ui.engine.runFrame(kDt);
    overlay.paint();
    EXPECT_EQ(overlay.quads().size(), 1u);
}

}  // namespace
}  // namespace eng
