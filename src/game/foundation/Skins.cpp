/*
 * Checks saved skin numbers against the table range and reads ownership entries, with skin 0
 * serving as the fallback and counting as owned without a lookup.
 */
#include "game/foundation/Skins.h"

#include "engine/store/Store.h"
#include "game/foundation/SaveKeys.h"

namespace game {

bool isSkinIndex(int skin) { return skin >= 0 && skin < kSkinCount; }

int readSkinIndex(const eng::Store& store, std::string_view key) {
    const int skin = store.getInt(key, 0);
    if (isSkinIndex(skin)) return skin;
    // A saved 9 is one past the last index, so it is reported under its key and 0 goes to the
    // caller.
    store.reportCorrection(key, std::to_string(skin), "0", "not a skin index");
    return 0;
}

int selectedSkin(const eng::Store& store) { return readSkinIndex(store, SaveKeys::SelectedSkin); }

bool isSkinUnlocked(const eng::Store& store, int skin) {
    return skin == 0 || store.getInt(SaveKeys::isUnlockedNail(skin), 0) == 1;
}

std::vector<int> lockedSkins(const eng::Store& store) {
    std::vector<int> locked;
    for (int skin = 0; skin < kSkinCount; ++skin)
        if (!isSkinUnlocked(store, skin)) locked.push_back(skin);
    return locked;
}

}  // namespace game
