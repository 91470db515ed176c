// EngineServicesHost: the services' view of the running engine — its unscaled clock, local
// time, trace and log — and the pause while an ad covers the game. ServicesSystem ticks the
// services once a frame, after the game's updates.
#pragma once

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/System.h"
#include "game/services/Services.h"
#include "game/services/ServicesHost.h"

namespace game {

class EngineServicesHost final : public ServicesHost {
public:
    explicit EngineServicesHost(eng::Engine& engine) : engine_(engine) {}

    double unscaledSeconds() const override { return engine_.time().unscaledTime; }
    std::string clientTimestamp() const override;
    void trace(std::string_view ev, const nlohmann::json& fields) override {
        if (engine_.trace().enabled()) engine_.trace().event(ev, fields);
    }
    void log(std::string_view line) override { engine_.log().write(line); }
    // Stops game time (keeping whatever scale the game had for the end of the ad), then tells the
    // listener, which mutes the sound and holds back input.
    void setAdCovering(bool covering) override;

    void setCoverListener(std::function<void(bool covering)> listener) { coverListener_ = std::move(listener); }

private:
    eng::Engine& engine_;
    std::function<void(bool)> coverListener_;
    bool covering_ = false;
    float savedTimeScale_ = 1.0f;
};

class ServicesSystem final : public eng::System {
public:
    explicit ServicesSystem(Services& services) : services_(services) {}
    // After the game's updates and sequences, so an ad's callback may ask for a scene load that
    // takes effect at the end of this same frame.
    void lateFrame(eng::Engine&) override { services_.update(); }

private:
    Services& services_;
};

}  // namespace game
