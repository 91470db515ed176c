// ServicesLaunch: builds the desktop services from the options and provides them to the engine.
#include "app/ServicesLaunch.h"

#include "engine/audio/AudioSystem.h"
#include "game/services/DesktopServices.h"
#include "game/services/ScenePanels.h"

namespace app {

namespace {

game::HeadlessAdMode headlessAdMode(std::optional<AdMode> mode) {
    switch (mode.value_or(AdMode::None)) {
        case AdMode::Watch: return game::HeadlessAdMode::Watch;
        case AdMode::Abort: return game::HeadlessAdMode::Abort;
        case AdMode::None: break;
    }
    return game::HeadlessAdMode::None;
}

}  // namespace

ServicesLaunch::ServicesLaunch(const LaunchOptions& options, eng::Engine& engine, eng::Store& store,
                               const std::filesystem::path& contentRoot, const std::filesystem::path& dataDir)
    : engine_(engine), host_(engine) {
    auto* audio = engine.find<eng::AudioSystem>();
    // While an ad covers the game its sounds are silent.
    host_.setCoverListener([audio](bool covering) {
        if (audio) audio->setMuted(covering);
    });
    game::DesktopServicesConfig config;
    config.contentDir = contentRoot;
    config.dataDir = dataDir;
    // Windowed, the ads and consent screens are on screen and the player answers them; their
    // panels move with the game from scene to scene.
    if (!options.headless) engine.addSystem(std::make_unique<game::ScenePanels>());
    config.headless = options.headless;
    config.engine = &engine;
    config.headlessAds = headlessAdMode(options.ads);
    if (options.cohort) config.cohortOverride = game::CohortOverride::forced(*options.cohort);
    if (options.noCohort) config.cohortOverride = game::CohortOverride::cleared();
    config.seed = options.seed;
    services_ = game::makeDesktopServices(host_, store, std::move(config));
    services_->start();
    engine.provide<game::Services>(services_.get());
    // After the Pointer and the UI system: the ad's close button sees its press first.
    inputGuard_ = &engine.addSystem(std::make_unique<game::AdInputGuard>(*services_));
    engine.addSystem(std::make_unique<game::ServicesSystem>(*services_));
}

ServicesLaunch::~ServicesLaunch() { engine_.provide<game::Services>(nullptr); }

}  // namespace app
