// StoreCheckpoint: folds the store's write-ahead log back at scene loads and at quit, the moments
// when a few milliseconds are never felt.
#pragma once

#include "engine/core/System.h"
#include "engine/store/Store.h"

namespace app {

class StoreCheckpoint final : public eng::System {
public:
    explicit StoreCheckpoint(eng::Store& store) : store_(store) {}
    void sceneLoaded(eng::Engine&, eng::Scene&) override { store_.checkpoint(); }
    void quitting(eng::Engine&) override { store_.checkpoint(); }

private:
    eng::Store& store_;
};

}  // namespace app
