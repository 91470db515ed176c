// Opening a store file that cannot be used: it is moved aside untouched and a fresh store starts.
#include "engine/store/Store.h"

#include "StoreTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using eng::Store;
using ::testing::HasSubstr;
using ::testing::SizeIs;
using storetest::readFile;
using storetest::writeFile;

// Checks that Store::open replaces a file it cannot use with an empty working store and keeps the
// old bytes under a dated name beside it. Each bad-file case prepares file_ before the first
// open(); asideFiles() then finds what was moved by its name pattern, and reports_ must hold a
// single line. StoreOpenTest uses the same fixture for the edges: an empty file that needs no
// recovery, a log left beside a bad file, a folder in the way, repeated recoveries and a store
// folder that cannot be made.
void runSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A fixed starting state gives the same bytes on each run, so a failure can be repeated.
std::string garbage(std::size_t size) {
    std::string bytes(size, '\0');
    unsigned state = 12345;
    for (char& c : bytes) {
        // Relies on unsigned arithmetic wrapping around. The byte comes from bits 16 to 23 because
        // the lowest bits of such a generator repeat after a short period.
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 16);
    }
    return bytes;
}

// Files moved aside from `file`, i.e. "<file>.corrupt-YYYYMMDD-HHMMSS[-n]".
std::vector<fs::path> asideFiles(const fs::path& file) {
    // The dots of the file name are escaped so that they match only dots. The whole name must
    // match, so store.db.corrupt-00000000-000000 and the same name ending in -2 are found, while
    // one ending in -wal is not; a moved log is therefore not counted as a second copy.
    const std::regex pattern(std::regex_replace(file.filename().string(), std::regex(R"([.])"), R"(\.)") +
                             R"(\.corrupt-\d{8}-\d{6}(-\d+)?)");
    std::vector<fs::path> found;
    for (const auto& item : fs::directory_iterator(file.parent_path())) {
        if (std::regex_match(item.path().filename().string(), pattern)) found.push_back(item.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

struct BadFileCase {
    const char* name;
    std::function<void(const fs::path&)> make;
};

class StoreRecoveryTest : public ::testing::TestWithParam<BadFileCase> {
protected:
    std::unique_ptr<Store> open() {
        // Each line is copied into a string, since the view need not outlive the call.
        return Store::open(file_, [this](std::string_view line) { reports_.emplace_back(line); });
    }

    storetest::ScratchDir dir_;
    fs::path file_ = dir_.path() / "store.db";
    std::vector<std::string> reports_;
};

TEST_P(StoreRecoveryTest, BadFileIsMovedAsideAndAFreshStoreWorks) {
    GetParam().make(file_);
    // Has to be read before open(), which moves the file away.
    const std::string original = readFile(file_);

    auto store = open();
    ASSERT_NE(store, nullptr);
    ASSERT_THAT(reports_, SizeIs(1));
    const auto aside = asideFiles(file_);
    ASSERT_THAT(aside, SizeIs(1));
    EXPECT_EQ(readFile(aside[0]), original);
    EXPECT_THAT(reports_[0], HasSubstr("\"" + file_.string() + "\" could not be read ("));
    EXPECT_THAT(reports_[0], HasSubstr("moved it to \"" + aside[0].string() + "\" and started a fresh store"));
    // The report includes the cause in brackets and must still fit on one line.
    EXPECT_EQ(reports_[0].find('\n'), std::string::npos);

    EXPECT_TRUE(store->entries().empty());
    store->setInt("Gem", 3);
    // Closes the store first, so the 3 read below has to come from the file.
    store.reset();
    store = open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getInt("Gem"), 3);
    // Still the one report from the first open: the fresh store needs no recovery of its own.
    EXPECT_THAT(reports_, SizeIs(1));
}

// The cases go wrong at different depths: no SQLite header, a correct header with nothing valid
// behind it, sound databases where entries has other columns or is a view, and a good table with
// one ruined page. The explicit length 16 keeps the zero byte that ends the header, and 16 + 4080
// makes 4096 bytes.
const BadFileCase kBadFiles[] = {
    {"Garbage", [](const fs::path& f) { writeFile(f, garbage(8192)); }},
    {"ShortText", [](const fs::path& f) { writeFile(f, "not a database\n"); }},
    {"HeaderThenGarbage",
     [](const fs::path& f) { writeFile(f, std::string("SQLite format 3\0", 16) + garbage(4080)); }},
    {"WrongTableLayout", [](const fs::path& f) { runSql(f, "CREATE TABLE entries(a, b); INSERT INTO entries VALUES(1, 2);"); }},
    {"EntriesIsAView", [](const fs::path& f) { runSql(f, "CREATE VIEW entries AS SELECT 1 AS key;"); }},
    {"DamagedPage",
     [](const fs::path& f) {
         // 500 rows with 100 characters of text each come to about 50000 bytes, far more than
         // three pages of 4096.
         runSql(f,
                "PRAGMA page_size=4096;"
                "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT) WITHOUT ROWID;"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                "INSERT INTO entries SELECT 'key' || i, NULL, printf('%.100c', 'x') FROM n;");
         std::string bytes = readFile(f);
         ASSERT_GT(bytes.size(), 3u * 4096u);
         // Offset 4096 is where the second page starts. The first page, with the file header and
         // the schema, stays intact, so the file still looks like a database until the table is
         // read.
         bytes.replace(4096, 4096, garbage(4096));  // the table's root page
         writeFile(f, bytes);
     }},
};

INSTANTIATE_TEST_SUITE_P(BadFiles, StoreRecoveryTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& param) { return std::string(param.param.name); });

// Gives plain tests the same fixture under a suite name of their own. They have no parameter, so
// GetParam() must not be called in them.
class StoreOpenTest : public StoreRecoveryTest {};

TEST_F(StoreOpenTest, EmptyFileIsAValidEmptyStore) {
    // SQLite takes a file of zero bytes as a database with nothing in it, so this is not damage.
    writeFile(file_, "");
    auto store = open();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(reports_.empty());
    EXPECT_TRUE(asideFiles(file_).empty());
}

TEST_F(StoreOpenTest, LogFilesMoveAsideWithTheDatabase) {
    writeFile(file_, garbage(4096));
    writeFile(file_.string() + "-wal", "stale log");
    auto store = open();
    ASSERT_NE(store, nullptr);
    const auto aside = asideFiles(file_);
    ASSERT_THAT(aside, SizeIs(1));
    // The log keeps its suffix behind the new name and so still belongs to the moved database.
    // Left behind, it would lie beside the fresh store.db.
    EXPECT_EQ(readFile(aside[0].string() + "-wal"), "stale log");
    EXPECT_EQ(store->get("anything"), std::nullopt);
}

TEST_F(StoreOpenTest, RepeatedRecoveryNeverOverwritesAnEarlierCopy) {
    writeFile(file_, "first bad file");
    // The returned store is a temporary and closes at once, so the next writeFile() replaces a
    // file that is no longer open.
    ASSERT_NE(open(), nullptr);
    writeFile(file_, "second bad file");
    ASSERT_NE(open(), nullptr);
    const auto aside = asideFiles(file_);
    ASSERT_THAT(aside, SizeIs(2));
    std::vector<std::string> contents = {readFile(aside[0]), readFile(aside[1])};
    // Both recoveries can fall within one second, so the test does not rely on which name sorts
    // first.
    std::sort(contents.begin(), contents.end());
    EXPECT_THAT(contents, ::testing::ElementsAre("first bad file", "second bad file"));
    EXPECT_THAT(reports_, SizeIs(2));
}

TEST_F(StoreOpenTest, NoStoreWhenItsFolderCannotBeMade) {
    // A regular file where the folder should be: fails for root too, unlike a permission test.
    writeFile(dir_.path() / "blocker", "x");
    auto store = Store::open(dir_.path() / "blocker" / "store.db",
                             [this](std::string_view line) { reports_.emplace_back(line); });
    EXPECT_EQ(store, nullptr);
    ASSERT_THAT(reports_, SizeIs(1));
    EXPECT_THAT(reports_[0], HasSubstr("blocker"));
    // Only the store's own path may be moved aside; a file that blocks its parent folder stays.
    EXPECT_EQ(readFile(dir_.path() / "blocker"), "x");
}

TEST_F(StoreOpenTest, FolderInTheWayIsMovedAsideWhole) {
    fs::create_directories(file_ / "inner");
    auto store = open();
    ASSERT_NE(store, nullptr);
    ASSERT_THAT(reports_, SizeIs(1));
    const auto aside = asideFiles(file_);
    ASSERT_THAT(aside, SizeIs(1));
    // The folder is renamed with its content, in the same way as a bad file.
    EXPECT_TRUE(fs::is_directory(aside[0] / "inner"));
}

}  // namespace
