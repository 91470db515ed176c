/*
 * Settles the player's cohort at launch, gates and tracks ads, writes analytics events and opens
 * the consent panels. A shown ad occupies active_ from the request until the provider reports it
 * closed; that one slot bars a second ad and lets stray reports be ignored. Callbacks for a shown
 * ad are queued in due_ and run by update() after the provider's own update, while a refused ad
 * answers inside the call. start() has to run before the cohort is read, because until then
 * GetPlayerCohort() gives nothing.
 */
#include "game/services/Services.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <random>
#include <utility>

#include "game/services/ServiceKeys.h"

namespace game {

namespace {

// Ids must differ between runs even with the same --seed, so they do not use the game's random.
std::string randomId(std::mt19937_64& generator) {
    // Two 64-bit draws fill the layout of a version 4 UUID. The literal 4 opens the third group,
    // and masking with 0x3FFF before setting 0x8000 makes the fourth group begin with 8, 9, a or
    // b.
    const std::uint64_t high = generator();
    const std::uint64_t low = generator();
    // 32 hex digits, 4 hyphens and the terminating zero.
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-4%03x-%04x-%012llx", static_cast<unsigned>(high >> 32),
                  static_cast<unsigned>((high >> 16) & 0xFFFFu), static_cast<unsigned>(high & 0x0FFFu),
                  static_cast<unsigned>(((low >> 48) & 0x3FFFu) | 0x8000u),
                  static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFull));
    return text;
}

// One generator per thread, seeded on first use and then kept, so the session id and the event ids
// come from one running sequence.
std::mt19937_64& idGenerator() {
    thread_local std::mt19937_64 generator{std::random_device{}()};
    return generator;
}

// Level texts come from the game; invalid UTF-8 must not break the trace or the outbox.
std::string validText(const std::string& text) {
    // Dumping with the replace handler turns invalid bytes into U+FFFD where the default would
    // throw; parsing that dump gives back the plain, repaired string.
    return nlohmann::json::parse(nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))
        .get<std::string>();
}

// Numbers and other non-string values keep their own JSON type, while strings and keys are
// repaired first. A key that matches an earlier one after repair overwrites it.
nlohmann::json toJson(const EventProperties& properties) {
    nlohmann::json out = nlohmann::json::object();
    // Not a structured binding: clang 14 cannot capture one in the lambda below.
    for (const auto& property : properties) {
        const auto& key = property.first;
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::string>) {
                    out[validText(key)] = validText(v);
                } else {
                    out[validText(key)] = v;
                }
            },
            property.second);
    }
    return out;
}

}  // namespace

Services::Services(ServicesHost& host, eng::Store& store, std::unique_ptr<AdProvider> ads,
                   std::unique_ptr<ConsentPresenter> consentPresenter, UnitDraw draw, ServicesOptions options)
    : host_(host),
      store_(store),
      ads_(ads ? std::move(ads) : std::make_unique<NoAdProvider>()),
      consentPresenter_(consentPresenter ? std::move(consentPresenter) : std::make_unique<HeadlessConsentPresenter>()),
      draw_(std::move(draw)),
      options_(std::move(options)),
      consent_(store),
      outbox_(options_.outboxFile, [this](std::string_view line) { host_.log(line); }),
      sessionId_(randomId(idGenerator())) {
    // The defaults hold until the game sets its own.
    pacing_.apply(PacingSettings{}, host_.unscaledSeconds(), store_.getInt(keys::kEverShownInterstitial) == 1);
}

// Callbacks still owed at shutdown are dropped: the scenes they would act on are gone.
Services::~Services() = default;

// A second call returns at once; otherwise one run would count as two launches.
void Services::start() {
    if (started_) return;
    // Must be read before the count is written below, since that write creates the key whose
    // absence marks a first launch.
    const bool firstLaunch = !store_.hasKey(keys::kLaunchCount);
    const std::int32_t launches = store_.getInt(keys::kLaunchCount, 0);
    // The count stops at 2147483647, where adding one would overflow.
    store_.setInt(keys::kLaunchCount, launches < std::numeric_limits<std::int32_t>::max() ? launches + 1 : launches);

    const auto groups = options_.cohorts.runningGroups();
    // An empty draw_ skips the draw, because calling an empty std::function throws. When
    // drawCohort returns nothing, the stored group stays as it was.
    if (mayDrawCohort({firstLaunch, options_.countryCode, options_.platformDrawsCohorts}) && draw_) {
        if (auto drawn = drawCohort(groups, options_.cohorts.share, draw_())) store_.setString(keys::kCohort, *drawn);
    }
    // A stored group whose test has ended counts as none.
    const auto stored = store_.get(keys::kCohort);
    if (stored) {
        // A value of another type, or a name not among the running groups, leaves cohort_ empty.
        // The stored entry is not erased, so it counts again on a launch where its group runs.
        if (const auto* name = std::get_if<std::string>(&*stored);
            name != nullptr && std::find(groups.begin(), groups.end(), *name) != groups.end()) {
            cohort_ = *name;
        }
    }
    started_ = true;
}

