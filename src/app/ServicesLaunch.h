// ServicesLaunch: the publisher services behind the static facade, for one launch: provided to its
// engine while they live.
#pragma once

#include <filesystem>
#include <memory>

#include "app/CommandLine.h"
#include "engine/core/Engine.h"
#include "engine/store/Store.h"
#include "game/services/AdInputGuard.h"
#include "game/services/EngineServicesHost.h"
#include "game/services/Services.h"

namespace app {

class ServicesLaunch {
public:
    ServicesLaunch(const LaunchOptions& options, eng::Engine& engine, eng::Store& store,
                   const std::filesystem::path& contentRoot, const std::filesystem::path& dataDir);
    ~ServicesLaunch();
    ServicesLaunch(const ServicesLaunch&) = delete;
    ServicesLaunch& operator=(const ServicesLaunch&) = delete;

    // Holds input back from the game while an ad covers it.
    const game::AdInputGuard& inputGuard() const { return *inputGuard_; }
    const game::Services& services() const { return *services_; }

private:
    eng::Engine& engine_;
    game::EngineServicesHost host_;
    std::unique_ptr<game::Services> services_;
    game::AdInputGuard* inputGuard_ = nullptr;  // owned by the engine
};

}  // namespace app
