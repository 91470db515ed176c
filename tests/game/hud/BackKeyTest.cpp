// The back keys over the services' panels in a windowed run: an ad and the privacy settings take
// the press and close, and the game does not quit under them.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "../services/OnScreenFixture.h"
#include "engine/input/Keyboard.h"
#include "game/hud/BackKey.h"
#include "game/services/UiConsentPresenter.h"

namespace {

using servicestest::OnScreenRun;

class BackKeyRun : public OnScreenRun {
public:
    BackKeyRun() : keyboard(engine.addSystem(std::make_unique<eng::Keyboard>())) {
        engine.addSystem(std::make_unique<game::BackKey>(services.get()));
    }
    void press(eng::Key key) {
        keyboard.press(key);
        frame();
    }
    eng::Keyboard& keyboard;
};

TEST(BackKey, ClosesAnAdEarlyInsteadOfQuitting) {
    for (eng::Key key : {eng::Key::Escape, eng::Key::Back}) {
        BackKeyRun run;
        int completed = 0;
        run.services->ShowInterstitial([&] { ++completed; }, true, std::nullopt);
        run.frames(30);
        ASSERT_TRUE(run.services->isAdCovering());
        run.press(key);
        run.frame();
        EXPECT_FALSE(run.services->isAdCovering());
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(run.engine.quitRequested());
        EXPECT_EQ(run.hudClicks, 0);
    }
}

TEST(BackKey, ClosesThePrivacySettingsThenQuits) {
    BackKeyRun run;
    int closed = 0;
    run.services->ShowGDPRSettings([&] { ++closed; });
    run.frame();
    ASSERT_NE(run.find("ConsentSettings"), nullptr);
    run.press(eng::Key::Escape);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(run.engine.quitRequested());
    run.press(eng::Key::Escape);
    EXPECT_TRUE(run.engine.hasQuit());
}

}  // namespace
