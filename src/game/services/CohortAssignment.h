// Cohort assignment: the running A/B groups from the content settings, and the one draw made at
// the first launch of an install.
//
// Settings file (content/services/cohorts.json):
//   { "share": 0.08, "tests": ["NewParticles", ...] }
// "share" is the fraction of players per group, 0..1; the control group "Control 1" is put in
// front of the tests by the code, not listed in the file.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

inline constexpr std::string_view kControlGroup = "Control 1";

struct CohortSettings {
    double share = 0.0;
    std::vector<std::string> tests;

    // The control group followed by the tests, in file order.
    std::vector<std::string> runningGroups() const;
};

// Reads the settings file. A missing or malformed file (read with the rules of every content
// file: no repeated key, no number past a double, nesting at most kMaxJsonDepth) gives no
// running tests (every player gets none) and one line to `report`; bad entries are skipped, each
// with a line, and the share clamped to 0..1. `cubetrail validate` lists every such line.
using CohortReport = std::function<void(std::string_view line)>;
CohortSettings loadCohortSettings(const std::filesystem::path& file, const CohortReport& report);
CohortSettings parseCohortSettings(std::string_view json, const CohortReport& report);

// The first group i (from 0) with r < share * (i + 1), or none.
std::optional<std::string> drawCohort(const std::vector<std::string>& groups, double share, double r);

// Whether the install may be drawn into a group at this launch.
struct CohortDrawConditions {
    bool firstLaunch = false;
    std::string_view countryCode;    // lower case
    bool platformDrawsCohorts = true;  // the desktop build; an Android phone never draws
};
bool mayDrawCohort(const CohortDrawConditions& conditions);

}  // namespace game
