// The consent banner and the privacy settings screen on screen: the player's answers reach the
// store, analytics follow them, and the panels keep their presses from the game.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "OnScreenFixture.h"
#include "engine/ui/Text.h"
#include "game/services/ServiceKeys.h"
#include "game/services/UiAdPresenter.h"
#include "game/services/UiConsentPresenter.h"

namespace {

using game::UiConsentPresenter;
using servicestest::OnScreenRun;

// Each test drives a fresh OnScreenRun through the services' own calls and through taps, then
// reads the outcome in three places: the stored consent entry, the outbox file and the objects
// found in the scene. The stored entry is the state that both panels share: the banner and the
// settings toggle write it, and it decides whether a started game reaches the outbox. An entry of
// -1 means that no answer has been stored, which differs from 0, a refusal. Order matters
// throughout, because events sent before an answer must stay out of the outbox even if the player
// then accepts.
int storedConsent(OnScreenRun& run) { return run.store->getInt(game::keys::kAnalyticsConsent, -1); }

// Counts the non-empty lines, each adding the bool's 1. If the outbox file does not exist the
// first getline fails, so a run that recorded nothing gives 0.
int outboxLines(OnScreenRun& run) {
    std::ifstream in(run.dir.path() / game::kOutboxFileName);
    int lines = 0;
    for (std::string line; std::getline(in, line);) lines += !line.empty();
    return lines;
}

// The label is a Text below the button, not on it. A button that is absent gives "(none)", so a
// failed comparison shows that it was missing.
std::string labelOf(OnScreenRun& run, const std::string& buttonName) {
    eng::SceneObject* button = run.find(buttonName);
    return button ? button->getComponentInChildren<eng::Text>()->text() : std::string("(none)");
}

TEST(UiConsentPresenter, BannerAnswerIsStoredAndDecidesAnalytics) {
    struct Case {
        const char* button;
        int stored;
        int recorded;
    };
    const Case cases[] = {
        {UiConsentPresenter::kAcceptName, 1, 1},
        {UiConsentPresenter::kDeclineName, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        OnScreenRun run;
        // Sent while no answer is stored. In the accept case the outbox must end with 1 line, not
        // 2, which shows that this event is dropped and not held back for later.
        run.services->OnGameStarted("1");
        run.services->ShowGDPRBanner();
        ASSERT_NE(run.find("ConsentBanner"), nullptr);
        EXPECT_EQ(run.find("ConsentBannerText")->getComponent<eng::Text>()->text(),
                  "We use analytics to improve the game.");
        EXPECT_EQ(storedConsent(run), -1) << "nothing stored before the answer";

        run.tapOn(c.button);
        EXPECT_EQ(storedConsent(run), c.stored);
        EXPECT_EQ(run.find("ConsentBanner"), nullptr) << "the banner closes on the answer";
        run.services->OnGameStarted("2");
        EXPECT_EQ(outboxLines(run), c.recorded) << "nothing from before the answer, then as answered";

        run.services->ShowGDPRBanner();
        EXPECT_EQ(run.find("ConsentBanner"), nullptr) << "answered: not asked again";
        EXPECT_EQ(run.hudClicks, 0);
    }
}

TEST(UiConsentPresenter, BannerTakesPressesOnItselfOnly) {
    OnScreenRun run;
    run.services->ShowGDPRBanner();
    run.tapOn("ConsentBannerText");
    EXPECT_EQ(run.probe().seen(), 0) << "a press on the banner is not the game's";
    // A point off the banner: the press reaches both the game's probe and the HUD, and leaves the
    // question unanswered.
    run.tap({360.0f, 640.0f});
    EXPECT_EQ(run.probe().downs, 1) << "the game above the banner still plays";
    EXPECT_EQ(run.hudClicks, 1);
    EXPECT_EQ(storedConsent(run), -1);
}

TEST(UiConsentPresenter, AnAdCoversTheBanner) {
    OnScreenRun run;
    run.services->ShowGDPRBanner();
    // The banner was only just opened, so it is laid out here before its button's rect is read.
    // The point is taken now to let the same spot be pressed with and without the ad on top.
    run.ui.layout(run.scene());
    const glm::vec2 accept =
        run.find(UiConsentPresenter::kAcceptName)->getComponent<eng::RectLayout>()->rect().center();
    run.services->ShowInterstitial([] {}, true, std::nullopt);
    run.tap(accept);
    EXPECT_EQ(storedConsent(run), -1) << "the press went to the ad above";
    // The guard is asked by name as well, so the button is refused even for a click that does not
    // come from a pointer press.
    EXPECT_FALSE(run.guard->allowsClick(UiConsentPresenter::kAcceptName));

    run.tapOn(game::UiAdPresenter::kCloseButtonName);
    // The same point now reaches the button and stores 1, which proves that the earlier press
    // missed only because of the ad.
    run.tap(accept);
    EXPECT_EQ(storedConsent(run), 1);
}

TEST(UiConsentPresenter, SettingsToggleStoresEachChangeAndCloseReportsOnce) {
    OnScreenRun run;
    run.services->consent().answer(true);
    int closed = 0;
    run.services->ShowGDPRSettings([&] { ++closed; });
    ASSERT_NE(run.find("ConsentSettings"), nullptr);
    EXPECT_EQ(labelOf(run, UiConsentPresenter::kToggleName), "Analytics: On") << "shows the stored answer";

    run.tapOn(UiConsentPresenter::kToggleName);
    EXPECT_EQ(storedConsent(run), 0);
    EXPECT_EQ(labelOf(run, UiConsentPresenter::kToggleName), "Analytics: Off");
    // Sent while the toggle is off, so the stored 0 must keep it out of the outbox.
    run.services->OnGameStarted("1");
    EXPECT_EQ(outboxLines(run), 0);
    run.tapOn(UiConsentPresenter::kToggleName);
    EXPECT_EQ(storedConsent(run), 1);
    EXPECT_EQ(labelOf(run, UiConsentPresenter::kToggleName), "Analytics: On");
    EXPECT_EQ(closed, 0);

    run.tap({360.0f, 640.0f});
    EXPECT_EQ(run.probe().seen(), 0) << "the settings screen covers the game";
    EXPECT_EQ(run.hudClicks, 0);

    run.tapOn(UiConsentPresenter::kCloseName);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(run.find("ConsentSettings"), nullptr);
    // A few more frames show that the close callback is not repeated once the panel is gone.
    run.frames(3);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(storedConsent(run), 1);
}

TEST(UiConsentPresenter, OpenPanelsFollowTheGameIntoANewScene) {
    OnScreenRun run;
    run.services->ShowGDPRBanner();
    run.services->ShowGDPRSettings([] {});
    // With -1 stored the toggle starts from off, so one tap stores 1 and not 0.
    run.tapOn(UiConsentPresenter::kToggleName);
    ASSERT_EQ(storedConsent(run), 1) << "unanswered shows as off, so the toggle turns it on";
    run.engine.loadScene("Next");
    run.frames(2);
    ASSERT_EQ(run.scene().name(), "Next");
    ASSERT_NE(run.find("ConsentBanner"), nullptr);
    EXPECT_EQ(labelOf(run, UiConsentPresenter::kToggleName), "Analytics: On") << "rebuilt as it was left";

    run.tapOn(UiConsentPresenter::kCloseName);
    // The banner is still open although the toggle has already stored an answer, and its button
    // replaces that 1 with 0.
    run.tapOn(UiConsentPresenter::kDeclineName);
    EXPECT_EQ(storedConsent(run), 0);
    EXPECT_EQ(run.find("ConsentBanner"), nullptr);
}

}  // namespace
