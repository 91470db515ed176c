// The store entries the services keep for themselves, apart from the game's saved state.
#pragma once

#include <string_view>

namespace game::keys {

// 1 once an interstitial has closed on this install; read when the pacing settings are applied.
inline constexpr std::string_view kEverShownInterstitial = "BrimvaleEverShownInterstitial";
// Launches counted so far; its absence marks the first launch of an install.
inline constexpr std::string_view kLaunchCount = "BrimvaleLaunchCount";
// The group drawn at the first launch, kept even when its test stops running.
inline constexpr std::string_view kCohort = "BrimvaleCohort";
// The player's analytics choice: 1 allowed, 0 refused, absent while not yet answered.
inline constexpr std::string_view kAnalyticsConsent = "BrimvaleAnalyticsConsent";

}  // namespace game::keys