// The override is applied only here, so start() still draws and stores as usual. An active
// override without a name returns nothing, which hides a stored group for this run.
std::optional<std::string> Services::GetPlayerCohort() const {
    if (!started_) return std::nullopt;
    if (options_.cohortOverride.active) return options_.cohortOverride.cohort;
    return cohort_;
}

void Services::record(const std::string& call, nlohmann::json fields) {
    const bool allowed = consent_.analyticsAllowed();
    // The trace gets its own copy, so "recorded" does not end up in the event.
    nlohmann::json traced = fields;
    traced["call"] = call;
    traced["recorded"] = allowed;
    host_.trace("analytics", traced);
    // Leaving before the event is built keeps sequence_ unchanged: if a refused call falls between
    // events 4 and 6 in time, the later one is numbered 5.
    if (!allowed) return;

    nlohmann::json event = {
        {"id", randomId(idGenerator())},
        {"session", sessionId_},
        {"seq", ++sequence_},
        {"clientTime", host_.clientTimestamp()},
        {"call", call},
    };
    // update() replaces keys that already exist, so a caller's field must not be named id,
    // session, seq, clientTime or call.
    event.update(fields);
    outbox_.append(event);
}

void Services::OnGameStarted(const std::string& levelNumber) {
    record("OnGameStarted", {{"level", validText(levelNumber)}});
}

void Services::OnGameFinished(bool levelComplete, float score, const std::string& levelNumber,
                              const std::optional<EventProperties>& eventProperties) {
    // Pacing hears of the finished game whether or not analytics are allowed.
    pacing_.gameFinished();
    nlohmann::json fields = {{"level", validText(levelNumber)}, {"levelComplete", levelComplete}, {"score", score}};
    // Nested under their own key, the game's properties cannot overwrite level or score.
    if (eventProperties) fields["properties"] = toJson(*eventProperties);
    record("OnGameFinished", std::move(fields));
}

void Services::ShowBanner(const std::function<void(float)>& /*onBannerDisplayed*/) {
    // The desktop build shows no banner, so the callback has nothing to report.
    host_.trace("ad", {{"kind", "banner"}, {"shown", false}});
}

void Services::ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                                const std::optional<std::string>& /*tag*/) {
    const double now = host_.unscaledSeconds();
    bool shown = false;
    // ignoreConditions lifts only the pacing rule; an ad already active or a provider that is not
    // ready still refuses.
    if (!active_ && ads_->isReady(AdKind::Interstitial) && (ignoreConditions || pacing_.allows(now))) {
        active_ = ActiveAd{AdKind::Interstitial, std::move(onComplete), {}, false};
        shown = ads_->show(AdKind::Interstitial, {{}, [this](bool failed) { interstitialClosed(failed); }});
        if (shown) {
            host_.setAdCovering(true);
        } else {
            // The provider declined, so the callback is taken back out of active_ before the slot
            // is cleared, and the last line runs it.
            onComplete = std::move(active_->onInterstitialComplete);
            active_.reset();
        }
    }
    host_.trace("ad", {{"kind", "interstitial"}, {"shown", shown}});
    // shown is tested first, so the moved-from onComplete is not examined after a successful show.
    if (!shown && onComplete) onComplete();
}

void Services::interstitialClosed(bool failed) {
    // A repeated or mismatched report stops here, so the callback cannot be queued twice.
    if (!active_ || active_->kind != AdKind::Interstitial) return;
    auto onComplete = std::move(active_->onInterstitialComplete);
    active_.reset();
    host_.setAdCovering(false);
    // A failed ad neither updates the pacing nor marks the install as having seen one, but its
    // callback is still owed.
    if (!failed) {
        pacing_.interstitialClosed(host_.unscaledSeconds());
        if (store_.getInt(keys::kEverShownInterstitial) != 1) store_.setInt(keys::kEverShownInterstitial, 1);
    }
    if (onComplete) due_.push_back(std::move(onComplete));
}

bool Services::IsRewardedVideoAvailable() const { return !active_ && ads_->isReady(AdKind::Rewarded); }

void Services::ShowRewardedVideo(std::function<void(bool)> onComplete, const std::optional<std::string>& /*tag*/) {
    if (IsRewardedVideoAvailable()) {
        active_ = ActiveAd{AdKind::Rewarded, {}, std::move(onComplete), false};
        const bool shown = ads_->show(AdKind::Rewarded, {[this] { rewardEarned(); }, [this](bool) { rewardedClosed(); }});
        if (shown) {
            host_.setAdCovering(true);
            // The trace and the result now come from rewardEarned() or rewardedClosed().
            return;
        }
        // Loaded but it would not play: a failure, reported now.
        onComplete = std::move(active_->onRewardedComplete);
        active_.reset();
        pacing_.rewardedResult(host_.unscaledSeconds());
    }
    // Reached both when no video was available and when one failed to play; only the failure has
    // touched the pacing.
    host_.trace("ad", {{"kind", "rewarded"}, {"shown", false}, {"result", false}});
    if (onComplete) onComplete(false);
}

