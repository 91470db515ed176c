// End-to-end runs of the cubetrail binary through its command line.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "app/Launch.h"
#include "engine/render/ImageIo.h"
#include "engine/store/Store.h"

namespace {

namespace fs = std::filesystem;

struct ProcessResult {
    // Stays -1 when the pipe cannot be opened, and is set to -1 when the shell did not exit
    // normally, so neither case can pass for an exit code that a test expects.
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

ProcessResult shell(const std::string& commandLine) {
    // popen() hands back stdout alone, so stderr is joined to it. The redirection stands at the
    // end of the line and so covers the last command of a chain such as "cd x && cubetrail".
    std::string command = commandLine + " 2>&1";
    ProcessResult run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
    // pclose() waits for the child, so it comes after reading to the end: a child with more output
    // than the pipe holds would otherwise block on writing while this process waited for it.
    int status = pclose(pipe);
    // pclose() returns a wait status, not the exit code itself, so the code has to be unpacked
    // before it can be compared.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The shell splits `args` into words, so callers join their flags with spaces; dataDir() begins
// with one and can be appended to any of them.
ProcessResult cubetrail(const std::string& args) { return shell(std::string(CUBETRAIL_BINARY) + " " + args); }

std::vector<nlohmann::json> readTrace(const fs::path& file) {
    std::vector<nlohmann::json> events;
    std::ifstream in(file);
    // The trace holds one JSON value per line. parse() throws on a malformed or empty line, so a
    // line cut off half way fails the test. A file that cannot be opened gives an empty list,
    // which the callers check for.
    for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
    return events;
}

// Gives each test a folder of its own, named after the process and the test, so that tests running
// side by side share neither a store nor the hold a game has on its data folder.
class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("cubetrail-cli-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier process may have had the same id and left its folder behind; clearing it
        // first lets the test begin without a saved store.
        fs::remove_all(dir);
        // The name of a parameterised test contains a slash and so makes a nested folder, whose
        // parents have to be created too.
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string dataDir() const { return " --data-dir " + (dir / "data").string(); }
    fs::path dir;
};

TEST_F(CliTest, TimedSequenceLogsAtFrameThirtyAndQuitIsNotified) {
    fs::path trace = dir / "t.jsonl";
    ProcessResult run = cubetrail("--headless --content " + std::string(CUBETRAIL_TEST_SCENES) +
                        "/timer --scene Timer --dt 0.0166667 --frames 60 --trace " + trace.string() + dataDir());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto events = readTrace(trace);
    // Fatal, because front() and back() below are undefined on an empty vector.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front()["ev"], "scene");
    EXPECT_EQ(events.front()["name"], "Timer");
    EXPECT_EQ(events.back()["ev"], "quit");
    long long loggedAt = -1;
    bool quitNotified = false;
    for (const auto& e : events) {
        if (e["ev"] == "log" && e["text"] == "half a second") loggedAt = e["frame"];
        if (e["ev"] == "log" && e["text"] == "quit notified") quitNotified = true;
    }
    // Half a second at 0.0166667 s a frame falls at 0.5 / 0.0166667, about frame 30; one frame
    // either way is allowed because summed steps need not land exactly on 0.5. A log line that did
    // not come leaves -1, which is far outside 29 to 31.
    EXPECT_NEAR(static_cast<double>(loggedAt), 30.0, 1.0);
    EXPECT_TRUE(quitNotified);
}

TEST_F(CliTest, StoreCommandsRoundTrip) {
    EXPECT_EQ(cubetrail("store set Gem 5" + dataDir()).exitCode, 0);
    ProcessResult get = cubetrail("store get Gem" + dataDir());
    EXPECT_EQ(get.exitCode, 0);
    EXPECT_EQ(get.output, "5\n");
    EXPECT_EQ(cubetrail("store get Nothing" + dataDir()).exitCode, 1);
    // The data folder may also be named before the store word.
    ProcessResult before = cubetrail(dataDir() + " store list");
    EXPECT_EQ(before.exitCode, 0) << before.output;
    EXPECT_EQ(before.output, "{\"Gem\":5}\n");
}

// The store's output that never reaches standard output fails the command (exit 4, why named).
TEST_F(CliTest, StoreOutputToAFullDiskExits4) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    ASSERT_EQ(cubetrail("store set Gem 5" + dataDir()).exitCode, 0);
    for (const char* verb : {"list", "get Gem"}) {
        ProcessResult run = shell("{ " + std::string(CUBETRAIL_BINARY) + " store " + verb + dataDir() + " >/dev/full; }");
        EXPECT_EQ(run.exitCode, 4) << verb << run.output;
        EXPECT_NE(run.output.find("store: could not write the output"), std::string::npos) << run.output;
    }
}

TEST_F(CliTest, GarbageStoreIsMovedAsideAndTheGameStarts) {
    fs::create_directories(dir / "data");
    {
        // The inner block closes the stream, so all the bytes are in the file before the game
        // opens it.
        std::ofstream garbage(dir / "data" / "store.db", std::ios::binary);
        // The bytes are the same on every run: the low byte of successive multiples of an odd
        // number goes through all 256 values before it repeats, 16 times over in 4096 bytes.
        for (int i = 0; i < 4096; ++i) garbage.put(static_cast<char>((i * 7919) & 0xff));
    }
    ProcessResult run = cubetrail("--headless --content " + std::string(CUBETRAIL_TEST_SCENES) + "/timer --scene Timer --frames 2" +
                        dataDir());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    int asideCount = 0;
    // find() gives 0 only for a name that begins with the prefix, and that comparison adds 1. The
    // total must be exactly one: the bad store is kept, and kept once.
    for (const auto& entry : fs::directory_iterator(dir / "data"))
        asideCount += entry.path().filename().string().find("store.db.corrupt-") == 0;
    EXPECT_EQ(asideCount, 1);
    EXPECT_NE(run.output.find("store"), std::string::npos);
}

TEST_F(CliTest, BadCommandLineExitsTwoNamingTheFlag) {
    for (const char* args : {"--frames nine", "--wobble", "--ads sometimes"}) {
        ProcessResult run = cubetrail(args);
        EXPECT_EQ(run.exitCode, 2) << args;
        // The flag is the text up to the first space. "--wobble" has no space, so find() returns
        // npos and substr() takes the whole word.
        std::string flag = std::string(args).substr(0, std::string(args).find(' '));
        EXPECT_NE(run.output.find(flag), std::string::npos) << run.output;
    }
}

TEST_F(CliTest, MissingRequiredReferenceIsNamedByValidateAndByTheGame) {
    const std::string content = " --content " + std::string(CUBETRAIL_TEST_SCENES) + "/badref";
    ProcessResult validate = cubetrail("validate" + content);
    EXPECT_EQ(validate.exitCode, 1) << validate.output;
    for (const char* word : {"scenes/MissingRef.json", "\"Character\"", "\"_Player\""})
        EXPECT_NE(validate.output.find(word), std::string::npos) << word << " in " << validate.output;

    // The same fault gives 1 from `validate` and 3 from the game, so the two codes are checked
    // apart.
    ProcessResult play = cubetrail("--headless --scene MissingRef --frames 1" + content + dataDir());
    EXPECT_EQ(play.exitCode, 3) << play.output;
    // The game has to repeat the first line of the validation output word for word, which keeps
    // the two reports from drifting apart in their wording.
    std::string firstError = validate.output.substr(0, validate.output.find('\n'));
    EXPECT_NE(play.output.find(firstError), std::string::npos) << play.output;
}

// A scene the content does not have is a mistyped command line: named with the flag, with some of
// the scenes there are, and nothing made in the data folder.
TEST_F(CliTest, UnknownSceneIsABadCommandLineListingScenes) {
    ProcessResult run = cubetrail("--headless --content " + std::string(CUBETRAIL_TEST_SCENES) + "/timer --scene Nowhere --frames 1" +
                        dataDir());
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_EQ(run.output.rfind("cubetrail: --scene: no scene named 'Nowhere' (scenes are ", 0), 0u) << run.output;
    EXPECT_NE(run.output.find("Timer"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(dir / "data"));
}

// Windowed, the window opens while the content loads on another thread; a launch still says what a
// launch doing one after the other said: a content error, and nothing of the display, before a
// missing display.
TEST_F(CliTest, AWindowedLaunchNamesBadContentBeforeAMissingDisplay) {
    // The GL driver is unloaded before a sanitizer's leak check, which then cannot name what it
    // leaked (see tests/CMakeLists.txt); the windowed runs leave that check out.
    const std::string offscreen = "env ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen ";
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ";
    struct Case {
        std::string env;
        const char* scene;
        int exitCode;
        const char* said;
        const char* unsaid;
    };
    const Case cases[] = {
        {offscreen, "Timer", 0, nullptr, "no display"},
        {offscreen, "Nowhere", 2, "Nowhere", "no display"},
        {noDisplay, "Timer", 1, "cubetrail: no display available", nullptr},
        {noDisplay, "Nowhere", 2, "Nowhere", "no display"},
    };
    const fs::path trace = dir / "trace.jsonl";
    for (const auto& c : cases) {
        ProcessResult run = shell(c.env + CUBETRAIL_BINARY + " --content " + CUBETRAIL_TEST_SCENES + "/timer --scene " +
                                  c.scene + " --frames 2 --trace " + trace.string() + dataDir());
        const std::string label = c.env + c.scene;
        EXPECT_EQ(run.exitCode, c.exitCode) << label << ": " << run.output;
        if (c.said) {
            EXPECT_NE(run.output.find(c.said), std::string::npos) << label << ": " << run.output;
        }
        if (c.unsaid) {
            EXPECT_EQ(run.output.find(c.unsaid), std::string::npos) << label << ": " << run.output;
        }
        if (c.exitCode == 0) {
            auto events = readTrace(trace);
            ASSERT_FALSE(events.empty()) << label;
            EXPECT_EQ(events.back()["ev"], "quit") << label;
        }
    }
}

// With no display a windowed launch says so in one line and leaves nothing behind: no data
// folder, no lock, no store, no trace, no launch counted.
TEST_F(CliTest, AWindowedLaunchWithNoDisplayWritesNothing) {
    const fs::path trace = dir / "trace.jsonl";
    ProcessResult run = shell("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + std::string(CUBETRAIL_BINARY) +
                              " --content " + CUBETRAIL_TEST_SCENES + "/timer --scene Timer --frames 2 --trace " +
                              trace.string() + dataDir());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_EQ(run.output.rfind("cubetrail: no display available", 0), 0u) << run.output;
    EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << run.output;
    EXPECT_FALSE(fs::exists(dir / "data"));
    EXPECT_FALSE(fs::exists(trace));
}

// A screenshot that the frame count never reaches is named in a warning; one it reaches is not.
TEST_F(CliTest, AScreenshotPastTheLastFrameIsWarnedOf) {
    // With three frames the shot at frame 1 is reached and the one at frame 3 is not, so the last
    // frame is numbered below 3. The late shot must leave a warning and no file.
    const fs::path late = dir / "late.png";
    // The early shot opens GL, whose driver's leaks cannot even be named (see USES_GL).
    ProcessResult run = shell("ASAN_OPTIONS=detect_leaks=0 " + std::string(CUBETRAIL_BINARY) + " --headless --content " +
                              std::string(CUBETRAIL_TEST_SCENES) + "/timer --scene Timer --frames 3 --screenshot 1:" +
                              (dir / "early.png").string() + " --screenshot 3:" + late.string() + dataDir());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("warning: --screenshot 3:" + late.string()), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("early.png"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(late));
}

// While one game runs on a data folder a second is refused with its own exit code, and the store
// commands keep working beside the first; once it has gone the folder is free again.
TEST_F(CliTest, ASecondGameOnTheSameDataDirIsRefusedWhileTheFirstRuns) {
    const std::string timer = std::string(CUBETRAIL_TEST_SCENES) + "/timer";
    app::LaunchOptions options;
    options.headless = true;
    options.dataDir = dir / "data";
    options.contentDir = timer;
    options.scene = "Timer";
    options.frames = 1;
    std::ostringstream err;
    auto opened = app::Launch::open(options, CUBETRAIL_BINARY, err);
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<app::Launch>>(opened)) << err.str();
    auto first = std::move(std::get<std::unique_ptr<app::Launch>>(opened));

    const std::string game = "--headless --content " + timer + " --scene Timer --frames 1" + dataDir();
    // The refused game opens none of its outputs: this one may be the running game's.
    const fs::path trace = dir / "running.jsonl";
    std::ofstream(trace) << "kept\n";
    ProcessResult second = cubetrail(game + " --trace " + trace.string() + " --log " + trace.string());
    EXPECT_EQ(second.exitCode, 5) << second.output;
    EXPECT_NE(second.output.find("another game is already running on the data folder " + (dir / "data").string()),
              std::string::npos)
        << second.output;
    EXPECT_EQ(fs::file_size(trace), 5u);

    EXPECT_EQ(cubetrail("store set Gem 7" + dataDir()).exitCode, 0);
    EXPECT_EQ(first->store().getInt("Gem", 0), 7);
    EXPECT_EQ(cubetrail("store get Gem" + dataDir()).output, "7\n");

    first.reset();
    ProcessResult later = cubetrail(game);
    EXPECT_EQ(later.exitCode, 0) << later.output;
}

// A lock that cannot be taken at all refuses the game as a held one does, naming why: two games
// side by side would overwrite each other's progress.
TEST_F(CliTest, ALockThatCannotBeTakenRefusesTheGame) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& lock)> make;
        bool needsNonRoot;
    };
    const Case cases[] = {
        {"a folder", [](const fs::path& lock) { fs::create_directories(lock); }, false},
        {"a read-only file",
         [](const fs::path& lock) {
             std::ofstream(lock) << "";
             fs::permissions(lock, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsNonRoot && ::geteuid() == 0) continue;  // root opens any file
        fs::remove_all(dir / "data");
        fs::create_directories(dir / "data");
        c.make(dir / "data" / "game.lock");
        ProcessResult run = cubetrail("--headless --content " + std::string(CUBETRAIL_TEST_SCENES) +
                                      "/timer --scene Timer --frames 1" + dataDir());
        EXPECT_EQ(run.exitCode, 5) << run.output;
        EXPECT_NE(run.output.find("cubetrail: cannot lock the data folder " + (dir / "data").string() + " (" +
                                  (dir / "data" / "game.lock").string() + ": "),
                  std::string::npos)
            << run.output;
        EXPECT_FALSE(fs::exists(dir / "data" / "store.db"));
    }
}

// An installed copy started by name from PATH, in a folder of its own, finds the content installed
// beside it (not the source tree it was built from), plays and validates.
TEST_F(CliTest, AnInstalledCopyStartedByNameFindsItsOwnContent) {
    const fs::path prefix = dir / "prefix";
    ProcessResult install =
        shell(std::string(CUBETRAIL_CMAKE) + " --install " + CUBETRAIL_BUILD_DIR + " --prefix " + prefix.string());
    ASSERT_EQ(install.exitCode, 0) << install.output;
    fs::create_directories(dir / "elsewhere");
    const std::string byName = "cd " + (dir / "elsewhere").string() + " && PATH=" + (prefix / "bin").string() +
                               ":$PATH cubetrail ";

    ProcessResult validate = shell(byName + "validate");
    EXPECT_EQ(validate.exitCode, 0) << validate.output;
    const fs::path installed = fs::weakly_canonical(prefix / "share" / "cubetrail" / "content");
    EXPECT_NE(validate.output.find(" in " + installed.string()), std::string::npos) << validate.output;

    ProcessResult play = shell(byName + "--headless --frames 5" + dataDir());
    EXPECT_EQ(play.exitCode, 0) << play.output;

    // The desktop's menu finds the game by its entry, and the entry's icon by name.
    std::ifstream entry(prefix / "share" / "applications" / "cubetrail.desktop");
    const std::string desktop((std::istreambuf_iterator<char>(entry)), std::istreambuf_iterator<char>());
    for (const char* line : {"[Desktop Entry]\n", "\nType=Application\n", "\nExec=cubetrail\n", "\nIcon=cubetrail\n"})
        EXPECT_NE(desktop.find(line), std::string::npos) << line;
    std::ifstream icon(prefix / "share" / "icons" / "hicolor" / "256x256" / "apps" / "cubetrail.png", std::ios::binary);
    std::string magic(8, '\0');
    icon.read(magic.data(), 8);
    EXPECT_EQ(magic, std::string("\x89PNG\r\n\x1a\n", 8));
}

std::string bundledFontStart(std::size_t bytes) {
    std::ifstream in(fs::path(CUBETRAIL_SOURCE_CONTENT) / "fonts/DejaVuSans.ttf", std::ios::binary);
    std::string start(bytes, '\0');
    in.read(start.data(), static_cast<std::streamsize>(bytes));
    return start;
}

// A one-pixel RGBA PNG whose header declares 20000 x 20000.
std::string pngDeclaring20000ASide() {
    std::vector<std::uint8_t> bytes = eng::encodePng(eng::Image{1, 1, 4, {0, 0, 0, 255}});
    for (std::size_t at : {16u, 20u}) {
        bytes[at] = 0, bytes[at + 1] = 0, bytes[at + 2] = 0x4e, bytes[at + 3] = 0x20;
    }
    return std::string(bytes.begin(), bytes.end());
}

// Content that would stop the game: `validate` lists it (exit 1) and the game names the same
// problem and exits 3, never aborting.
struct BrokenContentCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // relative path -> text ("" removes it)
    std::string messageHas;
    bool gameStops = true;  // false: the game runs on (it says so in its log)
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name in
// its messages, not the bytes of the struct.
void PrintTo(const BrokenContentCase& c, std::ostream* out) { *out << c.name; }

// SetUp() is inherited and makes just the empty folder, so a test has to call makeContent() itself
// before it starts the program.
class BrokenContentTest : public CliTest, public ::testing::WithParamInterface<BrokenContentCase> {
protected:
    // A small complete content folder: one scene, game.json naming it, the real font.
    void makeContent() {
        content = dir / "content";
        fs::create_directories(content / "scenes");
        fs::create_directories(content / "fonts");
        fs::copy_file(fs::path(CUBETRAIL_TEST_SCENES) / "timer/scenes/Timer.json", content / "scenes/Timer.json");
        fs::copy_file(fs::path(CUBETRAIL_SOURCE_CONTENT) / "fonts/DejaVuSans.ttf", content / "fonts/DejaVuSans.ttf");
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before anything reads it.
        std::ofstream(content / "game.json") << R"({"firstScene": "Timer"})";
        // The case's files are laid over the complete folder last, so a case differs from it by
        // its own entries alone: "[1]" replaces game.json, while the empty text of MissingFont
        // removes the font.
        for (const auto& [path, text] : GetParam().files) {
            if (text.empty()) {
                fs::remove(content / path);
            } else {
                fs::create_directories((content / path).parent_path());
                std::ofstream(content / path) << text;
            }
        }
    }
    fs::path content;
};

TEST_P(BrokenContentTest, ValidateListsItAndTheGameNamesIt) {
    makeContent();
    ProcessResult validate = cubetrail("validate --content " + content.string());
    EXPECT_EQ(validate.exitCode, 1) << validate.output;
    EXPECT_NE(validate.output.find(GetParam().messageHas), std::string::npos) << validate.output;

    ProcessResult play = cubetrail("--headless --frames 2 --content " + content.string() + dataDir());
    // MissingFont is the case with `gameStops` false: `validate` still exits 1 for it, but the
    // game plays its two frames, exits 0 and names the font in its output.
    EXPECT_EQ(play.exitCode, GetParam().gameStops ? 3 : 0) << play.output;
    EXPECT_NE(play.output.find(GetParam().messageHas), std::string::npos) << play.output;
}

const BrokenContentCase kBrokenContent[] = {
    {"GarbageGameJson", {{"game.json", "garbage"}}, "game.json: not valid JSON"},
    {"GameJsonNotAnObject", {{"game.json", "[1]"}}, "game.json: expected an object"},
    {"FirstSceneNamesNoScene", {{"game.json", R"({"firstScene": "Nope"})"}}, "no scene named \"Nope\""},
    {"FontIsNotAFont", {{"fonts/DejaVuSans.ttf", "not a font"}}, "fonts/DejaVuSans.ttf: "},
    {"NumberPastDouble",
     {{"scenes/Timer.json", R"({"name":"Timer","objects":[{"name":"A","position":[1e309,0,0]}]})"}},
     "scenes/Timer.json: object \"objects[0].position[0]\": not valid JSON"},
    {"MissingFont", {{"fonts/DejaVuSans.ttf", ""}}, "fonts/DejaVuSans.ttf", false},
    {"FontCutShort", {{"fonts/DejaVuSans.ttf", bundledFontStart(4096)}},
     "fonts/DejaVuSans.ttf: not a usable TrueType font: table"},
    {"ImageOverTheSizeCap",
     {{"scenes/Timer.json",
       R"({"name":"Timer","objects":[{"name":"Picture","components":[{"type":"UiImage","fields":{"sprite":"Graphics/Huge"}}]}]})"},
      {"Resources/Graphics/Huge.png", pngDeclaring20000ASide()}},
     "Huge.png: 20000x20000 pixels is larger than images may be (4096 a side)"},
    {"CohortsWithARepeatedKey", {{"services/cohorts.json", R"({"share": 0.1, "tests": ["A"], "tests": ["B"]})"}},
     "the key appears twice in one object", false},
    {"CohortsPastDouble", {{"services/cohorts.json", R"({"share": 1e309, "tests": ["A"]})"}}, "not valid JSON",
     false},
};

// The case's name becomes the end of the test's name, so GoogleTest needs it to be unique and free
// of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenContentTest, ::testing::ValuesIn(kBrokenContent),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(CliTest, ValidateRefusesFoldersWithoutScenes) {
    fs::create_directories(dir / "empty");
    // The first folder exists without scenes and the second was not created; neither may be
    // reported as OK.
    for (const fs::path& folder : {dir / "empty", dir / "missing"}) {
        ProcessResult run = cubetrail("validate --content " + folder.string());
        EXPECT_EQ(run.exitCode, 1) << folder << run.output;
        EXPECT_EQ(run.output.find("content OK"), std::string::npos) << run.output;
    }
    EXPECT_NE(cubetrail("validate --content " + (dir / "empty").string()).output.find("holds no scenes"),
              std::string::npos);
}

