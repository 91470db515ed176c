/*
 * Builds the ad provider for windowless runs: one without ads for None, otherwise a
 * HouseAdProvider whose presenter plays the viewer.
 */
#include "game/services/HeadlessAds.h"

namespace game {

std::optional<HeadlessAdMode> parseHeadlessAdMode(std::string_view text) {
    if (text == "watch") return HeadlessAdMode::Watch;
    if (text == "abort") return HeadlessAdMode::Abort;
    if (text == "none") return HeadlessAdMode::None;
    return std::nullopt;
}

bool HeadlessAdPresenter::open(const AdView& view) {
    elapsed_ = view.elapsed;
    return mode_ != HeadlessAdMode::None;
}

bool HeadlessAdPresenter::closePressed() {
    // HouseAdProvider tests the full length before asking this, so an ad of one second or less
    // ends as watched even in abort mode.
    return mode_ == HeadlessAdMode::Abort && elapsed_ >= kAbortAfterSeconds;
}

std::unique_ptr<AdProvider> makeHeadlessAdProvider(HeadlessAdMode mode, HouseAdTiming timing) {
    if (mode == HeadlessAdMode::None) return std::make_unique<NoAdProvider>();
    return std::make_unique<HouseAdProvider>(std::make_unique<HeadlessAdPresenter>(mode), timing);
}

}  // namespace game