void Services::rewardEarned() {
    if (!active_ || active_->kind != AdKind::Rewarded || active_->reported) return;
    // Marks the result as settled: a second reward is ignored and rewardedClosed() will not report
    // false. The ad stays active until it closes, so the game may get its true result while still
    // covered.
    active_->reported = true;
    pacing_.rewardedResult(host_.unscaledSeconds());
    host_.trace("ad", {{"kind", "rewarded"}, {"shown", true}, {"result", true}});
    if (auto onComplete = std::move(active_->onRewardedComplete)) {
        due_.push_back([onComplete = std::move(onComplete)] { onComplete(true); });
    }
}

void Services::rewardedClosed() {
    if (!active_ || active_->kind != AdKind::Rewarded) return;
    const bool reported = active_->reported;
    auto onComplete = std::move(active_->onRewardedComplete);
    // Cleared before the callback is queued, so when it runs the slot no longer holds this ad.
    active_.reset();
    host_.setAdCovering(false);
    // A reward already reported took the video's time; closing without one reports it now.
    if (reported) return;
    pacing_.rewardedResult(host_.unscaledSeconds());
    host_.trace("ad", {{"kind", "rewarded"}, {"shown", true}, {"result", false}});
    if (onComplete) due_.push_back([onComplete = std::move(onComplete)] { onComplete(false); });
}

void Services::SetInterstitialAdsDisplayConditions(int delayInSecondsBeforeFirstInterstitialAd,
                                                   int delayInSecondsBetweenInterstitialAds,
                                                   int maxGamesBetweenInterstitialAds,
                                                   int delayInSecondsBetweenRewardedVideoAndInterstitial) {
    // The ever-shown mark is read afresh, so an interstitial closed earlier in this run counts
    // too.
    pacing_.apply(PacingSettings::fromCall(delayInSecondsBeforeFirstInterstitialAd, delayInSecondsBetweenInterstitialAds,
                                           maxGamesBetweenInterstitialAds,
                                           delayInSecondsBetweenRewardedVideoAndInterstitial),
                  host_.unscaledSeconds(), store_.getInt(keys::kEverShownInterstitial) == 1);
}

void Services::ShowGDPRSettings(std::function<void()> onSettingsClosed) {
    // Requests made while the screen is open share it, and their callbacks run together when it
    // closes, in the order they came.
    if (onSettingsClosed) settingsClosed_.push_back(std::move(onSettingsClosed));
    if (settingsOpen_) {
        host_.trace("ad", {{"kind", "gdpr_settings"}, {"shown", true}});
        return;
    }
    settingsOpen_ = true;
    const auto closed = [this] {
        if (!settingsOpen_) return;
        settingsOpen_ = false;
        // The list is taken out first, so a callback that opens the settings again adds to a fresh
        // list, not the one being walked.
        auto callbacks = std::exchange(settingsClosed_, {});
        for (auto& callback : callbacks) callback();
    };
    const bool shown = consentPresenter_->openSettings(
        consent_.analyticsAllowed(), [this](bool allowed) { consent_.answer(allowed); }, closed);
    host_.trace("ad", {{"kind", "gdpr_settings"}, {"shown", shown}});
    // With no screen to close, the waiting callbacks are answered inside this call.
    if (!shown) closed();
}

void Services::ShowGDPRBanner() {
    bool shown = false;
    if (!bannerOpen_ && consent_.state() == ConsentState::Unanswered) {
        // Set before the presenter is asked, because an answer given inside openBanner() clears
        // it; set afterwards, it would stay true and block later banners.
        bannerOpen_ = true;
        shown = consentPresenter_->openBanner([this](bool allowed) {
            consent_.answer(allowed);
            bannerOpen_ = false;
        });
        if (!shown) bannerOpen_ = false;
    }
    host_.trace("ad", {{"kind", "gdpr_banner"}, {"shown", shown}});
}

void Services::update() {
    // The ads go first so that what they report this frame is delivered this frame.
    ads_->update(host_.unscaledSeconds());
    consentPresenter_->update();
    runDueCallbacks();
}

void Services::runDueCallbacks() {
    // One at a time off the front: a callback may ask for another ad, or throw, and nothing
    // owed is run twice or lost.
    while (!due_.empty()) {
        auto callback = std::move(due_.front());
        due_.pop_front();
        callback();
    }
}

}  // namespace game
