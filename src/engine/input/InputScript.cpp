// InputScript: the reader and the feed into the pointer.
#include "engine/input/InputScript.h"

#include <filesystem>
#include <fstream>
#include <cctype>
#include <sstream>

#include "engine/input/Pointer.h"

namespace eng {

// Turns script text into events grouped by frame number, then hands out one frame's events at a
// time. parse() fills the map, load() wraps it for a path on disk, and eventsAt(), size() and
// feed() only read it, so the same frame can be fed again with the same result. Lines need not be
// in frame order: the map sorts the frames, while events that share a frame keep their file order.
// A bad line throws, so a caller never receives half a script.
InputScript InputScript::parse(std::istream& in, const std::string& sourceName) {
    InputScript script;
    std::string text;
    int lineNo = 0;
    while (std::getline(in, text)) {
        ++lineNo;
        auto bad = [&](const std::string& what) {
            throw InputScriptError(sourceName + ":" + std::to_string(lineNo) + ": " + what);
        };
        // The cut comes before any parsing, so a name cannot contain '#': `7 click Play #2` asks
        // for "Play".
        if (auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
        std::istringstream line(text);
        std::string frameText, verb;
        if (!(line >> frameText)) continue;  // blank or comment only
        long long frame = 0;
        std::size_t used = 0;
        try {
            frame = std::stoll(frameText, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        // stoll stops at the first character it cannot use, so the whole token must have been
        // consumed: "12x" gives 12 with used 2 against size 3 and is refused. After a throw used
        // is 0, which never matches because the token is not empty.
        if (used != frameText.size() || frame < 0) bad("expected a frame number, got '" + frameText + "'");
        if (!(line >> verb)) bad("missing the event after the frame number");

        Event e;
        e.line = lineNo;
        if (verb == "down" || verb == "move" || verb == "up" || verb == "tap") {
            e.kind = verb == "down"   ? Event::Kind::Down
                     : verb == "move" ? Event::Kind::Move
                     : verb == "up"   ? Event::Kind::Up
                                      : Event::Kind::Tap;
            if (!(line >> e.position.x >> e.position.y)) bad("'" + verb + "' needs X and Y");
            std::string extra;
            if (line >> extra) bad("unexpected '" + extra + "' after '" + verb + " X Y'");
        } else if (verb == "click") {
            e.kind = Event::Kind::Click;
            // Reads the rest of the line rather than one word, so names with spaces survive. The
            // loop below drops trailing blanks, including the carriage return of a CRLF file.
            std::getline(line >> std::ws, e.name);
            while (!e.name.empty() && std::isspace(static_cast<unsigned char>(e.name.back())))
                e.name.pop_back();
            if (e.name.empty()) bad("'click' needs the name of a button");
        } else if (verb == "key") {
            e.kind = Event::Kind::Key;
            std::string name, extra;
            if (!(line >> name)) bad("'key' needs the name of a key (escape or back)");
            auto key = keyFromName(name);
            if (!key) bad("unknown key '" + name + "' (expected escape or back)");
            e.key = *key;
            if (line >> extra) bad("unexpected '" + extra + "' after 'key " + name + "'");
        } else if (verb == "quit") {
            e.kind = Event::Kind::Quit;
            std::string extra;
            if (line >> extra) bad("unexpected '" + extra + "' after 'quit'");
        } else {
            bad("unknown event '" + verb + "' (expected down, move, up, tap, click, key or quit)");
        }
        script.frames_[frame].push_back(std::move(e));
    }
    return script;
}

InputScript InputScript::load(const std::string& path) {
    std::error_code ec;
    // With the error code this check does not throw; a path that does not exist falls through to
    // the open below and fails there.
    if (std::filesystem::is_directory(path, ec)) throw InputScriptError(path + ": is a folder, not a script");
    std::ifstream in(path);
    if (!in) throw InputScriptError(path + ": cannot be read");
    InputScript script = parse(in, path);
    // A read error ends parse's getline loop just as the end of the file does; only bad() tells a
    // cut-off script from a complete one.
    if (in.bad()) throw InputScriptError(path + ": cannot be read to the end");
    return script;
}

const std::vector<InputScript::Event>& InputScript::eventsAt(long long frame) const {
    // Shared empty list, so a frame without events can still return a reference that stays valid.
    static const std::vector<Event> none;
    auto it = frames_.find(frame);
    return it == frames_.end() ? none : it->second;
}

std::size_t InputScript::size() const {
    std::size_t n = 0;
    for (const auto& [frame, events] : frames_) n += events.size();
    return n;
}

std::vector<InputScript::Event> InputScript::feed(long long frame, Pointer& pointer, Keyboard* keyboard) const {
    std::vector<Event> others;
    for (const Event& e : eventsAt(frame)) {
        switch (e.kind) {
            case Event::Kind::Down: pointer.press(e.position); break;
            case Event::Kind::Move: pointer.move(e.position); break;
            case Event::Kind::Up: pointer.release(e.position); break;
            // Both halves are queued together, so the pointer's next beginFrame reports down and
            // up in one frame.
            case Event::Kind::Tap:
                pointer.press(e.position);
                pointer.release(e.position);
                break;
            case Event::Kind::Key:
                // Without a keyboard the key press is dropped; it is not among the returned events
                // either.
                if (keyboard) keyboard->press(e.key);
                break;
            default: others.push_back(e); break;
        }
    }
    return others;
}

}  // namespace eng
