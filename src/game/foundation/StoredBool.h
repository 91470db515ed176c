// StoredBool: a boolean kept as an integer entry of the save store, 1 for true and 0 for false.
//
// Static, as the rest of the game expects it; the three operations forward to the store that the
// application installs at start-up. With none installed, reads give false (or the default asked
// for) and writes go nowhere, so a test without a store still runs.
//
//   game::StoredBool::install(&store);
//   game::StoredBool::SetBool("isZoneChange", true);
//   bool change = game::StoredBool::GetBool("isZoneChange", true);
#pragma once

#include <string_view>

namespace eng {
class Store;
}

namespace game {

class StoredBool {
public:
    // The store stays owned by the caller, who installs null before it goes.
    static void install(eng::Store* store);
    // The installed store, or null; other static game services read their settings through it.
    static eng::Store* store();

    static void SetBool(std::string_view name, bool booleanValue);
    // True exactly when the entry (absent: 0) holds 1; any other number counts as false.
    static bool GetBool(std::string_view name);
    // `defaultValue` when the entry is absent, else true exactly when it holds 1.
    static bool GetBool(std::string_view name, bool defaultValue);

private:
    static eng::Store* store_;
};

}  // namespace game
