// DelayedLog: writes a log line after a delay of game time. A diagnostic for smoke scenes and
// tests of the frame loop; it also logs when the quit notification reaches it.
#pragma once

#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace app {

class DelayedLog : public eng::Component {
public:
    float delay = 0.5f;
    std::string text = "DelayedLog";
    std::string quitText;

    static void declareFields(eng::FieldTable<DelayedLog>& f) {
        f.add("delay", &DelayedLog::delay);
        f.add("text", &DelayedLog::text);
        f.add("quitText", &DelayedLog::quitText);
    }

    void start() override { startSequence(run()); }
    void onApplicationQuit() override {
        if (!quitText.empty()) engine().log().write(quitText);
    }

private:
    eng::Sequence run() {
        co_await eng::waitSeconds(delay);
        engine().log().write(text);
    }
};

}  // namespace app
