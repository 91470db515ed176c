// Store reads, writes, defaults and the write listener, on a real database in a scratch folder.
#include "engine/store/Store.h"

#include "StoreTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using eng::Store;
using eng::StoreValue;
using ::testing::ElementsAre;

// Exercises typed reads and writes, defaults, key order, the write listener, a second connection,
// the log checkpoint and bad rows against a real SQLite file. SetUp opens store_ in a folder that
// does not exist yet, and reopen() closes and opens it again, which separates what is in the file
// from what a session might remember. Bad rows go in through a raw SQLite connection while store_
// is open, because setInt and setString cannot express them. Report lines from each open gather in
// reports_.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override { reopen(); }

    void reopen() {
        // Closes the old store first; assigning straight over it would open the new one while the
        // old still held the file.
        store_.reset();
        store_ = Store::open(file_, [this](std::string_view line) { reports_.emplace_back(line); });
        ASSERT_NE(store_, nullptr);
    }

    storetest::ScratchDir dir_;
    std::filesystem::path file_ = dir_.path() / "save" / "store.db";
    std::vector<std::string> reports_;
    // Declared last and so destroyed first: the store closes before reports_, which its callback
    // writes to, and before the scratch folder.
    std::unique_ptr<Store> store_;
};

TEST_F(StoreTest, FreshStoreIsEmptyCreatesItsFolderAndReportsNothing) {
    // No write has happened yet, so opening alone has to create the folder and the file.
    EXPECT_TRUE(std::filesystem::exists(file_));
    EXPECT_TRUE(store_->entries().empty());
    EXPECT_TRUE(reports_.empty());
    EXPECT_EQ(store_->file(), file_);
}

TEST_F(StoreTest, ValuesRoundTripAndSurviveReopen) {
    // The values are ones that a careless encoding would change: 0 and the empty string must not
    // turn into "absent", a long run of digits must stay text, and the string with a zero byte
    // needs its length of 3 because a C string would end after the a.
    const std::vector<std::pair<std::string, StoreValue>> cases = {
        {"zero", 0},
        {"negative", -1},
        {"min", std::numeric_limits<std::int32_t>::min()},
        {"max", std::numeric_limits<std::int32_t>::max()},
        {"empty", std::string()},
        {"text", std::string("637812345678901234")},
        {"utf8", std::string("caf\xc3\xa9 \xe2\x9c\x93")},
        {"nul", std::string("a\0b", 3)},
        {"", 7},  // an empty key is still a key
    };
    for (const auto& [key, value] : cases) {
        if (std::holds_alternative<std::int32_t>(value)) {
            store_->setInt(key, std::get<std::int32_t>(value));
        } else {
            store_->setString(key, std::get<std::string>(value));
        }
    }
    // The first pass reads through the store that wrote the values; the reopen() at its end makes
    // the second pass read them from the file.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "same session" : "after reopen");
        for (const auto& [key, value] : cases) {
            SCOPED_TRACE(key);
            EXPECT_TRUE(store_->hasKey(key));
            EXPECT_EQ(store_->get(key), value);
            if (std::holds_alternative<std::int32_t>(value)) {
                // The fallbacks 99 and "dflt" are not among the stored values, so a missed entry
                // cannot pass by returning its default.
                EXPECT_EQ(store_->getInt(key, 99), std::get<std::int32_t>(value));
            } else {
                EXPECT_EQ(store_->getString(key, "dflt"), std::get<std::string>(value));
            }
        }
        reopen();
    }
}

TEST_F(StoreTest, AbsentKeysAndWrongKindsReadAsTheDefault) {
    store_->setString("name", "Ann");
    store_->setInt("Gem", 5);

    EXPECT_EQ(store_->getInt("missing"), 0);
    EXPECT_EQ(store_->getInt("missing", -1), -1);
    EXPECT_EQ(store_->getString("missing"), "");
    EXPECT_EQ(store_->getString("missing", "x"), "x");
    EXPECT_EQ(store_->get("missing"), std::nullopt);
    EXPECT_FALSE(store_->hasKey("missing"));

    // Both keys exist but hold the other kind. Nothing is converted: Gem holds 5, yet getString
    // gives "x" and not "5".
    EXPECT_EQ(store_->getInt("name", 3), 3);
    EXPECT_EQ(store_->getString("Gem", "x"), "x");
    // Keys are compared byte for byte.
    EXPECT_FALSE(store_->hasKey("gem"));
    EXPECT_FALSE(store_->hasKey("Gem "));
}

TEST_F(StoreTest, OverwriteCanChangeTheKindOfAnEntry) {
    store_->setInt("k", 1);
    store_->setString("k", "one");
    // Writing one kind has to clear the other, or the integer 1 would still be readable beside the
    // text.
    EXPECT_EQ(store_->getInt("k", -1), -1);
    EXPECT_EQ(store_->getString("k"), "one");
    store_->setInt("k", 2);
    EXPECT_EQ(store_->getInt("k"), 2);
    EXPECT_EQ(store_->getString("k", "none"), "none");
    EXPECT_EQ(store_->entries().size(), 1u);
}

TEST_F(StoreTest, DeleteRemovesOnlyThatKeyAndAbsentDeleteIsHarmless) {
    store_->setInt("a", 1);
    store_->setInt("b", 2);
    EXPECT_TRUE(store_->deleteKey("a"));
    // True means that the delete ran without error, not that there was a row to remove.
    EXPECT_TRUE(store_->deleteKey("never-there"));
    EXPECT_FALSE(store_->hasKey("a"));
    EXPECT_EQ(store_->getInt("a", 9), 9);
    EXPECT_EQ(store_->getInt("b"), 2);
}

