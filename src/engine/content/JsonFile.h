// readJsonFile: the parsed JSON of a content file, for every loader of JSON-based content.
// Depends on: ContentError.
#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {

// Throws ContentError naming `displayName` when the file cannot be read or is not valid JSON.
nlohmann::json readJsonFile(const std::string& displayName, const std::filesystem::path& file);

}  // namespace eng
