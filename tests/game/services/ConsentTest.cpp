// The consent banner and settings screen: when they open, what is stored, and their callbacks.
#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "game/services/ServiceKeys.h"

namespace {

using servicestest::FakeHost;
using servicestest::ScratchDir;

// Records what was opened and lets the test answer as the player.
class ScriptedConsent final : public game::ConsentPresenter {
public:
    int banners = 0;
    int settings = 0;
    // The state the settings screen was told to show when it was last opened.
    bool settingsShowedAllowed = false;
    // Both callbacks are empty until something has been opened, and each opening replaces them, so
    // a test has to open a screen before it answers or closes it.
    Choice choice;
    Closed closed;

    bool openBanner(Choice onChoice) override {
        ++banners;
        choice = std::move(onChoice);
        // Reports the banner as opened. It then stays open until the test calls choice.
        return true;
    }
    bool openSettings(bool allowed, Choice onChoice, Closed onClosed) override {
        ++settings;
        settingsShowedAllowed = allowed;
        choice = std::move(onChoice);
        closed = std::move(onClosed);
        return true;
    }
};

struct ConsentTest : ::testing::Test {
    ScratchDir dir;
    FakeHost host;
    std::unique_ptr<eng::Store> store = eng::Store::open(dir.path() / "store.db", [](std::string_view) {});
    // Not owned: the services hold the presenter, so this is valid only as long as they live.
    ScriptedConsent* presenter = nullptr;
    // Declared last so that it is destroyed first, while the host and the store it refers to still
    // exist.
    std::unique_ptr<game::Services> services;

    void SetUp() override {
        auto scripted = std::make_unique<ScriptedConsent>();
        // Taken before the move below, which leaves scripted empty.
        presenter = scripted.get();
        game::ServicesOptions options;
        options.outboxFile = dir.path() / "outbox.jsonl";
        services = std::make_unique<game::Services>(host, *store, nullptr, std::move(scripted), nullptr, options);
        services->start();
    }
};

TEST_F(ConsentTest, BannerAsksOnlyUntilAnswered) {
    services->ShowGDPRBanner();
    services->ShowGDPRBanner();  // still open: not opened twice
    EXPECT_EQ(presenter->banners, 1);
    presenter->choice(false);
    // The default of -1 tells a stored refusal, 0, from no answer at all.
    EXPECT_EQ(store->getInt(game::keys::kAnalyticsConsent, -1), 0);
    services->ShowGDPRBanner();
    EXPECT_EQ(presenter->banners, 1);
    // Calls that open nothing are traced too, so three calls give three entries; the last is the
    // one made after the answer.
    const auto traced = host.adTraces("gdpr_banner");
    ASSERT_EQ(traced.size(), 3u);
    EXPECT_EQ(traced[0]["shown"], true);
    EXPECT_EQ(traced[2]["shown"], false);
}

TEST_F(ConsentTest, SettingsChangeTheChoiceAndCallEveryCallerOnce) {
    int closedA = 0;
    int closedB = 0;
    services->ShowGDPRSettings([&] { ++closedA; });
    services->ShowGDPRSettings([&] { ++closedB; });
    // The second caller joins the screen that is already open, and its callback waits along with
    // the first.
    EXPECT_EQ(presenter->settings, 1);
    // An unanswered question is shown as not allowed.
    EXPECT_FALSE(presenter->settingsShowedAllowed);
    presenter->choice(true);
    EXPECT_TRUE(services->consent().analyticsAllowed());
    presenter->closed();
    // A repeated close finds no callers waiting, so nobody is called twice.
    presenter->closed();
    EXPECT_EQ(closedA, 1);
    EXPECT_EQ(closedB, 1);

    // An empty callback is accepted, and the new screen is given the changed choice.
    services->ShowGDPRSettings({});
    EXPECT_TRUE(presenter->settingsShowedAllowed);
}

TEST(HeadlessConsent, SettingsCloseAtOnce) {
    ScratchDir dir;
    servicestest::Launch launch(dir.path(), game::HeadlessAdMode::None);
    int closed = 0;
    launch.services->ShowGDPRSettings([&] { ++closed; });
    EXPECT_EQ(closed, 1);
    // The second call shows that the first one left nothing open; a screen still open would only
    // have been joined.
    launch.services->ShowGDPRSettings([&] { ++closed; });
    EXPECT_EQ(closed, 2);
}

}  // namespace
