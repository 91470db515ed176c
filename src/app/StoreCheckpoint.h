// StoreCheckpoint: folds the store's write-ahead log back at scene loads and at quit, the moments
// when a few milliseconds are never felt, and tries again to save what a failed write (a full
// disk) left only in memory.
#pragma once

#include "engine/core/System.h"
#include "engine/store/Store.h"

namespace app {

class StoreCheckpoint final : public eng::System {
public:
    explicit StoreCheckpoint(eng::Store& store) : store_(store) {}
    void sceneLoaded(eng::Engine&, eng::Scene&) override { saveAll(); }
    void quitting(eng::Engine&) override { saveAll(); }

private:
    void saveAll() {
        store_.checkpoint();
        store_.retryUnsaved();
    }

    eng::Store& store_;
};

}  // namespace app
