// The store's reads come from what it last read or wrote only while that is what the database
// holds: writes of other connections (another Store, plain SQLite, another process) are seen by
// the next read, and a write that failed reads as the value kept in memory until it is saved.
#include "engine/store/Store.h"

#include "StoreTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>

namespace {

using eng::Store;
using eng::StoreValue;

class StoreCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        store_ = Store::open(file_, nullptr);
        ASSERT_NE(store_, nullptr);
        ASSERT_EQ(sqlite3_open(file_.c_str(), &raw_), SQLITE_OK);
        sqlite3_busy_timeout(raw_, 2000);
    }
    void TearDown() override { sqlite3_close(raw_); }

    void exec(const std::string& sql) {
        char* error = nullptr;
        ASSERT_EQ(sqlite3_exec(raw_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    }

    storetest::ScratchDir dir_;
    std::filesystem::path file_ = dir_.path() / "store.db";
    std::unique_ptr<Store> store_;
    sqlite3* raw_ = nullptr;
};

// Two Stores and a plain SQLite connection on one file take turns at random; every read of
// either Store must give what the last write of anyone left.
TEST_F(StoreCacheTest, EveryReadSeesTheLastWriteOfAnyConnection) {
    auto other = Store::open(file_, nullptr);
    ASSERT_NE(other, nullptr);
    const std::array<std::string, 4> keys = {"Gem", "vibration", "Audio", "selectedSkin"};
    std::map<std::string, StoreValue> model;
    std::mt19937 random(16);
    for (int step = 0; step < 4000; ++step) {
        const std::string& key = keys[random() % keys.size()];
        Store& store = random() % 2 == 0 ? *store_ : *other;
        const int value = static_cast<int>(random() % 3);  // few values: many writes change nothing
        SCOPED_TRACE("step " + std::to_string(step) + ", key " + key);
        switch (random() % 8) {
            case 0:
            case 1:
                ASSERT_TRUE(store.setInt(key, value));
                model[key] = value;
                break;
            case 2:
                ASSERT_TRUE(store.setString(key, std::to_string(value)));
                model[key] = std::to_string(value);
                break;
            case 3:
                ASSERT_TRUE(store.deleteKey(key));
                model.erase(key);
                break;
            case 4:
                exec("INSERT OR REPLACE INTO entries VALUES('" + key + "', " + std::to_string(value) + ", NULL)");
                model[key] = value;
                break;
            case 5:
                store.checkpoint();
                break;
            default: {
                auto it = model.find(key);
                const std::optional<StoreValue> expected =
                    it != model.end() ? std::optional<StoreValue>(it->second) : std::nullopt;
                ASSERT_EQ(store.get(key), expected);
                ASSERT_EQ(store.hasKey(key), expected.has_value());
                break;
            }
        }
    }
}

// Another process writes "a" then "b" over and over while this one reads "b" then "a" and writes
// a key of its own between reads: "a" can never read older than the "b" before it, and once the
// writer is done both read its last value. Forked before this process opens the file, as SQLite
// wants.
TEST(StoreCacheProcessTest, ReadsNeverLagAnotherProcessWritingAtTheSameTime) {
    constexpr int kWrites = 3000;
    storetest::ScratchDir dir;
    const auto file = dir.path() / "store.db";
    Store::open(file, nullptr).reset();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto writer = Store::open(file, nullptr);
        if (!writer) _exit(3);
        for (int i = 1; i <= kWrites; ++i) {
            if (!writer->setInt("a", i) || !writer->setInt("b", i)) _exit(4);
        }
        _exit(0);
    }
    auto store = Store::open(file, nullptr);
    ASSERT_NE(store, nullptr);
    int lagging = 0;
    for (int i = 0; i < 20000 && store->getInt("b") < kWrites; ++i) {
        const int b = store->getInt("b");
        ASSERT_TRUE(store->setInt("mine", i));
        if (store->getInt("a") < b) ++lagging;
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer failed with status " << status;
    EXPECT_EQ(lagging, 0);
    EXPECT_EQ(store->getInt("a"), kWrites);
    EXPECT_EQ(store->getInt("b"), kWrites);
}

// Writes the database refuses (a trigger another tool put there), on keys already read and not.
struct RefusedCase {
    const char* name;
    bool readFirst;
    bool (*write)(Store& store);
    StoreValue kept;  // what reads give after the refusal: a set is kept in memory, a delete is not
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class StoreRefusedWriteTest : public StoreCacheTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(StoreRefusedWriteTest, ReadsWhatWasKeptAndSavesItOnceTheDatabaseTakesItAgain) {
    ASSERT_TRUE(store_->setInt("Gem", 5));
    exec("CREATE TRIGGER refuseInsert BEFORE INSERT ON entries WHEN new.key = 'Gem' "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END;"
         "CREATE TRIGGER refuseDelete BEFORE DELETE ON entries WHEN old.key = 'Gem' "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    if (GetParam().readFirst) {
        ASSERT_EQ(store_->getInt("Gem"), 5);
    }
    EXPECT_FALSE(GetParam().write(*store_));
    EXPECT_EQ(store_->get("Gem"), std::optional<StoreValue>(GetParam().kept));
    EXPECT_TRUE(store_->hasKey("Gem"));
    EXPECT_EQ(Store::open(file_, nullptr)->get("Gem"), std::optional<StoreValue>(5));
    // Once the database takes writes again, the next one saves what was kept along with its own.
    exec("DROP TRIGGER refuseInsert; DROP TRIGGER refuseDelete;");
    ASSERT_TRUE(store_->setInt("vibration", 0));
    EXPECT_EQ(store_->getInt("vibration", 1), 0);
    EXPECT_EQ(store_->get("Gem"), std::optional<StoreValue>(GetParam().kept));
    EXPECT_TRUE(store_->unsavedKeys().empty());
    EXPECT_EQ(Store::open(file_, nullptr)->get("Gem"), std::optional<StoreValue>(GetParam().kept));
}

const RefusedCase kRefused[] = {
    {"SetIntAfterARead", true, [](Store& s) { return s.setInt("Gem", 6); }, 6},
    {"SetIntUnread", false, [](Store& s) { return s.setInt("Gem", 6); }, 6},
    {"SetStringAfterARead", true, [](Store& s) { return s.setString("Gem", "six"); }, "six"},
    {"DeleteAfterARead", true, [](Store& s) { return s.deleteKey("Gem"); }, 5},
};

INSTANTIATE_TEST_SUITE_P(Cases, StoreRefusedWriteTest, ::testing::ValuesIn(kRefused),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
