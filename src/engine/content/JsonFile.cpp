// readJsonFile.
#include "engine/content/JsonFile.h"

#include <fstream>
#include <sstream>

#include "engine/content/ContentError.h"

namespace eng {

using json = nlohmann::json;

json readJsonFile(const std::string& displayName, const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(displayName, "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    try {
        return json::parse(text.str());
    } catch (const json::parse_error& e) {
        // Drop the library's "[json.exception.parse_error.101] " prefix.
        std::string message = e.what();
        if (auto end = message.find("] "); message.rfind("[json", 0) == 0 && end != std::string::npos)
            message = message.substr(end + 2);
        throw ContentError(displayName, "not valid JSON: " + message);
    }
}

}  // namespace eng
