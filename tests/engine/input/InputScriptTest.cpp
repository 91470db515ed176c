// Reading input scripts: every verb, comments, and the errors a bad line gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "engine/input/InputScript.h"
#include "engine/core/Engine.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Pointer.h"

namespace eng {
namespace {

using Kind = InputScript::Event::Kind;

// The name passed along stands in for a file name and comes back at the front of error messages.
InputScript parse(const std::string& text) {
    std::istringstream in(text);
    return InputScript::parse(in, "run.input");
}

TEST(InputScriptTest, ReadsEveryVerbByFrame) {
    auto script = parse(R"(# warm-up
0 down 10 20
0 move 11.5 21   # trailing comment
3 up 12 22

5 tap 100 200
7 click Play Button
8 key escape
8 key back
9 quit
)");
    // The comment line and the blank line add no events, which leaves eight: two each on frames 0
    // and 8 and one each on frames 3, 5, 7 and 9.
    ASSERT_EQ(script.size(), 8u);
    ASSERT_EQ(script.eventsAt(0).size(), 2u);
    EXPECT_EQ(script.eventsAt(0)[0].kind, Kind::Down);
    EXPECT_EQ(script.eventsAt(0)[1].position, glm::vec2(11.5f, 21.0f));
    EXPECT_EQ(script.eventsAt(3)[0].kind, Kind::Up);
    EXPECT_EQ(script.eventsAt(5)[0].kind, Kind::Tap);
    // The name of a click runs to the end of the line, spaces included.
    EXPECT_EQ(script.eventsAt(7)[0].name, "Play Button");
    ASSERT_EQ(script.eventsAt(8).size(), 2u);
    EXPECT_EQ(script.eventsAt(8)[0].kind, Kind::Key);
    EXPECT_EQ(script.eventsAt(8)[0].key, Key::Escape);
    EXPECT_EQ(script.eventsAt(8)[1].key, Key::Back);
    EXPECT_EQ(script.eventsAt(9)[0].kind, Kind::Quit);
    // A frame without events gives an empty list and not an error, so a caller can ask for each
    // frame in turn.
    EXPECT_TRUE(script.eventsAt(4).empty());
    EXPECT_EQ(script.lastFrame(), 9);
}

TEST(InputScriptTest, ABadLineNamesTheFileAndLine) {
    // Pairs a bad line with a piece of the message it must give. The rest of the wording is free
    // to change.
    struct Case {
        const char* line;
        const char* mentions;
    } cases[] = {
        {"x down 1 2", "frame number"},   {"-1 down 1 2", "frame number"},
        {"4", "missing the event"},       {"4 down 1", "needs X and Y"},
        {"4 tap 1 2 3", "unexpected '3'"}, {"4 click", "needs the name"},
        {"4 jump 1 2", "unknown event 'jump'"}, {"4 quit now", "unexpected 'now'"},
        {"4 move a b", "needs X and Y"},  {"4 key", "needs the name of a key"},
        {"4 key enter", "unknown key 'enter'"}, {"4 key escape now", "unexpected 'now'"},
    };
    for (const auto& c : cases) {
        try {
            parse(std::string("0 down 1 1\n") + c.line + "\n");
            ADD_FAILURE() << "accepted '" << c.line << "'";
        } catch (const InputScriptError& e) {
            std::string what = e.what();
            // Searching backwards from position 0 can match only at the very start, so this checks
            // the prefix.
            EXPECT_EQ(what.rfind("run.input:2: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.mentions), std::string::npos) << what;
        }
    }
    EXPECT_THROW(InputScript::load("/nonexistent/run.input"), InputScriptError);
    // A folder opens as a stream on Linux and reads as nothing: it must not pass as an empty script.
    EXPECT_THROW(InputScript::load(std::filesystem::temp_directory_path().string()), InputScriptError);
}

// A scripted key reaches the keyboard, and the frame it was fed for sees it pressed once.
TEST(InputScriptTest, KeysAreFedToTheKeyboardForOneFrame) {
    auto script = parse("2 key escape\n2 click Play\n");
    Engine engine;
    Pointer pointer;
    Keyboard keyboard;
    std::vector<bool> escapeSeen;
    for (long long frame = 0; frame < 4; ++frame) {
        auto others = script.feed(frame, pointer, &keyboard);
        EXPECT_EQ(others.size(), frame == 2 ? 1u : 0u) << "the click is left to the caller";
        // The script is fed before the keyboard's frame begins, so the key counts for that same
        // frame. The next beginFrame() has nothing new and ends the press.
        keyboard.beginFrame(engine);
        escapeSeen.push_back(keyboard.pressed(Key::Escape));
        EXPECT_FALSE(keyboard.pressed(Key::Back));
    }
    EXPECT_EQ(escapeSeen, (std::vector<bool>{false, false, true, false}));
}

}  // namespace
}  // namespace eng
