// The `cubetrail store` verbs, driven with string streams against a seeded store.
#include "app/StoreCommand.h"

#include "engine/store/Store.h"

#include "StoreTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using ::testing::HasSubstr;

// One command line and everything it must leave behind. Rows that stop before the last two fields
// take their defaults, so they also assert that "Gem" still holds the seeded 5; that is how each
// refused command in the table is shown to have changed nothing there.
struct CommandCase {
    const char* name;
    std::vector<std::string> args;
    // In these tests 0 is success, 1 a get of an absent key, 2 a command line that is wrong, and 4
    // a store, backup target or output that could not be used.
    int exitCode;
    // Compared whole, final newline included, while errHas needs only to occur somewhere in the
    // error text.
    std::string out;
    std::string errHas;  // empty: nothing may be written to err
    // The entry to look at afterwards and what it must hold (nullopt: absent).
    std::string checkKey = "Gem";
    // Holds a typed value, not its text: after set-string with "12" the entry must be the string
    // "12", and the integer 12 would not compare equal.
    std::optional<eng::StoreValue> checkValue = 5;
};

// GoogleTest builds a new fixture for each row, so each command runs on its own folder and freshly
// seeded file, and no row depends on what another one wrote.
class StoreCommandTest : public ::testing::TestWithParam<CommandCase> {
protected:
    // The store is local, so its connection is closed before the command under test opens the same
    // file.
    void SetUp() override {
        auto store = eng::Store::open(file_, nullptr);
        ASSERT_NE(store, nullptr);
        store->setInt("Gem", 5);
        store->setString("name", "Ann");
    }

    // Must stay declared above file_, whose initializer calls dir_.path(); members are initialized
    // in declaration order.
    storetest::ScratchDir dir_;
    std::filesystem::path file_ = dir_.path() / "store.db";
};

TEST_P(StoreCommandTest, Runs) {
    const CommandCase& c = GetParam();
    std::ostringstream out;
    std::ostringstream err;
    // The arguments begin at the verb, without the program name or the word "store", and the
    // store's path is passed separately.
    EXPECT_EQ(app::runStoreCommand(c.args, file_, out, err), c.exitCode);
    EXPECT_EQ(out.str(), c.out);
    if (c.errHas.empty()) {
        EXPECT_EQ(err.str(), "");
    } else {
        EXPECT_THAT(err.str(), HasSubstr(c.errHas));
    }
    // Opened anew after the command has returned, so the check reads what reached the file. An
    // absent key gives nullopt, which is what the Delete row expects.
    auto store = eng::Store::open(file_, nullptr);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->get(c.checkKey), c.checkValue);
}

// The integer rows sit on the edges of 32 bits: -2147483648 is the lowest value and is stored,
// 2147483648 is one past the highest and is refused with 2. The whole argument must be the number,
// so "12x", " 5" and "" are refused too. Deleting an absent key succeeds with 0, while getting one
// exits 1 and prints nothing on either stream.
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

// The row's name becomes part of the test's name, so it must be unique in the table and use only
// letters, digits and underscores.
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
        // The parent folder "fresh" does not exist either, so the check below on the folder
        // catches a read that makes only the directory and no database.
        EXPECT_EQ(app::runStoreCommand(c.args, dir.path() / "fresh" / "store.db", out, err), c.exitCode) << c.args[0];
        EXPECT_EQ(out.str(), c.out) << c.args[0];
        EXPECT_EQ(err.str(), "") << c.args[0];
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "fresh")) << c.args[0];
    }
    storetest::ScratchDir dir;
    const auto file = dir.path() / "fresh" / "store.db";
    std::ostringstream out;
    std::ostringstream err;
    // The contrast to the reads above: the same kind of path, but set has to make both the missing
    // folder and the file.
    EXPECT_EQ(app::runStoreCommand({"set", "Gem", "3"}, file, out, err), 0) << "a write makes the store";
    EXPECT_EQ(eng::Store::open(file, nullptr)->getInt("Gem", 0), 3);
}

