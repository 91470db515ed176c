// SaveKeys: the exact key strings of every saved entry. All progress and settings live in the
// store under these names; nothing else crosses a scene load or a launch.
#pragma once

#include <string>
#include <string_view>

namespace game::SaveKeys {

inline constexpr std::string_view Gem = "Gem";
// Followed by the skin index in decimal: "isUnlockedNail0" .. "isUnlockedNail8".
inline constexpr std::string_view IsUnlockedNailPrefix = "isUnlockedNail";
inline constexpr std::string_view SelectedSkin = "selectedSkin";
inline constexpr std::string_view LastSelectedSkin = "lastSelectedSkin";
inline constexpr std::string_view NewSkinUnlocked = "NewSkinUnlocked";
inline constexpr std::string_view LevelCurrent = "levelCurrent";
inline constexpr std::string_view Lap = "Lap";
inline constexpr std::string_view TotalScene = "totalScene";
inline constexpr std::string_view GiftPreviousLevel = "GiftPreviousLevel";
inline constexpr std::string_view IsZoneChange = "isZoneChange";
inline constexpr std::string_view CurrentTheme = "currentTheme";
inline constexpr std::string_view BonusMultiplier = "bonusMultiplier";
inline constexpr std::string_view Audio = "Audio";
inline constexpr std::string_view Vibration = "vibration";
inline constexpr std::string_view UpgradeCubeLevel = "UpgradeCubeLevel";
inline constexpr std::string_view OfflineEarning = "OfflineEarning";
inline constexpr std::string_view LastShutdownTime = "LastShutdownTime";
inline constexpr std::string_view TimeToCheck = "TimeToCheck";

// "isUnlockedNail" followed by `skin` in decimal.
inline std::string isUnlockedNail(int skin) {
    return std::string(IsUnlockedNailPrefix) + std::to_string(skin);
}

}  // namespace game::SaveKeys
