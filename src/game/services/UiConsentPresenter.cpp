/*
 * Shows the consent banner and the privacy settings and reports the player's choices through
 * stored handlers. Each panel is a ScenePanel with its own build method, and update() keeps both
 * up. A banner answer closes the banner, while the settings toggle reports at each press and the
 * screen stays until Close. Handlers are stored only once a panel has opened, and are dropped when
 * it closes.
 */
#include "game/services/UiConsentPresenter.h"

#include <utility>

#include "game/services/PanelParts.h"

namespace game {

namespace {

constexpr glm::vec4 kPanel{0.08f, 0.09f, 0.14f, 0.97f};
constexpr glm::vec4 kShade{0.0f, 0.0f, 0.0f, 0.65f};
constexpr glm::vec4 kAccept{0.18f, 0.62f, 0.32f, 1.0f};
constexpr glm::vec4 kPlain{0.32f, 0.34f, 0.40f, 1.0f};

const char* toggleText(bool allowed) { return allowed ? "Analytics: On" : "Analytics: Off"; }

}  // namespace

UiConsentPresenter::UiConsentPresenter(eng::Engine& engine)
    : banner_(engine, [this](eng::Scene& scene) { return buildBanner(scene); }),
      settings_(engine, [this](eng::Scene& scene) { return buildSettings(scene); }) {}

bool UiConsentPresenter::openBanner(Choice onChoice) {
    // On a refusal the new handler is discarded and false tells the caller that no answer will
    // come.
    if (!banner_.open()) return false;
    bannerChoice_ = std::move(onChoice);
    return true;
}

bool UiConsentPresenter::openSettings(bool analyticsAllowed, Choice onChoice, Closed onClosed) {
    // Set before opening, because buildSettings() takes the toggle's first text from it.
    allowed_ = analyticsAllowed;
    if (!settings_.open()) return false;
    settingsChoice_ = std::move(onChoice);
    settingsClosed_ = std::move(onClosed);
    return true;
}

void UiConsentPresenter::update() {
    banner_.keepUp();
    settings_.keepUp();
}

void UiConsentPresenter::answer(bool allowed) {
    // Closed before the report, so a handler that asks again finds the banner free.
    banner_.close();
    // The member is emptied before the call, so a handler that opens the banner again can store a
    // new choice without losing it, and a second answer finds nothing to call.
    if (auto choice = std::exchange(bannerChoice_, {})) choice(allowed);
}

void UiConsentPresenter::toggle() {
    allowed_ = !allowed_;
    if (eng::Text* label = toggleLabel_.get()) label->setText(toggleText(allowed_));
    // Reported at once, not on closing: two presses starting from On report false, then true.
    if (settingsChoice_) settingsChoice_(allowed_);
}

void UiConsentPresenter::closeSettings() {
    settings_.close();
    settingsChoice_ = {};
    // Runs last, with the screen closed and both handlers cleared, so it may open the settings
    // again.
    if (auto closed = std::exchange(settingsClosed_, {})) closed();
}

eng::SceneObject* UiConsentPresenter::buildBanner(eng::Scene& scene) {
    using panel::Place;
    eng::SceneObject* root = panel::canvas(scene, "ConsentBanner", kSortOrder);
    const Place foot{{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {0.0f, 300.0f}};
    eng::SceneObject* strip = panel::box(scene, "ConsentBannerPanel", *root, foot, kPanel);
    panel::swallowPresses(*strip);
    panel::label(scene, "ConsentBannerText", *strip, Place::centred({0.0f, 70.0f}, {640.0f, 120.0f}),
                 "We use analytics to improve the game.", 30.0f);
    panel::button(scene, kAcceptName, *strip, Place::centred({150.0f, -70.0f}, {260.0f, 100.0f}), "Accept", kAccept,
                  [this] { answer(true); });
    panel::button(scene, kDeclineName, *strip, Place::centred({-150.0f, -70.0f}, {260.0f, 100.0f}), "Decline", kPlain,
                  [this] { answer(false); });
    return root;
}

eng::SceneObject* UiConsentPresenter::buildSettings(eng::Scene& scene) {
    using panel::Place;
    // One above the banner, 31001 against 31000, so the settings cover it when both are open.
    eng::SceneObject* root = panel::canvas(scene, "ConsentSettings", kSortOrder + 1);
    eng::SceneObject* shade = panel::box(scene, "ConsentSettingsShade", *root, Place::fill(), kShade);
    panel::swallowPresses(*shade);
    eng::SceneObject* card =
        panel::box(scene, "ConsentSettingsPanel", *shade, Place::centred({0.0f, 0.0f}, {640.0f, 620.0f}), kPanel);
    panel::label(scene, "ConsentSettingsTitle", *card, Place::centred({0.0f, 220.0f}, {580.0f, 90.0f}),
                 "Privacy settings", 52.0f);
    panel::label(scene, "ConsentSettingsText", *card, Place::centred({0.0f, 90.0f}, {580.0f, 150.0f}),
                 "Analytics show us how the game\nis played, so we can improve it.", 28.0f);
    eng::Button* toggleButton = panel::button(scene, kToggleName, *card,
                                              Place::centred({0.0f, -60.0f}, {420.0f, 100.0f}), toggleText(allowed_),
                                              kPlain, [this] { toggle(); });
    // Kept so that toggle() can change the text in place. A rebuild finds the new label, and
    // allowed_ carries the player's latest setting into it.
    toggleLabel_ = toggleButton->object().getComponentInChildren<eng::Text>();
    panel::button(scene, kCloseName, *card, Place::centred({0.0f, -220.0f}, {260.0f, 100.0f}), "Close", kAccept,
                  [this] { closeSettings(); });
    return root;
}

}  // namespace game
