// Skins: the skin index and skin ownership as the saved entries hold them.
//
// A skin index names one of the nine cube skins, 0..8. Every per-skin table (textures, trail
// colours, prices) is indexed with one, so an index read from the store is checked here first:
// a saved value outside 0..8 (an old or hand-edited save) falls back to skin 0, which every
// player owns, instead of reading past a table.
#pragma once

#include <string_view>
#include <vector>

namespace eng {
class Store;
}

namespace game {

inline constexpr int kSkinCount = 9;
// What the shop's UNLOCK charges; the HUD's shop badge shows once the saved gems reach it.
inline constexpr int kSkinPrice = 3000;
// A skin's turning cube is this template with the skin index after it.
inline constexpr std::string_view kGiftCubeTemplatePrefix = "Prefabs/GiftCubes/Cubes";

bool isSkinIndex(int skin);

// The skin index saved under `key` ("selectedSkin", "lastSelectedSkin"); 0 when absent, not a
// number, or out of range.
int readSkinIndex(const eng::Store& store, std::string_view key);
// readSkinIndex of "selectedSkin".
int selectedSkin(const eng::Store& store);

// Owned exactly when "isUnlockedNail" + skin holds 1; skin 0 is always owned, whatever its entry
// says, so nothing can offer or unlock the default skin.
bool isSkinUnlocked(const eng::Store& store, int skin);
// The skins not owned, in ascending index order; never skin 0.
std::vector<int> lockedSkins(const eng::Store& store);

}  // namespace game
