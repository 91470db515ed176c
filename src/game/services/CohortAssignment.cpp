/*
 * Turns the settings text into a share and a list of tests, and maps one random number to a group.
 * Loading passes the file's text to the parser, which reports problems through the optional
 * callback and falls back to settings that draw nobody. runningGroups() then supplies the ordered
 * list that drawCohort() divides into equal ranges, while mayDrawCohort() is a separate gate that
 * drawCohort() does not check itself.
 */
#include "game/services/CohortAssignment.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"
#include "engine/content/JsonFile.h"

namespace game {

std::vector<std::string> CohortSettings::runningGroups() const {
    std::vector<std::string> groups;
    groups.reserve(tests.size() + 1);
    groups.emplace_back(kControlGroup);
    groups.insert(groups.end(), tests.begin(), tests.end());
    return groups;
}

CohortSettings parseCohortSettings(std::string_view json, const CohortReport& report) {
    const auto tell = [&](const std::string& line) {
        if (report) report(line);
    };
    // The early returns below rely on the default share of 0: runningGroups() still lists the
    // control group, but no r from 0 up is below 0.
    CohortSettings settings;
    // Read as every content file is: a repeated key, a number past a double or nesting too deep
    // is refused, not read as whatever the library would make of it.
    nlohmann::json doc;
    try {
        doc = eng::parseJsonText("cohort settings", std::string(json));
    } catch (const eng::ContentError& e) {
        tell(std::string(e.what()) + "; no tests are running");
        return settings;
    }
    if (!doc.is_object()) {
        tell("cohort settings: not a JSON object; no tests are running");
        return settings;
    }
    const auto share = doc.find("share");
    // The type test must come before get<double>(), which throws on a value that is not a number.
    if (share == doc.end() || !share->is_number() || !std::isfinite(share->get<double>())) {
        tell("cohort settings: \"share\" is not a number; no tests are running");
        return settings;
    }
    const auto tests = doc.find("tests");
    if (tests == doc.end() || !tests->is_array()) {
        tell("cohort settings: \"tests\" is not a list; no tests are running");
        return settings;
    }
    for (const auto& test : *tests) {
        if (!test.is_string() || test.get<std::string>().empty()) {
            tell("cohort settings: skipped a test name that is not text");
            continue;
        }
        auto name = test.get<std::string>();
        // A repeated name would only shrink the later groups' shares.
        if (name == kControlGroup || std::find(settings.tests.begin(), settings.tests.end(), name) != settings.tests.end()) {
            tell("cohort settings: skipped repeated group \"" + name + "\"");
            continue;
        }
        settings.tests.push_back(std::move(name));
    }
    // An empty test list still gets its share, so the control group can be drawn alone.
    settings.share = std::clamp(share->get<double>(), 0.0, 1.0);
    return settings;
}

CohortSettings loadCohortSettings(const std::filesystem::path& file, const CohortReport& report) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (report) report("cohort settings: cannot read " + file.string() + "; no tests are running");
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseCohortSettings(text.str(), report);
}

std::optional<std::string> drawCohort(const std::vector<std::string>& groups, double share, double r) {
    for (std::size_t i = 0; i < groups.size(); ++i) {
        // With share 0.08 and three groups, r = 0.10 fails 0.08 but passes 0.16 and gives
        // groups[1]; r = 0.24 or more gives none. With share 0.5 the first two groups fill 0..1,
        // so a third is never reached.
        if (r < share * static_cast<double>(i + 1)) return groups[i];
    }
    return std::nullopt;
}

bool mayDrawCohort(const CohortDrawConditions& conditions) {
    // The match is exact, so "US" or an empty country code gives no draw.
    return conditions.firstLaunch && conditions.platformDrawsCohorts && conditions.countryCode == "us";
}

}  // namespace game
