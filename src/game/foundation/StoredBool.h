// StoredBool: a boolean kept as an integer entry of the save store, 1 for true and 0 for false.
//
// Static, as the rest of the game expects it, and given the engine it runs in: the three
// operations read and write that engine's store (found there by type). With no store, reads give
// false (or the default asked for) and writes go nowhere, so a test without a store still runs.
//
//   game::StoredBool::SetBool(engine(), "isZoneChange", true);
//   bool change = game::StoredBool::GetBool(engine(), "isZoneChange", true);
#pragma once

#include <string_view>

namespace eng {
class Engine;
}

namespace game {

class StoredBool {
public:
    static void SetBool(eng::Engine& engine, std::string_view name, bool booleanValue);
    // True exactly when the entry (absent: 0) holds 1; any other number counts as false.
    static bool GetBool(const eng::Engine& engine, std::string_view name);
    // `defaultValue` when the entry is absent, else true exactly when it holds 1.
    static bool GetBool(const eng::Engine& engine, std::string_view name, bool defaultValue);
};

}  // namespace game
