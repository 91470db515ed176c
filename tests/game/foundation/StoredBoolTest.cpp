// StoredBool and the skin entries, read and written through a real store.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "../hud/HudFixture.h"
#include "engine/core/Engine.h"
#include "engine/store/Store.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/Skins.h"
#include "game/foundation/StoredBool.h"

namespace {

// Checks how flags and skin choices are read back from a key-value store, including absent,
// out-of-range and text entries. The fixture opens a store file in a scratch folder and provides
// it to a bare engine, so StoredBool, which takes the engine, and the skin functions, which take
// the store, see the same entries. The table tests delete their key before each case, so no case
// sees the value left by the one before. One test stands outside the fixture and gives its engine
// no store at all.
class SavedState : public testing::Test {
protected:
    SavedState() : store(eng::Store::open(dir.path() / "store.db", [](std::string_view) {})) {
        engine.provide<eng::Store>(store.get());
    }

    // The order of these members matters: dir is built before store, which opens a file inside it.
    // Destruction runs backwards, so the engine goes while the store it was given still exists,
    // and the folder goes last.
    hudtest::ScratchDir dir;
    std::unique_ptr<eng::Store> store;
    eng::Engine engine;
};

TEST_F(SavedState, GetBoolIsTrueOnlyForAStoredOne) {
    struct Case {
        const char* name;
        std::function<void(eng::Store&)> prepare;
        // Expected results of GetBool without a default, with true and with false. A default
        // counts only while the key is absent: a stored 2 reads false even when the default is
        // true.
        bool plain, defaultTrue, defaultFalse;
    };
    const Case cases[] = {
        {"absent", [](eng::Store&) {}, false, true, false},
        {"one", [](eng::Store& s) { s.setInt("isZoneChange", 1); }, true, true, true},
        {"zero", [](eng::Store& s) { s.setInt("isZoneChange", 0); }, false, false, false},
        {"two", [](eng::Store& s) { s.setInt("isZoneChange", 2); }, false, false, false},
        {"minus one", [](eng::Store& s) { s.setInt("isZoneChange", -1); }, false, false, false},
        // Text that is exactly a number reads as that number; any other text as no number.
        {"text one", [](eng::Store& s) { s.setString("isZoneChange", "1"); }, true, true, true},
        {"text", [](eng::Store& s) { s.setString("isZoneChange", "yes"); }, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store->deleteKey("isZoneChange");
        c.prepare(*store);
        EXPECT_EQ(game::StoredBool::GetBool(engine, "isZoneChange"), c.plain);
        EXPECT_EQ(game::StoredBool::GetBool(engine, "isZoneChange", true), c.defaultTrue);
        EXPECT_EQ(game::StoredBool::GetBool(engine, "isZoneChange", false), c.defaultFalse);
    }
}

TEST_F(SavedState, SetBoolStoresOneOrZero) {
    game::StoredBool::SetBool(engine, "isZoneChange", true);
    // The fallback of -1 is neither 1 nor 0, so a write that never happened fails here.
    EXPECT_EQ(store->getInt("isZoneChange", -1), 1);
    game::StoredBool::SetBool(engine, "isZoneChange", false);
    EXPECT_EQ(store->getInt("isZoneChange", -1), 0);
    EXPECT_FALSE(game::StoredBool::GetBool(engine, "isZoneChange", true));
}

TEST(StoredBoolWithoutStore, ReadsDefaultsAndDropsWrites) {
    eng::Engine engine;
    game::StoredBool::SetBool(engine, "isZoneChange", true);
    EXPECT_FALSE(game::StoredBool::GetBool(engine, "isZoneChange"));
    EXPECT_TRUE(game::StoredBool::GetBool(engine, "isZoneChange", true));
}

TEST_F(SavedState, ASkinIndexOutsideTheNineSkinsReadsAsSkinZero) {
    struct Case {
        std::optional<int> stored;
        int read;
    };
    const Case cases[] = {{std::nullopt, 0}, {0, 0}, {4, 4}, {8, 8}, {9, 0}, {99, 0}, {-1, 0}};
    for (const Case& c : cases) {
        store->deleteKey("selectedSkin");
        if (c.stored) store->setInt("selectedSkin", *c.stored);
        // An absent entry prints as -100, a value no case stores.
        EXPECT_EQ(game::selectedSkin(*store), c.read) << c.stored.value_or(-100);
    }
    store->setString("lastSelectedSkin", "3");
    EXPECT_EQ(game::readSkinIndex(*store, game::SaveKeys::LastSelectedSkin), 3);
    store->setString("lastSelectedSkin", "three");
    EXPECT_EQ(game::readSkinIndex(*store, game::SaveKeys::LastSelectedSkin), 0);
}

TEST_F(SavedState, LockedSkinsAreThoseNotHoldingOneAndNeverTheDefaultSkin) {
    EXPECT_EQ(game::lockedSkins(*store), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(game::isSkinUnlocked(*store, 0));
    store->setInt("isUnlockedNail0", 0);
    EXPECT_EQ(game::lockedSkins(*store).front(), 1);
    store->setInt("isUnlockedNail0", 1);
    store->setInt("isUnlockedNail3", 1);
    // A 2 does not unlock: skin 5 stays in the list below, while skin 3, holding 1, drops out.
    store->setInt("isUnlockedNail5", 2);
    EXPECT_EQ(game::lockedSkins(*store), (std::vector<int>{1, 2, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(game::isSkinUnlocked(*store, 3));
    EXPECT_FALSE(game::isSkinUnlocked(*store, 5));
    EXPECT_EQ(game::SaveKeys::isUnlockedNail(8), "isUnlockedNail8");
}

}  // namespace
