// DesktopServices: builds the services of the desktop build from the launch options.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/store/Store.h"
#include "game/services/HeadlessAds.h"
#include "game/services/Services.h"
#include "game/services/ServicesHost.h"

namespace game {

struct DesktopServicesConfig {
    std::filesystem::path contentDir;  // holds services/cohorts.json
    std::filesystem::path dataDir;     // the analytics outbox goes here, beside the store
    // Headless runs say how ads end and nobody answers the consent screens. A windowed run puts
    // them on screen in the engine's scenes, unless it passes presenters of its own.
    bool headless = true;
    eng::Engine* engine = nullptr;  // needed for the on-screen panels
    HeadlessAdMode headlessAds = HeadlessAdMode::Watch;
    std::unique_ptr<AdPresenter> adPresenter;
    std::unique_ptr<ConsentPresenter> consentPresenter;
    CohortOverride cohortOverride;
    std::optional<std::uint64_t> seed;  // --seed makes the cohort draw repeatable
};

inline constexpr const char* kOutboxFileName = "analytics-outbox.jsonl";

// The services are not started; call start() once the store is open and before the first scene.
std::unique_ptr<Services> makeDesktopServices(ServicesHost& host, eng::Store& store, DesktopServicesConfig config);

}  // namespace game
