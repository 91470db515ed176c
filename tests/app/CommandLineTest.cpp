/*
 * Tests how a list of command-line words becomes a LaunchOptions or a ParseError, where the data
 * folder is looked up, and whether the help text matches the README. Accepted command lines go
 * through parseOk, which unwraps the options, while the rejected ones call parseCommandLine
 * directly and search the error's message. The data folder test changes the process environment,
 * so its steps depend on their order. The last test compares texts, using two helpers to cut out
 * the README block and collect flags.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/CommandLine.h"

namespace app {
namespace {

// ADD_FAILURE marks the test failed but does not stop it, so a rejected command line still yields
// default options and the caller's checks run on those.
LaunchOptions parseOk(const std::vector<std::string>& args) {
    auto parsed = parseCommandLine(args);
    if (auto* e = std::get_if<ParseError>(&parsed)) ADD_FAILURE() << e->message;
    return std::get_if<LaunchOptions>(&parsed) ? std::get<LaunchOptions>(parsed) : LaunchOptions{};
}

TEST(CommandLineTest, ReadsEveryPlayOption) {
    LaunchOptions o = parseOk({"--headless", "--data-dir", "/tmp/d", "--scene", "HLevel1", "--frames", "60", "--dt",
                               "0.0166667", "--seed", "7", "--cohort", "ShorterLevel", "--ads", "abort", "--now",
                               "2026-12-23T10:00:00", "--input", "in.txt", "--trace", "t.jsonl", "--log", "l.txt",
                               "--screenshot", "5:a.png", "--screenshot", "9:b.png", "--size", "360x640", "--autoplay"});
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.scene, "HLevel1");
    EXPECT_EQ(o.frames, 60);
    // Floats near 0.0167 lie about 2e-9 apart, so 1e-7 allows some rounding in the conversion but
    // not a wrong digit in the value.
    EXPECT_NEAR(*o.dt, 0.0166667f, 1e-7f);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.cohort, "ShorterLevel");
    EXPECT_EQ(o.ads, AdMode::Abort);
    ASSERT_TRUE(o.nowTicks);
    // Must be an ASSERT: the next checks index element 1, which would read past the end if a
    // repeated --screenshot replaced the first one.
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_EQ(o.screenshots[1].frame, 9);
    EXPECT_EQ(o.screenshots[1].file, "b.png");
    EXPECT_EQ(o.width, 360);
    EXPECT_EQ(o.height, 640);
    EXPECT_TRUE(o.autoplay);
}

TEST(CommandLineTest, AutoplayStyleFlagsTurnTheBuiltInPlayerOn) {
    LaunchOptions plain = parseOk({"--autoplay"});
    EXPECT_EQ(plain.autoplayReactionMax, 0.0f);
    EXPECT_EQ(plain.autoplayError, 0.0f);
    EXPECT_FALSE(plain.autoplayLane);

    // --autoplay itself is absent here: either style flag is enough to switch it on. "0.25:0.4" is
    // split at the colon into the minimum and maximum reaction.
    LaunchOptions sloppy = parseOk({"--autoplay-reaction", "0.25:0.4", "--autoplay-error", "0.2"});
    EXPECT_TRUE(sloppy.autoplay);
    EXPECT_FLOAT_EQ(sloppy.autoplayReactionMin, 0.25f);
    EXPECT_FLOAT_EQ(sloppy.autoplayReactionMax, 0.4f);
    EXPECT_FLOAT_EQ(sloppy.autoplayError, 0.2f);

    // A single number sets both ends of the range, giving a constant reaction of 0.3.
    LaunchOptions fixed = parseOk({"--autoplay-reaction", "0.3"});
    EXPECT_FLOAT_EQ(fixed.autoplayReactionMin, 0.3f);
    EXPECT_FLOAT_EQ(fixed.autoplayReactionMax, 0.3f);

    // The leading dash of "-0.2" must be read as part of the flag's value, not as the start of
    // another option.
    LaunchOptions lane = parseOk({"--autoplay-lane", "-0.2"});
    EXPECT_TRUE(lane.autoplay);
    EXPECT_EQ(lane.autoplayLane, -0.2f);
}

TEST(CommandLineTest, StoreAndValidateTakeTheirOwnWords) {
    LaunchOptions s = parseOk({"store", "set", "Gem", "-5", "--data-dir", "/tmp/x"});
    EXPECT_EQ(s.command, Command::Store);
    // The store keeps its own words in order, including "-5", which must not be taken for an
    // option. The word "store" itself and the --data-dir pair are left out.
    EXPECT_EQ(s.storeArgs, (std::vector<std::string>{"set", "Gem", "-5"}));
    EXPECT_EQ(s.dataDir, "/tmp/x");
    LaunchOptions v = parseOk({"validate", "--content", "/c"});
    EXPECT_EQ(v.command, Command::Validate);
    EXPECT_EQ(v.contentDir, "/c");
}

TEST(CommandLineTest, OptionsMayStandBeforeTheStoreOrValidateWord) {
    LaunchOptions s = parseOk({"--data-dir", "/tmp/x", "store", "list"});
    EXPECT_EQ(s.command, Command::Store);
    EXPECT_EQ(s.storeArgs, (std::vector<std::string>{"list"}));
    EXPECT_EQ(s.dataDir, "/tmp/x");
    LaunchOptions v = parseOk({"--content", "/c", "validate"});
    EXPECT_EQ(v.command, Command::Validate);
    EXPECT_EQ(v.contentDir, "/c");
    // A flag's value is not a command word.
    LaunchOptions play = parseOk({"--scene", "store", "--headless"});
    EXPECT_EQ(play.command, Command::Play);
    EXPECT_EQ(play.scene, "store");
}

TEST(CommandLineTest, BadArgumentsNameTheFlag) {
    // flag is a piece of text the message must contain; some rows use a longer phrase to pin down
    // the reason as well.
    struct Case {
        std::vector<std::string> args;
        std::string flag;
    };
    // Several rows sit on an edge: 8193 is one past the size limit, February 30 has the right
    // shape but is no real date, and "0.4:0.25" has its ends reversed. Others use a flag that is
    // valid elsewhere, such as --frames after validate.
    const Case cases[] = {
        {{"--frames"}, "--frames"},
        {{"--frames", "ten"}, "--frames"},
        {{"--frames", "-1"}, "--frames"},
        {{"--dt", "0"}, "--dt"},
        {{"--dt", "fast"}, "--dt"},
        {{"--seed", "x"}, "--seed"},
        {{"--ads", "maybe"}, "--ads"},
        {{"--now", "2026-02-30T00:00:00"}, "--now"},
        {{"--size", "720"}, "--size"},
        {{"--size", "0x10"}, "--size"},
        {{"--size", "16384x16384"}, "at most 8192"},
        {{"--size", "8193x100"}, "--size"},
        {{"--screenshot", "five:a.png"}, "--screenshot"},
        {{"--screenshot", "5:"}, "--screenshot"},
        {{"--bogus"}, "--bogus"},
        {{"--cohort", "A", "--no-cohort"}, "--cohort"},
        {{"validate", "--frames", "3"}, "--frames"},
        {{"--headless", "store", "list"}, "--headless: unknown option for 'store'"},
        {{"--content", "/c", "store", "list"}, "--content: unknown option for 'store'"},
        {{"--data-dir", "/d", "validate"}, "--data-dir: unknown option for 'validate'"},
        {{"--autoplay-reaction", "-0.1"}, "--autoplay-reaction"},
        {{"--autoplay-reaction", "0.4:0.25"}, "--autoplay-reaction"},
        {{"--autoplay-reaction", "0.2:"}, "--autoplay-reaction"},
        {{"--autoplay-error", "1.5"}, "--autoplay-error"},
        {{"--autoplay-lane", "0.5"}, "--autoplay-lane"},
        {{"--autoplay-lane", "left"}, "--autoplay-lane"},
    };
    for (const auto& c : cases) {
        auto parsed = parseCommandLine(c.args);
        auto* error = std::get_if<ParseError>(&parsed);
        // Stops at the first command line that is wrongly accepted, because the next line
        // dereferences error.
        ASSERT_NE(error, nullptr) << c.args[0];
        EXPECT_NE(error->message.find(c.flag), std::string::npos) << error->message;
    }
}

TEST(CommandLineTest, DataDirFallsBackToXdgThenHome) {
    EXPECT_EQ(resolveDataDir(std::filesystem::path("/given")), "/given");
    setenv("XDG_DATA_HOME", "/xdg", 1);
    // The program's own folder name is appended to XDG_DATA_HOME, whereas a path given explicitly
    // is returned unchanged.
    EXPECT_EQ(resolveDataDir(std::nullopt), "/xdg/cubetrail");
    setenv("HOME", "/home/p", 1);
    // The XDG rules count an empty value as unset and tell programs to ignore relative paths, so
    // each of these must fall through to HOME.
    for (const char* ignored : {"", "relative/xdg", "./xdg"}) {
        setenv("XDG_DATA_HOME", ignored, 1);
        EXPECT_EQ(resolveDataDir(std::nullopt), "/home/p/.local/share/cubetrail") << "XDG_DATA_HOME=" << ignored;
    }
    // A missing variable is a different case from the empty one above, since getenv then returns
    // null.
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(resolveDataDir(std::nullopt), "/home/p/.local/share/cubetrail");
}

// Returning a set drops repeats and order, so two texts may list the same flags in different
// layouts and still compare equal.
std::set<std::string> flagsIn(const std::string& text) {
    // The match is greedy, so "--autoplay-lane" is collected whole rather than as "--autoplay",
    // and it ends at the first space, digit or capital.
    static const std::regex flag("--[a-z][a-z-]*");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), flag); it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

// The README's command-line block, from "## Command line" to the end of its first code block.
std::string readmeCommandLine() {
    // The README is expected beside the content folder. If it can't be opened the text stays
    // empty, the heading isn't found and the result is empty.
    std::ifstream in(std::filesystem::path(CUBETRAIL_SOURCE_CONTENT).parent_path() / "README.md");
    std::stringstream text;
    text << in.rdbuf();
    const std::string readme = text.str();
    const auto section = readme.find("## Command line");
    const auto open = readme.find("```", section);
    // Skips the three backticks of the opening fence; otherwise the search would find that same
    // fence again.
    const auto close = readme.find("```", open + 3);
    if (section == std::string::npos || close == std::string::npos) return {};
    return readme.substr(open, close - open);
}

// --help and the README say the same: the same options, the same exit codes, and where play starts.
TEST(CommandLineTest, HelpKeepsInStepWithTheReadme) {
    const std::string help = usageText();
    const std::string readme = readmeCommandLine();
    // Reports a missing README block as such, before the comparison below would list each flag as
    // a difference.
    ASSERT_FALSE(readme.empty());
    EXPECT_EQ(flagsIn(help), flagsIn(readme));
    // Matched as exact text, so a line break or changed spacing inside either phrase fails the
    // test too.
    for (const char* says : {"play in a window, from the splash scene", "instead of the splash"}) {
        EXPECT_NE(help.find(says), std::string::npos) << says;
        EXPECT_NE(readme.find(says), std::string::npos) << says;
    }
    // Each entry is only the number and the start of its description, so the wording after it can
    // change freely but the number can't.
    for (const char* code : {"0 normal", "1 no display", "2 bad command line", "3 content error", "4 the store",
                             "5 another game", "6 the --trace"})
        EXPECT_NE(help.find(code), std::string::npos) << code;
}

}  // namespace
}  // namespace app
