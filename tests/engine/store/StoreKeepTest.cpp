// A store that can be read is never moved aside: a file or folder that cannot be written is an
// error that leaves everything as it was, and a row no reader can use is skipped, the rest kept.
#include "engine/store/Store.h"

#include "StoreTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using eng::Store;
using ::testing::HasSubstr;
using ::testing::SizeIs;

// Shows which problems make opening a store fail and which are tolerated, and that neither kind
// gets the file moved aside. The base fixture seeds a store, collects report lines in reports_ and
// offers expectUntouched(), which gives permissions back and rereads the seeded values. The
// parameterized test makes the file, its folder or the -shm path unusable and expects a null store
// with one report. The other tests take away read permission or plant bad rows through raw SQL,
// which goes around the Store's typed setters. Cases that rest on permissions skip themselves for
// a user who is not bound by them.
void runSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Sorted because directory_iterator gives entries in no specified order.
std::vector<std::string> folderListing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(folder)) names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class StoreKeepTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder_);
        auto store = open();
        ASSERT_NE(store, nullptr);
        store->setInt("Gem", 52);
        store->setString("selectedSkin", "cube3");
        // Drops whatever the setup reported, so each test counts only the lines from its own
        // open().
        reports_.clear();
    }
    void TearDown() override {
        // Hand every permission back so the scratch folder can be removed.
        fs::permissions(folder_, fs::perms::owner_all);
        if (fs::exists(file_)) fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
    }

    std::unique_ptr<Store> open() {
        return Store::open(file_, [this](std::string_view line) { reports_.emplace_back(line); });
    }

    // The original file must still be in place and hold what was written, nothing moved aside.
    void expectUntouched() {
        // The names are read before permissions are restored and the store is opened again, so
        // they show what the failed open left behind.
        EXPECT_THAT(folderListing(folder_), ::testing::Contains("store.db"));
        for (const auto& name : folderListing(folder_)) EXPECT_THAT(name, ::testing::Not(HasSubstr("corrupt")));
        fs::permissions(folder_, fs::perms::owner_all);
        fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
        std::error_code ec;
        // A folder at this path would make the open below fail just as the first one did. remove()
        // takes it because it is empty.
        if (fs::is_directory(shm())) fs::remove(shm(), ec);
        auto store = open();
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->getInt("Gem"), 52);
        EXPECT_EQ(store->getString("selectedSkin"), "cube3");
    }

    // SQLite keeps the shared-memory index of a write-ahead log under this name, beside the
    // database.
    fs::path shm() const { return file_.string() + "-shm"; }

    storetest::ScratchDir dir_;
    // folder_ builds on dir_ and file_ on folder_, so the declaration order matters.
    fs::path folder_ = dir_.path() / "save";
    fs::path file_ = folder_ / "store.db";
    std::vector<std::string> reports_;
};

struct UnwritableCase {
    const char* name;
    // Called after SetUp has closed its store, so it works on a file that the fixture does not
    // hold open.
    std::function<void(const fs::path& file)> make;
    std::string reportHas;
};

// GoogleTest finds this by argument-dependent lookup. Without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const UnwritableCase& c, std::ostream* out) { *out << c.name; }

// Uses WithParamInterface because StoreKeepTest already derives from ::testing::Test, and
// TestWithParam would bring in a second copy of that base.
class StoreUnwritableTest : public StoreKeepTest, public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(StoreUnwritableTest, IsAnErrorThatLeavesTheStoreAsItWas) {
    GetParam().make(file_);
    // Permissions do not bind root; such a case proves nothing there.
    if (access(file_.c_str(), W_OK) == 0 && access(folder_.c_str(), W_OK) == 0 && !fs::is_directory(shm()))
        GTEST_SKIP() << "permissions do not stop this user from writing";

    EXPECT_EQ(open(), nullptr);
    ASSERT_THAT(reports_, SizeIs(1));
    EXPECT_THAT(reports_[0], HasSubstr("\"" + file_.string() + "\""));
    EXPECT_THAT(reports_[0], HasSubstr(GetParam().reportHas));
    EXPECT_THAT(reports_[0], HasSubstr("left as it is"));
    expectUntouched();
}

// ReadOnlyFolder keeps owner_exec, so the files inside can still be reached but no new one can be
// created. The last case does not depend on permissions, which is why the skip check in the test
// exempts it.
const UnwritableCase kUnwritable[] = {
    {"ReadOnlyFile", [](const fs::path& f) { fs::permissions(f, fs::perms::owner_read); }, "read-only"},
    {"ReadOnlyFolder",
     [](const fs::path& f) { fs::permissions(f.parent_path(), fs::perms::owner_read | fs::perms::owner_exec); },
     "cannot be used"},
    {"SharedMemoryFileIsAFolder", [](const fs::path& f) { fs::create_directory(f.string() + "-shm"); },
     "cannot be used"},
};

INSTANTIATE_TEST_SUITE_P(Cases, StoreUnwritableTest, ::testing::ValuesIn(kUnwritable),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(StoreKeepTest, UnreadableFileIsAnErrorNotAReset) {
    fs::permissions(file_, fs::perms::none);
    // Asks what the current user can really do, so root, who reads the file in spite of its mode,
    // skips the test.
    if (access(file_.c_str(), R_OK) == 0) GTEST_SKIP() << "permissions do not stop this user from reading";
    EXPECT_EQ(open(), nullptr);
    ASSERT_THAT(reports_, SizeIs(1));
    EXPECT_THAT(reports_[0], HasSubstr("left as it is"));
    expectUntouched();
}

TEST_F(StoreKeepTest, RowsWithNoUsableValueAreSkippedAndTheRestKept) {
    runSql(file_,
           "PRAGMA ignore_check_constraints=1;"
           "INSERT INTO entries VALUES('BothSet', 5, 'five');"
           "INSERT INTO entries VALUES('NeitherSet', NULL, NULL);"
           "INSERT INTO entries VALUES('TooBig', 4294967296, NULL);"
           "INSERT INTO entries VALUES('Blob', NULL, x'00ff');");

    auto store = open();
    ASSERT_NE(store, nullptr);
    // The four rows share one report line, which gives the count and names each key.
    ASSERT_THAT(reports_, SizeIs(1));
    EXPECT_THAT(reports_[0], HasSubstr("skipped 4 entries"));
    for (const char* key : {"BothSet", "NeitherSet", "TooBig", "Blob"}) {
        EXPECT_THAT(reports_[0], HasSubstr(std::string("\"") + key + "\""));
        EXPECT_EQ(store->get(key), std::nullopt) << key;
        EXPECT_EQ(store->getInt(key, -1), -1) << key;
        EXPECT_EQ(store->getString(key, "none"), "none") << key;
    }
    // Only the two entries from SetUp are left: the bad rows stay in the table but are not listed.
    EXPECT_THAT(store->entries(), SizeIs(2));
    EXPECT_EQ(store->getInt("Gem"), 52);
    for (const auto& name : folderListing(folder_)) EXPECT_THAT(name, ::testing::Not(HasSubstr("corrupt")));

    // Writing a skipped key repairs it.
    EXPECT_TRUE(store->setInt("BothSet", 6));
    // The row also held the text 'five'. If the write left that in place, both columns would be
    // set and get() would return nullopt again.
    EXPECT_EQ(store->get("BothSet"), eng::StoreValue{6});
}

}  // namespace
