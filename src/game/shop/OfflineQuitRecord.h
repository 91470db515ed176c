// OfflineQuitRecord: the quit record of the offline earnings, for the scenes that have no
// OfflineEarning (the shop, the gift scenes). At quit it stores the local time
// ("LastShutdownTime", decimal 100-ns ticks) and that a payout is due ("TimeToCheck" = 1), as a
// level scene's OfflineEarning does, so a game quit from the shop or a gift scene still pays at
// the next launch. Put it on an object that stays active for the whole scene: the quit
// notification reaches only active components.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace eng {
class Store;
template <class T>
class FieldTable;
}  // namespace eng

namespace game {

namespace offline {
// Writes the two entries of the quit record.
void recordQuit(eng::Store& store, std::int64_t localTicks);
}  // namespace offline

class OfflineQuitRecord : public eng::Component {
public:
    static void declareFields(eng::FieldTable<OfflineQuitRecord>&) {}

    void onApplicationQuit() override;
};

}  // namespace game
