// The `cubetrail store` verbs, driven with string streams against a seeded store.
#include "app/StoreCommand.h"

#include "engine/store/Store.h"

#include "StoreTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;

// Drives app::runStoreCommand as a command line would, with an argument vector, a store path and
// two string streams, then checks the exit code, the streams and what a separately opened store
// holds. The ordinary and refused forms of the verbs are rows of one table, run by a single
// parameterized test on a store seeded with one integer and one string. Cases that need another
// starting state, such as no store, a blocked path or a garbage file, are separate tests with
// their own scratch folder. Across them 0 is success, 1 is a get that found nothing, 2 is a
// refused command line and 4 is a store or backup target that could not be used.
struct CommandCase {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    std::string out;
    std::string errHas;  // empty: nothing may be written to err
    // The entry to look at afterwards and what it must hold (nullopt: absent).
    std::string checkKey = "Gem";
    // Defaults to the seeded Gem, so a row that names no check still proves that a read, a refused
    // command or the delete of another key left 5 in place.
    std::optional<eng::StoreValue> checkValue = 5;
};

// GoogleTest builds a new fixture for each row, so the set and delete rows can change entries
// without affecting one another.
class StoreCommandTest : public ::testing::TestWithParam<CommandCase> {
protected:
    void SetUp() override {
        // The store is local to SetUp, so it is closed again before the command under test opens
        // the same file.
        auto store = eng::Store::open(file_, nullptr);
        ASSERT_NE(store, nullptr);
        store->setInt("Gem", 5);
        store->setString("name", "Ann");
    }

    storetest::ScratchDir dir_;
    // Must stay below dir_: members are initialized in declaration order and this initializer
    // reads dir_.path().
    std::filesystem::path file_ = dir_.path() / "store.db";
};

TEST_P(StoreCommandTest, Runs) {
    const CommandCase& c = GetParam();
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(app::runStoreCommand(c.args, file_, out, err), c.exitCode);
    EXPECT_EQ(out.str(), c.out);
    // HasSubstr("") matches any text, so an empty errHas needs its own branch to demand silence.
    if (c.errHas.empty()) {
        EXPECT_EQ(err.str(), "");
    } else {
        EXPECT_THAT(err.str(), HasSubstr(c.errHas));
    }
    // A new connection shows what reached the file, not just what the command claimed. For set Gem
    // 2147483648 that means exit code 2 and a Gem that still reads 5.
    auto store = eng::Store::open(file_, nullptr);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->get(c.checkKey), c.checkValue);
}

// The integer rows sit at the edge of the 32-bit range: -2147483648 is accepted, while 2147483648,
// one above the maximum, is refused. SetStringOverInt shows that set-string keeps "12" as text
// even where an integer stood before. Deleting an absent key exits 0, whereas getting one exits 1.
const CommandCase kCases[] = {
    {"List", {"list"}, 0, "{\"Gem\":5,\"name\":\"Ann\"}\n", ""},
    {"GetInt", {"get", "Gem"}, 0, "5\n", ""},
    {"GetText", {"get", "name"}, 0, "Ann\n", ""},
    {"GetAbsent", {"get", "nope"}, 1, "", ""},
    {"SetInt", {"set", "Gem", "-12"}, 0, "", "", "Gem", -12},
    {"SetMin", {"set", "Gem", "-2147483648"}, 0, "", "", "Gem", std::numeric_limits<std::int32_t>::min()},
    {"SetNewKey", {"set", "Lap", "2"}, 0, "", "", "Lap", 2},
    {"SetString", {"set-string", "name", "Bo b"}, 0, "", "", "name", std::string("Bo b")},
    {"SetStringOverInt", {"set-string", "Gem", "12"}, 0, "", "", "Gem", std::string("12")},
    {"Delete", {"delete", "name"}, 0, "", "", "name", std::nullopt},
    {"DeleteAbsent", {"delete", "nope"}, 0, "", ""},
    {"SetTooBig", {"set", "Gem", "2147483648"}, 2, "", "\"2147483648\" is not a 32-bit integer"},
    {"SetNotANumber", {"set", "Gem", "abc"}, 2, "", "\"abc\""},
    {"SetTrailingJunk", {"set", "Gem", "12x"}, 2, "", "\"12x\""},
    {"SetLeadingSpace", {"set", "Gem", " 5"}, 2, "", "\" 5\""},
    {"SetEmpty", {"set", "Gem", ""}, 2, "", "\"\" is not"},
    {"NoVerb", {}, 2, "", "missing verb"},
    {"UnknownVerb", {"frobnicate"}, 2, "", "unknown verb \"frobnicate\""},
    {"GetWithoutKey", {"get"}, 2, "", "get takes 1 argument(s), got 0"},
    {"SetWithoutValue", {"set", "Gem"}, 2, "", "set takes 2"},
    {"ListWithExtra", {"list", "x"}, 2, "", "list takes 0"},
    {"DeleteTwoKeys", {"delete", "a", "b"}, 2, "", "delete takes 1"},
    {"BackupWithoutFile", {"backup"}, 2, "", "backup takes 1"},
};

// The row's name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Verbs, StoreCommandTest, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

