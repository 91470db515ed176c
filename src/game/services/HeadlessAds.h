// Headless ads: `--ads watch|abort|none` decides how every ad of a windowless run ends.
//   watch  the ad runs its full length, then closes; a rewarded video earns its reward
//   abort  the viewer closes the ad after one second; a rewarded video earns nothing
//   none   no ad is ever loaded; every request ends at once
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "game/services/AdPresenter.h"
#include "game/services/AdProvider.h"
#include "game/services/HouseAdProvider.h"

namespace game {

enum class HeadlessAdMode { Watch, Abort, None };

std::optional<HeadlessAdMode> parseHeadlessAdMode(std::string_view text);

// Stands in for the viewer: closes early in abort mode, otherwise waits for the end.
class HeadlessAdPresenter final : public AdPresenter {
public:
    static constexpr double kAbortAfterSeconds = 1.0;

    explicit HeadlessAdPresenter(HeadlessAdMode mode) : mode_(mode) {}
    bool open(const AdView& view) override;
    void show(const AdView& view) override { elapsed_ = view.elapsed; }
    bool closePressed() override;
    void close() override {}

private:
    HeadlessAdMode mode_;
    double elapsed_ = 0.0;
};

std::unique_ptr<AdProvider> makeHeadlessAdProvider(HeadlessAdMode mode, HouseAdTiming timing = {});

}  // namespace game
