// UiConsentPresenter: the consent banner and the privacy settings screen on screen for windowed
// runs. The banner sits at the foot of the screen with Accept and Decline and leaves the rest of
// the game playable; the settings screen covers it, with an analytics toggle and Close. Both sort
// below a house ad, above the HUD, and keep presses on them from the game.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/services/ConsentPresenter.h"
#include "game/services/ScenePanel.h"

namespace game {

class UiConsentPresenter final : public ConsentPresenter {
public:
    static constexpr int kSortOrder = 31000;
    static constexpr const char* kAcceptName = "ConsentAcceptButton";
    static constexpr const char* kDeclineName = "ConsentDeclineButton";
    static constexpr const char* kToggleName = "ConsentAnalyticsToggle";
    static constexpr const char* kCloseName = "ConsentCloseButton";

    explicit UiConsentPresenter(eng::Engine& engine);

    bool openBanner(Choice onChoice) override;
    bool openSettings(bool analyticsAllowed, Choice onChoice, Closed onClosed) override;
    // Puts an open panel back after a scene change.
    void update() override;

    eng::SceneObject* banner() const { return banner_.root(); }
    eng::SceneObject* settings() const { return settings_.root(); }

private:
    eng::SceneObject* buildBanner(eng::Scene& scene);
    eng::SceneObject* buildSettings(eng::Scene& scene);
    void answer(bool allowed);
    void toggle();
    void closeSettings();

    ScenePanel banner_;
    ScenePanel settings_;
    Choice bannerChoice_;
    Choice settingsChoice_;
    Closed settingsClosed_;
    bool allowed_ = false;  // what the settings screen shows
    eng::Ref<eng::Text> toggleLabel_;
};

}  // namespace game
