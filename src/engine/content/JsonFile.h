// readJsonFile: the parsed JSON of a content file, for every loader of JSON-based content.
// Depends on: ContentError.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {

// Lists and objects nest at most this deep in a content file (the deepest shipped file has 18);
// deeper would only come from a broken or hostile file, and would exhaust the stack later on.
inline constexpr std::size_t kMaxJsonDepth = 128;

// Throws ContentError naming `displayName` when the file cannot be read or is not valid JSON.
// Beyond the JSON grammar it refuses a key that appears twice in one object (the library would
// keep the last silently), nesting deeper than kMaxJsonDepth and numbers past the range of a
// double, each named at its path in the file ("objects[3].children[0]").
nlohmann::json readJsonFile(const std::string& displayName, const std::filesystem::path& file);
// The same checks on text already in memory.
nlohmann::json parseJsonText(const std::string& displayName, const std::string& text);

}  // namespace eng