TEST_F(CliTest, OutputThatCannotBeWrittenIsAnErrorOfItsOwn) {
    const std::string run = "--headless --content " + std::string(CUBETRAIL_TEST_SCENES) + "/timer --scene Timer --frames 40" + dataDir();
    // /dev/full can be opened but fails writes as a full disk does, so the error shows up when
    // output is written out and not when the file is opened.
    for (const char* flag : {"--trace", "--log"}) {
        ProcessResult result = cubetrail(run + " " + flag + " /dev/full");
        EXPECT_EQ(result.exitCode, 6) << flag << result.output;
        EXPECT_NE(result.output.find(std::string(flag) + ": could not write all of /dev/full"), std::string::npos)
            << result.output;
    }
}

// A screenshot that cannot be written fails the run as a trace or log that cannot be written does.
TEST_F(CliTest, AScreenshotThatCannotBeWrittenExits6) {
    const std::string run = "ASAN_OPTIONS=detect_leaks=0 " + std::string(CUBETRAIL_BINARY) + " --headless --content " +
                            std::string(CUBETRAIL_TEST_SCENES) + "/timer --scene Timer --frames 3" + dataDir();
    for (const fs::path& target : {dir / "no" / "such" / "folder" / "shot.png", fs::path("/dev/full")}) {
        if (!target.has_parent_path() || (target == "/dev/full" && !fs::exists(target))) continue;
        ProcessResult result = shell(run + " --screenshot 1:" + target.string());
        EXPECT_EQ(result.exitCode, 6) << target << result.output;
        EXPECT_NE(result.output.find("cubetrail: screenshot " + target.string() + " not saved (cannot write"),
                  std::string::npos)
            << result.output;
    }
}

// A file named on the command line that cannot be opened at all is a bad command line; the run
// does not start (exit 6 is for a record that was opened and then lost lines).
TEST_F(CliTest, FilesThatCannotBeOpenedAreABadCommandLine) {
    const std::string missing = (dir / "no" / "such").string();
    const std::pair<std::string, std::string> cases[] = {
        {"--input " + dir.string(), "--input: " + dir.string() + ": is a folder"},
        {"--trace " + missing + "/t.jsonl", "cubetrail: --trace: cannot write " + missing + "/t.jsonl"},
        {"--log " + missing + "/l.txt", "cubetrail: --log: cannot write " + missing + "/l.txt"},
    };
    for (const auto& [flag, says] : cases) {
        ProcessResult result = cubetrail("--headless --content " + std::string(CUBETRAIL_TEST_SCENES) +
                                         "/timer --scene Timer --frames 2 " + flag + dataDir());
        EXPECT_EQ(result.exitCode, 2) << flag << ": " << result.output;
        EXPECT_NE(result.output.find(says), std::string::npos) << result.output;
    }
}

}  // namespace