// Reading a data folder that was never made finds nothing there and leaves it unmade.
TEST(StoreCommandEdgeTest, ReadsOfAMissingStoreFindItEmptyAndCreateNothing) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string out;
    } cases[] = {{{"list"}, 0, "{}\n"}, {{"get", "Gem"}, 1, ""}};
    for (const auto& c : cases) {
        storetest::ScratchDir dir;
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(app::runStoreCommand(c.args, dir.path() / "fresh" / "store.db", out, err), c.exitCode) << c.args[0];
        EXPECT_EQ(out.str(), c.out) << c.args[0];
        EXPECT_EQ(err.str(), "") << c.args[0];
        // Looks for the folder and not just the file, which also catches a read that makes the
        // folder but no database.
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "fresh")) << c.args[0];
    }
    storetest::ScratchDir dir;
    const auto file = dir.path() / "fresh" / "store.db";
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(app::runStoreCommand({"set", "Gem", "3"}, file, out, err), 0) << "a write makes the store";
    EXPECT_EQ(eng::Store::open(file, nullptr)->getInt("Gem", 0), 3);
}

TEST(StoreCommandEdgeTest, ListEscapesTextAndSurvivesBadUtf8) {
    storetest::ScratchDir dir;
    const auto file = dir.path() / "store.db";
    // The byte ff never occurs in valid UTF-8. The temporary store is closed at the end of this
    // statement, before the command opens the file.
    eng::Store::open(file, nullptr)->setString("q", "say \"hi\"\n\xff");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(app::runStoreCommand({"list"}, file, out, err), 0);
    // Quotes and newline come out as JSON escapes, and the one bad byte becomes ef bf bd, the
    // UTF-8 form of U+FFFD. The last newline ends the listing itself.
    EXPECT_EQ(out.str(), "{\"q\":\"say \\\"hi\\\"\\n\xef\xbf\xbd\"}\n");
}

TEST(StoreCommandEdgeTest, BadCommandLineNeverCreatesAStore) {
    storetest::ScratchDir dir;
    const auto file = dir.path() / "store.db";
    std::ostringstream out;
    std::ostringstream err;
    // The value has to be checked before the store is opened, since opening it for a set would
    // create the file.
    EXPECT_EQ(app::runStoreCommand({"set", "Gem", "x"}, file, out, err), 2);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(StoreCommandEdgeTest, StoreThatCannotBeOpenedExits4) {
    storetest::ScratchDir dir;
    // A regular file stands where the store's folder should be, so the open fails whatever
    // permissions the user has.
    storetest::writeFile(dir.path() / "blocker", "x");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(app::runStoreCommand({"get", "Gem"}, dir.path() / "blocker" / "store.db", out, err), 4);
    EXPECT_EQ(out.str(), "");
    EXPECT_THAT(err.str(), HasSubstr("blocker"));
}

TEST(StoreCommandEdgeTest, RecoveryIsReportedOnErrAndTheCommandGoesOn) {
    storetest::ScratchDir dir;
    const auto file = dir.path() / "store.db";
    storetest::writeFile(file, "garbage");
    std::ostringstream out;
    std::ostringstream err;
    // Recovery does not count as a failure of the command: the exit code stays 0 and only err
    // tells of it.
    EXPECT_EQ(app::runStoreCommand({"set", "Gem", "1"}, file, out, err), 0);
    EXPECT_THAT(err.str(), HasSubstr("started a fresh store"));
    EXPECT_EQ(eng::Store::open(file, nullptr)->getInt("Gem"), 1);
}

// The copy is one file: it opens on its own, holds what only the live log held, and leaves no
// -wal beside it that would have to travel with it.
TEST(StoreBackupTest, CopyIsOneSelfContainedFileWithEveryWrite) {
    storetest::ScratchDir dir;
    const auto file = dir.path() / "store.db";
    const auto copy = dir.path() / "elsewhere" / "backup.db";
    std::filesystem::create_directories(copy.parent_path());
    // Stays open during the backup, so that the writes can still be in the log when the copy is
    // made.
    auto live = eng::Store::open(file, nullptr);
    live->setInt("Gem", 52);
    live->setString("selectedSkin", "cube3");
    // Secures the premise: with an empty log, a plain copy of store.db would pass too.
    ASSERT_GT(std::filesystem::file_size(file.string() + "-wal"), 0u);

    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(app::runStoreCommand({"backup", copy.string()}, file, out, err), 0);
    EXPECT_EQ(err.str(), "");
    EXPECT_FALSE(std::filesystem::exists(copy.string() + "-wal"));
    EXPECT_EQ(std::filesystem::directory_iterator(copy.parent_path())->path(), copy);
    live.reset();

    // Moved on its own into a new data folder, it is the whole store.
    const auto moved = dir.path() / "new" / "store.db";
    std::filesystem::create_directories(moved.parent_path());
    std::filesystem::copy_file(copy, moved);
    // Any line reported while opening fails the test, so the copy must open without recovery or
    // skipped rows.
    auto restored = eng::Store::open(moved, [](std::string_view line) { ADD_FAILURE() << line; });
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->getInt("Gem"), 52);
    EXPECT_EQ(restored->getString("selectedSkin"), "cube3");
}

TEST(StoreBackupTest, FailedBackupLeavesTheTargetAndNoPartialFile) {
    storetest::ScratchDir dir;
    const auto file = dir.path() / "store.db";
    eng::Store::open(file, nullptr)->setInt("Gem", 1);
    const auto folder = dir.path() / "folder";
    // The inner folder makes the target non-empty, and its survival shows that the target was not
    // replaced.
    std::filesystem::create_directories(folder / "inner");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(app::runStoreCommand({"backup", folder.string()}, file, out, err), 4);
    EXPECT_THAT(err.str(), HasSubstr("is a folder"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "inner"));
    EXPECT_EQ(app::runStoreCommand({"backup", (dir.path() / "no" / "such" / "b.db").string()}, file, out, err), 4);
    // Runs after both failed attempts and looks beside the store for a leftover with "partial" in
    // its name.
    for (const auto& item : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(item.path().filename().string().find("partial"), std::string::npos);
}

}  // namespace
