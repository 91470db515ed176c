/*
 * Assembles a Services object from the launch config: cohort settings, country and outbox path go
 * into the options, then a random draw, an ad provider and a consent presenter are made and handed
 * over. The config is taken by value because its presenters and override are moved out.
 */
#include "game/services/DesktopServices.h"

#include <random>

#include "engine/core/Random.h"
#include "game/services/Locale.h"
#include "game/services/UiAdPresenter.h"
#include "game/services/UiConsentPresenter.h"

namespace game {

std::unique_ptr<Services> makeDesktopServices(ServicesHost& host, eng::Store& store, DesktopServicesConfig config) {
    ServicesOptions options;
    options.cohorts = loadCohortSettings(config.contentDir / "services" / "cohorts.json",
                                         [&host](std::string_view line) { host.log(line); });
    options.countryCode = countryFromEnvironment();
    options.cohortOverride = std::move(config.cohortOverride);
    options.outboxFile = config.dataDir / kOutboxFileName;

    // A generator of its own: the cohort draw must not shift the game's random numbers.
    const std::uint64_t seed = config.seed ? *config.seed ^ 0xB217A1E5C0407ull : std::random_device{}();
    // Shared, so that copies of the lambda below advance one generator instead of each repeating
    // the same sequence.
    auto random = std::make_shared<eng::Random>(seed);
    // The shift leaves 53 bits, which a double holds exactly; scaling by 2^-53 gives 0 up to but
    // not including 1.
    UnitDraw draw = [random] { return static_cast<double>(random->next() >> 11) * 0x1.0p-53; };

    if (!config.headless && config.engine) {
        if (!config.adPresenter) config.adPresenter = std::make_unique<UiAdPresenter>(*config.engine);
        if (!config.consentPresenter) config.consentPresenter = std::make_unique<UiConsentPresenter>(*config.engine);
    }
    // A presenter passed in the config is used even in a headless run; headlessAds counts only
    // when there is none.
    std::unique_ptr<AdProvider> ads = config.adPresenter
                                          ? std::make_unique<HouseAdProvider>(std::move(config.adPresenter))
                                          : makeHeadlessAdProvider(config.headlessAds);
    auto consent = config.consentPresenter ? std::move(config.consentPresenter)
                                           : std::make_unique<HeadlessConsentPresenter>();
    return std::make_unique<Services>(host, store, std::move(ads), std::move(consent), std::move(draw),
                                      std::move(options));
}

}  // namespace game
