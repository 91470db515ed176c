// A change to several entries is one commit; a write the disk cannot take is kept in memory and
// saved later, whole; text that is exactly a number reads as that number.
#include "engine/store/Store.h"

#include "StoreTestSupport.h"
#include "support/StoreFaults.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using eng::Store;
using eng::StoreValue;

// What the database file holds for `key`, read past any fault injection (the real VFS).
std::optional<std::int64_t> savedNumber(const std::filesystem::path& file, const char* key) {
    sqlite3* db = nullptr;
    std::optional<std::int64_t> found;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, "unix") == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT int_value FROM entries WHERE key = ?1", -1, &select, nullptr);
        sqlite3_bind_text(select, 1, key, -1, SQLITE_STATIC);
        if (sqlite3_step(select) == SQLITE_ROW) found = sqlite3_column_int64(select, 0);
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return found;
}

class StoreTransactionTest : public ::testing::Test {
protected:
    void SetUp() override {
        store_ = Store::open(file_, [this](std::string_view line) { log_.emplace_back(line); });
        ASSERT_NE(store_, nullptr);
        store_->setWriteListener([this](std::string_view key, const StoreValue& value) {
            const auto* number = std::get_if<std::int32_t>(&value);
            heard_.push_back(std::string(key) + "=" + (number ? std::to_string(*number) : std::get<std::string>(value)));
        });
        store_->setWriteFailureListener([this](std::string_view line) { failures_.emplace_back(line); });
    }

    // A purchase: the charge and the skin.
    bool buySkin() {
        return store_->transaction([](Store::Batch& purchase) {
            purchase.setInt("Gem", purchase.getInt("Gem") - 3000);
            purchase.setInt("isUnlockedNail4", 1);
        });
    }

    storetest::ScratchDir dir_;
    std::filesystem::path file_ = dir_.path() / "store.db";
    testsupport::StoreFaults faults_;  // installed before the store opens, so the store uses it
    std::unique_ptr<Store> store_;
    std::vector<std::string> log_, heard_, failures_;
};

TEST_F(StoreTransactionTest, SavesEveryWriteTogetherAndTheListenerHearsEachKeyOnce) {
    ASSERT_TRUE(store_->setInt("Gem", 3500));
    heard_.clear();
    ASSERT_TRUE(store_->transaction([](Store::Batch& change) {
        change.setInt("Gem", 100);
        change.setInt("Gem", change.getInt("Gem") + 1);  // the batch reads its own writes
        change.setInt("Lap", 2);
    }));
    EXPECT_EQ(heard_, (std::vector<std::string>{"Gem=101", "Lap=2"}));
    EXPECT_EQ(store_->getInt("Gem"), 101);
    EXPECT_EQ(savedNumber(file_, "Gem"), 101);
    EXPECT_EQ(savedNumber(file_, "Lap"), 2);
}

TEST_F(StoreTransactionTest, AFullDiskKeepsThePurchaseInMemoryAndSavesItWholeLater) {
    ASSERT_TRUE(store_->setInt("Gem", 3500));
    heard_.clear();
    faults_.diskFull = true;
    EXPECT_FALSE(buySkin());
    // The game plays on with what it wrote; the file still holds the store as it was.
    EXPECT_EQ(store_->getInt("Gem"), 500);
    EXPECT_EQ(store_->getInt("isUnlockedNail4"), 1);
    EXPECT_EQ(store_->unsavedKeys(), (std::vector<std::string>{"Gem", "isUnlockedNail4"}));
    EXPECT_EQ(savedNumber(file_, "Gem"), 3500);
    EXPECT_EQ(savedNumber(file_, "isUnlockedNail4"), std::nullopt);
    EXPECT_TRUE(heard_.empty());
    ASSERT_EQ(failures_.size(), 2u);
    EXPECT_NE(failures_[0].find("\"Gem\""), std::string::npos) << failures_[0];
    EXPECT_NE(failures_[1].find("\"isUnlockedNail4\""), std::string::npos) << failures_[1];

    // Still full: a gem picked up is kept too, and nothing already named is named again.
    EXPECT_FALSE(store_->setInt("Gem", 501));
    EXPECT_FALSE(store_->retryUnsaved());
    EXPECT_EQ(failures_.size(), 2u);
    EXPECT_EQ(store_->getInt("Gem"), 501);

    faults_.diskFull = false;
    EXPECT_TRUE(store_->retryUnsaved());
    EXPECT_TRUE(store_->unsavedKeys().empty());
    EXPECT_EQ(heard_, (std::vector<std::string>{"Gem=501", "isUnlockedNail4=1"}));
    EXPECT_EQ(savedNumber(file_, "Gem"), 501);
    EXPECT_EQ(savedNumber(file_, "isUnlockedNail4"), 1);
}

TEST_F(StoreTransactionTest, AWriteAfterAFailedOneSavesBothInOneCommit) {
    ASSERT_TRUE(store_->setInt("Gem", 3500));
    faults_.diskFull = true;
    EXPECT_FALSE(buySkin());
    faults_.diskFull = false;
    // Saving the new gem count alone would leave the charge without the skin on disk.
    ASSERT_TRUE(store_->setInt("Gem", 502));
    EXPECT_EQ(savedNumber(file_, "Gem"), 502);
    EXPECT_EQ(savedNumber(file_, "isUnlockedNail4"), 1);
    EXPECT_TRUE(store_->unsavedKeys().empty());
}

TEST_F(StoreTransactionTest, TextUnderANumberKeyIsUsedWhenItIsExactlyAnInteger) {
    struct Case {
        const char* text;
        std::int32_t read;  // with the default 7
        bool logged;
    };
    const Case cases[] = {
        {"208", 208, false},         {"-5", -5, false},   {"0", 0, false},
        {"2147483647", 2147483647, false},
        {"2147483648", 7, true},     {"+5", 7, true},     {" 208", 7, true},
        {"208 ", 7, true},           {"208x", 7, true},   {"", 7, true},
        {"0x10", 7, true},           {"1e3", 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        ASSERT_TRUE(store_->setString("Gem", c.text));
        log_.clear();
        EXPECT_EQ(store_->getInt("Gem", 7), c.read);
        EXPECT_EQ(store_->getInt("Gem", 7), c.read);
        const std::vector<std::string> named =
            c.logged ? std::vector<std::string>{std::string("saved \"Gem\" holds \"") + c.text + "\" (not a number); using 7"}
                     : std::vector<std::string>{};
        EXPECT_EQ(log_, named) << "named once, however often it is read";
        // Left as it is for the game to write when it has a reason of its own.
        EXPECT_EQ(store_->get("Gem"), std::optional<StoreValue>(std::string(c.text)));
    }
}

}  // namespace
