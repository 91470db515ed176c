// readJsonFile: parses with a callback that keeps the path being read, so a duplicate key, a
// nesting too deep or a number out of range is named where it is.
#include "engine/content/JsonFile.h"

#include <fstream>
#include <algorithm>
#include <sstream>
#include <vector>

#include "engine/content/ContentError.h"

namespace eng {

using json = nlohmann::json;

namespace {

// One open object or list while parsing.
struct Level {
    bool isList = false;
    std::size_t items = 0;  // lists: how many items have started
    std::string key;        // objects: the key being read
    // Objects: the keys so far. Content objects have a handful, so a list beats a set.
    std::vector<std::string> keys;
};

// The place being read, as "objects[3].children[0].name"; a very deep one keeps its start and end.
std::string pathOf(const std::vector<Level>& levels) {
    constexpr std::size_t kHead = 60, kTail = 60;
    std::string path;
    for (const Level& level : levels) {
        if (level.isList) {
            if (level.items > 0) path += "[" + std::to_string(level.items - 1) + "]";
        } else if (!level.key.empty()) {
            if (!path.empty()) path += ".";
            path += level.key;
        }
    }
    if (path.size() > kHead + kTail) path = path.substr(0, kHead) + "..." + path.substr(path.size() - kTail);
    return path;
}

// The library's messages start with "[json.exception.parse_error.101] ".
std::string withoutLibraryPrefix(std::string message) {
    if (auto end = message.find("] "); message.rfind("[json", 0) == 0 && end != std::string::npos)
        message = message.substr(end + 2);
    return message;
}

// Thrown from the callback to stop the parse; carries a finished message.
struct Refused {
    std::string path;
    std::string field;
    std::string message;
};

}  // namespace

json parseJsonText(const std::string& displayName, const std::string& text) {
    std::vector<Level> levels;
    auto startItem = [&levels] {
        if (!levels.empty() && levels.back().isList) ++levels.back().items;
    };
    auto open = [&](bool isList) {
        startItem();
        if (levels.size() >= kMaxJsonDepth)
            throw Refused{pathOf(levels), {},
                          "nested more than " + std::to_string(kMaxJsonDepth) + " lists and objects deep"};
        levels.push_back(Level{isList, 0, {}, {}});
    };
    json::parser_callback_t track = [&](int, json::parse_event_t event, json& parsed) {
        switch (event) {
        case json::parse_event_t::object_start: open(false); break;
        case json::parse_event_t::array_start: open(true); break;
        case json::parse_event_t::object_end:
        case json::parse_event_t::array_end:
            if (!levels.empty()) levels.pop_back();
            break;
        case json::parse_event_t::key: {
            Level& level = levels.back();
            level.key = parsed.get_ref<const std::string&>();
            const bool seen = std::find(level.keys.begin(), level.keys.end(), level.key) != level.keys.end();
            level.keys.push_back(level.key);
            if (seen) {
                std::string key = level.key;
                level.key.clear();
                throw Refused{pathOf(levels), key, "the key appears twice in one object"};
            }
            break;
        }
        case json::parse_event_t::value: startItem(); break;
        }
        return true;
    };
    try {
        return json::parse(text, track);
    } catch (const Refused& refused) {
        throw ContentError(displayName, refused.path, refused.field, {}, refused.message);
    } catch (const json::parse_error& e) {
        throw ContentError(displayName, "not valid JSON: " + withoutLibraryPrefix(e.what()));
    } catch (const json::exception& e) {
        // A number past the range of a double ("1e309") is named where it stands: in a list,
        // the item that was being read.
        startItem();
        throw ContentError(displayName, pathOf(levels), {}, {}, "not valid JSON: " + withoutLibraryPrefix(e.what()));
    }
}

json readJsonFile(const std::string& displayName, const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) throw ContentError(displayName, "is a folder, not a file");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(displayName, "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return parseJsonText(displayName, text.str());
}

}  // namespace eng
