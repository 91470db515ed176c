// DesktopServices: builds the services of the desktop build from the launch options.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/store/Store.h"
#include "game/services/HeadlessAds.h"
#include "game/services/Services.h"
#include "game/services/ServicesHost.h"

namespace game {

struct DesktopServicesConfig {
    std::filesystem::path contentDir;  // holds services/cohorts.json
    std::filesystem::path dataDir;     // the analytics outbox goes here, beside the store
    // Headless runs say how ads end; a windowed run passes its own presenter instead.
    HeadlessAdMode headlessAds = HeadlessAdMode::Watch;
    std::unique_ptr<AdPresenter> adPresenter;            // windowed: the on-screen house ad
    std::unique_ptr<ConsentPresenter> consentPresenter;  // windowed: the on-screen panels
    CohortOverride cohortOverride;
    std::optional<std::uint64_t> seed;  // --seed makes the cohort draw repeatable
};

inline constexpr const char* kOutboxFileName = "analytics-outbox.jsonl";

// The services are not started; call start() once the store is open and before the first scene.
std::unique_ptr<Services> makeDesktopServices(ServicesHost& host, eng::Store& store, DesktopServicesConfig config);

}  // namespace game
