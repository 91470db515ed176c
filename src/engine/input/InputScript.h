// InputScript: scripted input, one event a line: `FRAME VERB ARGS`, frames counted from 0.
//
//   12 down X Y     12 move X Y     12 up X Y     12 tap X Y   (pixels, origin top left)
//   40 click NAME   (the rest of the line is the name)
//   50 key NAME     (a key press: escape, back)
//   99 quit
//   # a comment, to the end of the line
//
// A bad line throws InputScriptError naming the source and the line number.
#pragma once

#include <istream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/Keyboard.h"

namespace eng {

class Pointer;

class InputScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class InputScript {
public:
    struct Event {
        enum class Kind { Down, Move, Up, Tap, Click, Key, Quit };
        Kind kind = Kind::Down;
        glm::vec2 position{0.0f};
        std::string name;  // for Click
        eng::Key key = eng::Key::Escape;  // for Key
        int line = 0;
    };

    static InputScript parse(std::istream& in, const std::string& sourceName);
    static InputScript load(const std::string& path);

    // The events of one frame, in file order; empty for frames with none.
    const std::vector<Event>& eventsAt(long long frame) const;
    long long lastFrame() const { return frames_.empty() ? -1 : frames_.rbegin()->first; }
    std::size_t size() const;

    // Feeds the frame's pointer events into the pointer and its key presses into the keyboard;
    // returns the other events (clicks, quit) for the caller to act on.
    std::vector<Event> feed(long long frame, Pointer& pointer, Keyboard* keyboard = nullptr) const;

private:
    std::map<long long, std::vector<Event>> frames_;
};

}  // namespace eng