TEST(StoreCommandEdgeTest, ListEscapesTextAndSurvivesBadUtf8) {
    storetest::ScratchDir dir;
    const auto file = dir.path() / "store.db";
    // The byte 0xff can occur nowhere in valid UTF-8. The listing must put U+FFFD in its place,
    // the bytes ef bf bd, and escape the quotes and the newline, so that the output stays one line
    // of valid JSON.
    eng::Store::open(file, nullptr)->setString("q", "say \"hi\"\n\xff");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(app::runStoreCommand({"list"}, file, out, err), 0);
    EXPECT_EQ(out.str(), "{\"q\":\"say \\\"hi\\\"\\n\xef\xbf\xbd\"}\n");
}

TEST(StoreCommandEdgeTest, BadCommandLineNeverCreatesAStore) {
    storetest::ScratchDir dir;
    const auto file = dir.path() / "store.db";
    std::ostringstream out;
    std::ostringstream err;
    // The key and the argument count are right and only the value is wrong, so the number has to
    // be checked before the store is opened; opening first would leave a file behind.
    EXPECT_EQ(app::runStoreCommand({"set", "Gem", "x"}, file, out, err), 2);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(StoreCommandEdgeTest, StoreThatCannotBeOpenedExits4) {
    storetest::ScratchDir dir;
    // A regular file stands where the path needs a folder, so the open fails whatever the user's
    // permissions, root included.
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
    // These bytes are no SQLite database. A writing command replaces such a store and says so on
    // err, yet still exits 0, unlike the reading commands in the next test.
    storetest::writeFile(file, "garbage");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(app::runStoreCommand({"set", "Gem", "1"}, file, out, err), 0);
    EXPECT_THAT(err.str(), HasSubstr("started a fresh store"));
    EXPECT_EQ(eng::Store::open(file, nullptr)->getInt("Gem"), 1);
}

// list, get and backup only read: a damaged store is named and left where it is, as it is (the
// game moves it aside when it next starts).
TEST(StoreCommandEdgeTest, ReadingCommandsNeverMoveADamagedStore) {
    const std::vector<std::string> reads[] = {{"list"}, {"get", "Gem"}, {"backup", "copy.db"}};
    for (const auto& args : reads) {
        storetest::ScratchDir dir;
        const auto file = dir.path() / "store.db";
        storetest::writeFile(file, "garbage, not a database");
        std::vector<std::string> withTarget = args;
        // Puts the copy's target inside the scratch folder, where the listing below would find it;
        // a bare "copy.db" would be relative to the working directory.
        if (args[0] == "backup") withTarget[1] = (dir.path() / args[1]).string();
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(app::runStoreCommand(withTarget, file, out, err), 4) << args[0];
        EXPECT_EQ(out.str(), "") << args[0];
        EXPECT_THAT(err.str(), HasSubstr("cannot be read")) << args[0];
        EXPECT_EQ(storetest::readFile(file), "garbage, not a database") << args[0];
        // The damaged file must be the folder's only entry: a store moved aside, an SQLite side
        // file or a begun backup would each show up here.
        for (const auto& item : std::filesystem::directory_iterator(dir.path()))
            EXPECT_EQ(item.path(), file) << args[0] << " left " << item.path();
    }
}

// A store this user may only read (a file or folder of another user's) is read, not refused.
TEST(StoreCommandEdgeTest, ReadingCommandsReadAStoreThisUserMayNotWrite) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    for (const bool folder : {false, true}) {
        storetest::ScratchDir dir;
        const auto data = dir.path() / "data";
        const auto file = data / "store.db";
        eng::Store::open(file, nullptr)->setInt("Gem", 5);
        namespace fs = std::filesystem;
        // First round: the database file itself is read-only. Second round: the file stays
        // writable but its folder does not, so SQLite cannot create the -wal and -shm files it
        // normally keeps beside a database in WAL mode.
        fs::permissions(folder ? data : file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(app::runStoreCommand({"list"}, file, out, err), 0) << folder << err.str();
        EXPECT_EQ(out.str(), "{\"Gem\":5}\n") << folder;
        EXPECT_EQ(app::runStoreCommand({"get", "Gem"}, file, out, err), 0) << folder << err.str();
        // The copy goes outside the data folder, which accepts no new files in the second round.
        EXPECT_EQ(app::runStoreCommand({"backup", (dir.path() / "copy.db").string()}, file, out, err), 0)
            << folder << err.str();
        EXPECT_EQ(eng::Store::open(dir.path() / "copy.db", nullptr)->getInt("Gem"), 5) << folder;
        // Deleting a file takes write permission on its folder, not on the file, so restoring the
        // folder is enough to let the tree be removed in both rounds.
        fs::permissions(data, fs::perms::owner_all);
    }
}

// Output that does not reach standard output (a full disk, /dev/full) is a failure, not success.
TEST(StoreCommandEdgeTest, OutputThatCannotBeWrittenExits4) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    storetest::ScratchDir dir;
    const auto file = dir.path() / "store.db";
    eng::Store::open(file, nullptr)->setInt("Gem", 5);
    for (const std::vector<std::string>& args : {std::vector<std::string>{"list"}, {"get", "Gem"}}) {
        // Opening /dev/full works and every write to it fails with ENOSPC. Output this short fits
        // in the stream's buffer, so the failure appears only on a flush: the command must flush
        // before it decides on its exit code.
        std::ofstream full("/dev/full");
        std::ostringstream err;
        EXPECT_EQ(app::runStoreCommand(args, file, full, err), 4) << args[0];
        EXPECT_THAT(err.str(), HasSubstr("store: could not write the output (No space left on device)")) << args[0];
    }
}

