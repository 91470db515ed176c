// Helpers for the services tests: a scratch folder, a fake host with a hand-set clock, and a
// services object wired to a real store in the scratch folder.
#pragma once

#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/store/Store.h"
#include "game/services/HeadlessAds.h"
#include "game/services/Services.h"
#include "game/services/ServicesHost.h"

namespace servicestest {

using ScratchDir = testsupport::ScratchDir;

class FakeHost final : public game::ServicesHost {
public:
    double now = 0.0;
    std::vector<nlohmann::json> traces;  // each with "ev" added
    std::vector<std::string> logs;
    bool covering = false;

    double unscaledSeconds() const override { return now; }
    std::string clientTimestamp() const override { return "2024-05-01T12:00:00.000"; }
    void trace(std::string_view ev, const nlohmann::json& fields) override {
        nlohmann::json line = fields;
        line["ev"] = ev;
        traces.push_back(std::move(line));
    }
    void log(std::string_view line) override { logs.emplace_back(line); }
    void setAdCovering(bool c) override { covering = c; }

    std::vector<nlohmann::json> adTraces(std::string_view kind) const {
        std::vector<nlohmann::json> out;
        for (const auto& t : traces)
            if (t["ev"] == "ad" && t["kind"] == kind) out.push_back(t);
        return out;
    }
};

inline game::CohortSettings twoTests(double share = 0.25) { return {share, {"NewParticles", "ShorterLevel"}}; }

// One launch of the game on the store in `dir`: open the store, build and start the services.
struct Launch {
    Launch(const std::filesystem::path& dir, game::HeadlessAdMode ads, game::ServicesOptions options = {},
           game::UnitDraw draw = [] { return 0.5; })
        : Launch(dir, game::makeHeadlessAdProvider(ads), std::move(options), std::move(draw)) {}
    Launch(const std::filesystem::path& dir, std::unique_ptr<game::AdProvider> ads, game::ServicesOptions options = {},
           game::UnitDraw draw = [] { return 0.5; })
        : store(eng::Store::open(dir / "store.db", [](std::string_view) {})) {
        if (options.outboxFile.empty()) options.outboxFile = dir / "outbox.jsonl";
        services = std::make_unique<game::Services>(host, *store, std::move(ads),
                                                    std::make_unique<game::HeadlessConsentPresenter>(),
                                                    std::move(draw), std::move(options));
        services->start();
    }

    // Runs frames of `dt` on the fake clock until `seconds` have passed.
    void advance(double seconds, double dt = 1.0 / 60.0) {
        const double end = host.now + seconds;
        while (host.now + 1e-9 < end) {
            host.now += dt;
            services->update();
        }
    }

    FakeHost host;
    std::unique_ptr<eng::Store> store;
    std::unique_ptr<game::Services> services;
};

}  // namespace servicestest