TEST_F(StoreTest, EntriesAreSortedByKeyBytes) {
    // Capital B is byte 42 hex and small a is 61, so B comes first. The numbered names differ
    // first at '1' against '2', which puts 10 ahead of 2.
    for (const char* key : {"b", "B", "a", "isUnlockedNail10", "isUnlockedNail2"}) store_->setInt(key, 1);
    std::vector<std::string> keys;
    for (const auto& entry : store_->entries()) keys.push_back(entry.key);
    EXPECT_THAT(keys, ElementsAre("B", "a", "b", "isUnlockedNail10", "isUnlockedNail2"));
}

TEST_F(StoreTest, ListenerHearsEachWriteInOrderButNotDeletes) {
    std::vector<std::pair<std::string, StoreValue>> heard;
    // heard is a local captured by reference while store_ lives on in the fixture, so nothing may
    // be written once the test body has ended.
    store_->setWriteListener([&](std::string_view key, const StoreValue& value) {
        // The write has taken effect by the time the listener runs.
        EXPECT_EQ(store_->get(key), value);
        heard.emplace_back(std::string(key), value);
    });
    store_->setInt("Gem", 1);
    store_->setInt("Gem", 1);  // an unchanged value is still a write
    store_->setString("LastShutdownTime", "42");
    store_->deleteKey("Gem");
    EXPECT_THAT(heard, ElementsAre(std::pair<std::string, StoreValue>{"Gem", 1},
                                   std::pair<std::string, StoreValue>{"Gem", 1},
                                   std::pair<std::string, StoreValue>{"LastShutdownTime", std::string("42")}));
}

TEST_F(StoreTest, SecondConnectionSeesWritesAtOnce) {
    // As when `cubetrail store set` runs while the game has the store open.
    auto other = Store::open(file_, nullptr);
    ASSERT_NE(other, nullptr);
    other->setInt("Gem", 40);
    // store_ was open before the other connection wrote, so it must not answer from values it read
    // or cached earlier.
    EXPECT_EQ(store_->getInt("Gem"), 40);
    store_->setString("s", "t");
    EXPECT_EQ(other->getString("s"), "t");
    // Closing one connection must leave the other usable, with the data still there.
    other.reset();
    EXPECT_EQ(store_->getInt("Gem"), 40);
}

TEST_F(StoreTest, CheckpointFoldsTheLogDownToOneWrite) {
    for (int i = 0; i < 50; ++i) store_->setInt(storetest::numberedKey("k", i), i);
    const auto wal = std::filesystem::path(file_.string() + "-wal");
    ASSERT_TRUE(std::filesystem::exists(wal));
    // There must be something to fold, or the size limit after the checkpoint would prove nothing.
    EXPECT_GT(std::filesystem::file_size(wal), 0u);
    store_->checkpoint();
    // What is left is the log's header and the one page the checkpoint itself wrote.
    constexpr std::uintmax_t kLogHeader = 32, kFrameHeader = 24, kPage = 4096;
    // The limit is 32 + 24 + 4096 = 4152 bytes. It is an upper bound, so a shorter log passes too.
    EXPECT_LE(std::filesystem::file_size(wal), kLogHeader + kFrameHeader + kPage);
    // The last of the fifty writes must still be readable after the log has been folded into the
    // database.
    EXPECT_EQ(store_->getInt("k49"), 49);
}

// Rows no version of the game writes, as another tool might leave them.
TEST_F(StoreTest, UnusableStoredValuesReadAsDefaultsAndAreLeftOutOfEntries) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &raw), SQLITE_OK);
    // 4294967296 is 2^32 and -2147483649 is one below the 32-bit minimum. 1.5 and 'abc' keep their
    // own types, because an SQLite INTEGER column converts only what it can turn into an integer
    // without loss.
    const char* rows =
        "INSERT INTO entries VALUES('big', 4294967296, NULL);"
        "INSERT INTO entries VALUES('small', -2147483649, NULL);"
        "INSERT INTO entries VALUES('real', 1.5, NULL);"
        "INSERT INTO entries VALUES('textInIntColumn', 'abc', NULL);"
        "INSERT INTO entries VALUES('blob', NULL, x'00ff');";
    EXPECT_EQ(sqlite3_exec(raw, rows, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    sqlite3_close(raw);
    store_->setInt("good", 1);

    for (const char* key : {"big", "small", "real", "textInIntColumn", "blob"}) {
        SCOPED_TRACE(key);
        // hasKey() tells whether the row exists, not whether its value can be used, so it is true
        // here although get() finds nothing.
        EXPECT_TRUE(store_->hasKey(key));
        EXPECT_EQ(store_->getInt(key, 7), 7);
        EXPECT_EQ(store_->getString(key, "d"), "d");
        EXPECT_EQ(store_->get(key), std::nullopt);
    }
    // Stops the test on a wrong size, so that the index below cannot run past the end of an empty
    // list.
    ASSERT_EQ(store_->entries().size(), 1u);
    EXPECT_EQ(store_->entries()[0].key, "good");
    // A fresh write replaces the bad value.
    store_->setInt("big", 3);
    EXPECT_EQ(store_->getInt("big"), 3);
}

}  // namespace
