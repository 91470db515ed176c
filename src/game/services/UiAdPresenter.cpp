/*
 * Puts a full-screen house ad over the game and passes the player's close press back to its
 * caller. open() stores the view and has the ScenePanel raise the panel through build(); show()
 * then refreshes the view and countdown. The close button only sets a flag, which closePressed()
 * hands over once.
 */
#include "game/services/UiAdPresenter.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/input/Pointer.h"
#include "engine/ui/UiSystem.h"
#include "game/services/PanelParts.h"

namespace game {

namespace {

constexpr glm::vec4 kBackdrop{0.04f, 0.05f, 0.10f, 1.0f};
constexpr glm::vec4 kTitle{1.0f, 0.80f, 0.22f, 1.0f};
constexpr glm::vec4 kDim{0.75f, 0.78f, 0.85f, 1.0f};
constexpr glm::vec4 kCloseFace{1.0f, 1.0f, 1.0f, 0.20f};

}  // namespace

UiAdPresenter::UiAdPresenter(eng::Engine& engine)
    : engine_(engine), panel_(engine, [this](eng::Scene& scene) { return build(scene); }) {}

std::string UiAdPresenter::countdownText(double remaining) {
    // Taking off 1e-9 before rounding up keeps floating-point noise from adding a second: 2.4
    // gives 3, 3.0000000001 also gives 3, and a negative time gives 0.
    const long seconds = std::lround(std::ceil(std::max(0.0, remaining) - 1e-9));
    return "Ad ends in " + std::to_string(seconds);
}

bool UiAdPresenter::open(const AdView& view) {
    // Stored before the panel opens, because build() reads the kind and the remaining time from
    // it.
    view_ = view;
    closeRequested_ = false;
    if (!panel_.open()) return false;
    // A press the player began before the ad came up must not go on steering the game under it.
    if (auto* pointer = engine_.find<eng::Pointer>()) pointer->consume();
    // Nor may it click a HUD button when it is released under the ad.
    if (auto* ui = engine_.find<eng::UiSystem>()) ui->cancelPress();
    return true;
}

void UiAdPresenter::show(const AdView& view) {
    view_ = view;
    panel_.keepUp();
    // Fetched after keepUp(), which may have rebuilt the panel and so replaced the label.
    if (eng::Text* countdown = countdown_.get()) countdown->setText(countdownText(view.remaining));
}

bool UiAdPresenter::closePressed() { return std::exchange(closeRequested_, false); }

void UiAdPresenter::close() {
    panel_.close();
    closeRequested_ = false;
}

eng::SceneObject* UiAdPresenter::build(eng::Scene& scene) {
    using panel::Place;
    eng::SceneObject* root = panel::canvas(scene, "AdPanel", kSortOrder);
    eng::SceneObject* backdrop = panel::box(scene, "AdBackdrop", *root, Place::fill(), kBackdrop);
    panel::swallowPresses(*backdrop);
    panel::label(scene, "AdTag", *backdrop, Place::corner({0.0f, 1.0f}, {24.0f, -24.0f}, {320.0f, 56.0f}),
                 "Advertisement", 26.0f, kDim)
        ->alignment = eng::TextAlign::MiddleLeft;
    panel::label(scene, "AdTitle", *backdrop, Place::centred({0.0f, 260.0f}, {660.0f, 150.0f}), "Cubetrail", 104.0f,
                 kTitle);
    panel::label(scene, "AdPitch", *backdrop, Place::centred({0.0f, 70.0f}, {620.0f, 200.0f}),
                 "Stack the cubes, ride the trail\nand beat your best run!", 40.0f);
    // Assigned on each build, so show() writes to the label of the latest panel.
    countdown_ = panel::label(scene, kCountdownName, *backdrop, Place::centred({0.0f, -130.0f}, {620.0f, 80.0f}),
                              countdownText(view_.remaining), 44.0f);
    if (view_.kind == AdKind::Rewarded) {
        panel::label(scene, "AdRewardHint", *backdrop, Place::centred({0.0f, -220.0f}, {620.0f, 100.0f}),
                     "Watch to the end for your reward.\nClosing early gives none.", 28.0f, kDim);
    }
    // The press does not close the panel itself; it waits in closeRequested_ until closePressed()
    // is called.
    panel::button(scene, kCloseButtonName, *backdrop, Place::corner({1.0f, 1.0f}, {-24.0f, -24.0f}, {88.0f, 88.0f}),
                  "X", kCloseFace, [this] { closeRequested_ = true; });
    return root;
}

}  // namespace game