// The copy is one file: it opens on its own, holds what only the live log held, and leaves no
// -wal beside it that would have to travel with it.
TEST(StoreBackupTest, CopyIsOneSelfContainedFileWithEveryWrite) {
    storetest::ScratchDir dir;
    const auto file = dir.path() / "store.db";
    const auto copy = dir.path() / "elsewhere" / "backup.db";
    std::filesystem::create_directories(copy.parent_path());
    // Stays open until the backup is done. Closing the last connection would normally fold the log
    // into the main file and delete it, and the test would no longer show that writes held only in
    // the log are copied.
    auto live = eng::Store::open(file, nullptr);
    live->setInt("Gem", 52);
    live->setString("selectedSkin", "cube3");
    // Checks the premise: there is something in the log for the backup to miss.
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
    // Any line the store logs while opening counts as a failure, so the copy must open without a
    // recovery or a complaint.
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
    // The inner folder makes the target non-empty, and its survival shows that the target was
    // neither cleared nor replaced.
    std::filesystem::create_directories(folder / "inner");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(app::runStoreCommand({"backup", folder.string()}, file, out, err), 4);
    EXPECT_THAT(err.str(), HasSubstr("is a folder"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "inner"));
    // A missing parent folder is an error for backup; it is not created, unlike the store's own
    // folder on a set.
    EXPECT_EQ(app::runStoreCommand({"backup", (dir.path() / "no" / "such" / "b.db").string()}, file, out, err), 4);
    for (const auto& item : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(item.path().filename().string().find("partial"), std::string::npos);
}

// A backup replaces only a regular file: renamed over a link or a device node (run as root, the
// full-disk test device) it would put a file in their place.
TEST(StoreBackupTest, OnlyANewPathOrARegularFileIsReplaced) {
    namespace fs = std::filesystem;
    storetest::ScratchDir dir;
    const auto file = dir.path() / "store.db";
    eng::Store::open(file, nullptr)->setInt("Gem", 1);
    storetest::writeFile(dir.path() / "pointed", "kept");
    fs::create_symlink(dir.path() / "pointed", dir.path() / "link");
    // Stands in for a device node, since making a FIFO needs no root. Opening one normally blocks
    // until the other end is opened, so a command that opened its target before looking at its
    // type could hang here.
    ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
    for (const char* target : {"link", "fifo"}) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(app::runStoreCommand({"backup", (dir.path() / target).string()}, file, out, err), 4) << target;
        EXPECT_THAT(err.str(), HasSubstr("is not a regular file")) << target;
    }
    // The link must still be a link and the file behind it unchanged: the backup neither replaced
    // the link nor wrote through it.
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link"));
    EXPECT_EQ(storetest::readFile(dir.path() / "pointed"), "kept");
    EXPECT_TRUE(fs::is_fifo(dir.path() / "fifo"));
    std::ostringstream out;
    std::ostringstream err;
    // The file the link pointed to, now named directly, is a regular file, so it is replaced even
    // though its old content was no database.
    EXPECT_EQ(app::runStoreCommand({"backup", (dir.path() / "pointed").string()}, file, out, err), 0) << err.str();
    EXPECT_EQ(eng::Store::open(dir.path() / "pointed", nullptr)->getInt("Gem"), 1);
}

}  // namespace
