// ServicesHost: what the services need of the running application. The engine provides the real
// one (EngineServicesHost); tests use a fake with a hand-set clock.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace game {

class ServicesHost {
public:
    virtual ~ServicesHost() = default;
    // Seconds since the application started, not slowed or paused by the game.
    virtual double unscaledSeconds() const = 0;
    // The local date and time, "YYYY-MM-DDTHH:MM:SS.mmm", stamped on analytics events.
    virtual std::string clientTimestamp() const = 0;
    virtual void trace(std::string_view ev, const nlohmann::json& fields) = 0;
    virtual void log(std::string_view line) = 0;
    // True while an ad covers the game: pause it, mute it and keep input from it.
    virtual void setAdCovering(bool covering) = 0;
};

}  // namespace game
