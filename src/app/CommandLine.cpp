// Parsing of the command line into LaunchOptions.
#include "app/CommandLine.h"

#include <charconv>
#include <cstdlib>
#include <functional>
#include <map>

#include "engine/core/LocalTime.h"

namespace app {

namespace {

// The whole text has to be the number. from_chars stops at the first character it can't use, so
// "12x" leaves ptr short of end and is refused, as are a leading space or plus sign, an empty text
// and a value too large for T. With an unsigned T a minus sign is refused too. After "12x", out
// already holds 12, so callers must not use it when this returns false.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Splits at the first 'x': "720x1280" gives 720 and 1280, while in "1x2x3" the rest "2x3" isn't a
// whole number and fails. Both sides must lie in 1..kMaxSizeSide. w and h may be overwritten even
// on failure, which does no harm here because run() then returns the error instead of the options.
bool parseSize(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    return parseNumber(text.substr(0, x), w) && parseNumber(text.substr(x + 1), h) && w > 0 && h > 0 &&
           w <= kMaxSizeSide && h <= kMaxSizeSide;
}

// One pass over the words: run() walks them by index and hands each flag to flag(), which checks
// it and writes the result into options_. Flags with a value move the shared index on through
// value(). The first failure ends the parse, with its message in error_. An instance is meant for
// a single run(), since options_ is never reset.
class Parser {
public:
    explicit Parser(const std::vector<std::string>& args) : args_(args) {}

    std::variant<LaunchOptions, ParseError> run() {
        // The flags before a `store` or `validate` word, checked against it once it comes.
        std::vector<std::string> before;
        // The index is passed to flag() by reference, so the value of a flag is skipped here. In
        // `--scene store` the word "store" is therefore a scene name and doesn't switch the
        // command.
        for (std::size_t i = 0; i < args_.size(); ++i) {
            const std::string& arg = args_[i];
            // Only the first such word switches the command. In `store get store` the command is
            // already Store, so the second "store" becomes a plain argument below.
            if (options_.command == Command::Play && (arg == "store" || arg == "validate")) {
                options_.command = arg == "store" ? Command::Store : Command::Validate;
                // Flags parsed while the command was still Play may not suit the new one:
                // `--data-dir D store list` passes, `--headless store list` is refused here.
                for (const std::string& name : before)
                    if (!takenBy(options_.command, name))
                        return ParseError{name + ": unknown option for '" + arg + "'"};
                continue;
            }
            // A negative number counts as a word, so `store set Gem -5` keeps "-5" as the value to
            // write. An empty word is kept as well, and is tested first so that arg[0] is only
            // read when there is one. Other words starting with '-' go on to flag().
            if (options_.command == Command::Store && (arg.empty() || arg[0] != '-' || isNegativeNumber(arg))) {
                options_.storeArgs.push_back(arg);
                continue;
            }
            // Holds names only, never values, and must be recorded before flag() runs, which may
            // change the command or move the index.
            if (options_.command == Command::Play) before.push_back(arg);
            if (!flag(arg, i)) return ParseError{error_};
        }
        // Checked after the loop so that the order of the two flags doesn't matter.
        if (options_.command == Command::Play && options_.cohort && options_.noCohort)
            return ParseError{"--cohort and --no-cohort cannot be used together"};
        return options_;
    }

private:
    // The options `store` and `validate` take, wherever they stand.
    static bool takenBy(Command command, const std::string& name) {
        return (command == Command::Store && name == "--data-dir") ||
               (command == Command::Validate && name == "--content");
    }
    static bool isNegativeNumber(const std::string& s) { return s.size() > 1 && s[0] == '-' && std::isdigit(s[1]); }

    // Takes the value of `name` at args_[i + 1].
    bool value(const std::string& name, std::size_t& i, std::string& out) {
        // The next word is taken whatever it looks like, which is what lets `--autoplay-lane -0.2`
        // through.
        if (i + 1 >= args_.size()) {
            error_ = name + " needs a value";
            return false;
        }
        out = args_[++i];
        return true;
    }

    // Always returns false, so a caller can report and give up in one return statement.
    bool fail(const std::string& name, const std::string& text, const char* expected) {
        error_ = name + ": '" + text + "' is not " + expected;
        return false;
    }

    // Returns false only with error_ set. The two options shared with `store` and `validate` come
    // first, then everything else is refused for those commands, so the flags further down are for
    // play alone. A repeated flag overwrites its earlier value, except --screenshot, which adds to
    // a list.
    bool flag(const std::string& name, std::size_t& i) {
        bool store = options_.command == Command::Store;
        bool validate = options_.command == Command::Validate;
        if (name == "--data-dir" && !validate) return path(name, i, options_.dataDir);
        if (name == "--content" && !store) return path(name, i, options_.contentDir);
        if (store || validate) {
            error_ = name + ": unknown option for '" + (store ? "store" : "validate") + "'";
            return false;
        }
        // Parsing goes on after this, so a bad flag later in the line still gives an error.
        if (name == "--help" || name == "-h") return set(options_.command, Command::Help);
        if (name == "--version") return set(options_.command, Command::Version);
        if (name == "--headless") return set(options_.headless, true);
        if (name == "--fullscreen") return set(options_.fullscreen, true);
        if (name == "--autoplay") return set(options_.autoplay, true);
        if (name == "--no-cohort") return set(options_.noCohort, true);
        std::string v;
        if (name == "--scene") return value(name, i, v) && (v.empty() ? fail(name, v, "a scene name") : setText(options_.scene, v));
        if (name == "--cohort") return value(name, i, v) && (v.empty() ? fail(name, v, "a cohort name") : setText(options_.cohort, v));
        if (name == "--input") return path(name, i, options_.input);
        if (name == "--trace") return path(name, i, options_.trace);
        if (name == "--log") return path(name, i, options_.log);
        if (name == "--frames") {
            long long n = 0;
            if (!value(name, i, v)) return false;
            if (!parseNumber(v, n) || n < 0) return fail(name, v, "a frame count (0 or more)");
            options_.frames = n;
            return true;
        }
        if (name == "--dt") {
            if (!value(name, i, v)) return false;
            char* end = nullptr;
            float dt = std::strtof(v.c_str(), &end);
            // Written as !(dt > 0) rather than dt <= 0 so that "nan" is refused too, since every
            // ordered comparison with it is false.
            if (v.empty() || *end != '\0' || !(dt > 0.0f) || dt > 1.0f) return fail(name, v, "a frame time in seconds (0 < dt <= 1)");
            options_.dt = dt;
            return true;
        }
        if (name == "--seed") {
            std::uint64_t seed = 0;
            if (!value(name, i, v)) return false;
            if (!parseNumber(v, seed)) return fail(name, v, "a non-negative integer");
            options_.seed = seed;
            return true;
        }
        if (name == "--autoplay-reaction" || name == "--autoplay-error" || name == "--autoplay-lane")
            return value(name, i, v) && autoplayStyle(name, v);
        if (name == "--ads") {
            if (!value(name, i, v)) return false;
            static const std::map<std::string, AdMode> kModes{
                {"watch", AdMode::Watch}, {"abort", AdMode::Abort}, {"none", AdMode::None}};
            auto it = kModes.find(v);
            if (it == kModes.end()) return fail(name, v, "one of watch, abort, none");
            options_.ads = it->second;
            return true;
        }
        if (name == "--now") {
            if (!value(name, i, v)) return false;
            auto dt = eng::parseDateTime(v);
            if (!dt) return fail(name, v, "a date and time YYYY-MM-DDTHH:MM:SS");
            options_.nowTicks = eng::ticksFromDateTime(*dt);
            return true;
        }
        if (name == "--size") {
            if (!value(name, i, v)) return false;
            // The message is a temporary string that lives until the end of the return statement,
            // by which time fail() has copied it into error_.
            if (!parseSize(v, options_.width, options_.height))
                return fail(name, v, ("a size WxH, each side at most " + std::to_string(kMaxSizeSide)).c_str());
            return true;
        }
        if (name == "--screenshot") {
            if (!value(name, i, v)) return false;
            auto colon = v.find(':');
            Screenshot shot;
            // Only the first colon splits, so "120:a:b.png" means frame 120 and file "a:b.png".
            // The last test refuses an empty file name, as in "120:".
            if (colon == std::string::npos || !parseNumber(v.substr(0, colon), shot.frame) || shot.frame < 0 ||
                colon + 1 >= v.size())
                return fail(name, v, "FRAME:FILE.png");
            shot.file = v.substr(colon + 1);
            options_.screenshots.push_back(shot);
            return true;
        }
        error_ = name + ": unknown option (see --help)";
        return false;
    }

    // Both bounds are included and "nan" fails them. The empty text needs its own test: strtof
    // turns it into 0 with end at the terminator, which would pass whenever 0 is in range.
    static bool parseFloat(const std::string& text, float lo, float hi, float& out) {
        char* end = nullptr;
        out = std::strtof(text.c_str(), &end);
        return !text.empty() && *end == '\0' && out >= lo && out <= hi;
    }

    // The built-in player's style; each of these flags turns the built-in player on.
    bool autoplayStyle(const std::string& name, const std::string& v) {
        options_.autoplay = true;
        if (name == "--autoplay-reaction") {
            const auto colon = v.find(':');
            float lo = 0.0f, hi = 0.0f;
            // A single "0.3" sets both ends to 0.3; the comma expression copies lo into hi and
            // yields true. For "0.1:0.4" the second half is parsed with lo as its lower bound, so
            // a reversed "0.4:0.1" is refused. The left side of && must run first, as it fills lo.
            const bool ok = colon == std::string::npos ? parseFloat(v, 0.0f, 2.0f, lo) && (hi = lo, true)
                                                       : parseFloat(v.substr(0, colon), 0.0f, 2.0f, lo) &&
                                                             parseFloat(v.substr(colon + 1), lo, 2.0f, hi);
            if (!ok) return fail(name, v, "SECONDS or MIN:MAX, from 0 to 2 seconds");
            options_.autoplayReactionMin = lo;
            options_.autoplayReactionMax = hi;
            return true;
        }
        float x = 0.0f;
        if (name == "--autoplay-error") {
            if (!parseFloat(v, 0.0f, 1.0f, x)) return fail(name, v, "a share of the track's width from 0 to 1");
            options_.autoplayError = x;
            return true;
        }
        // The caller passes just three names, so what is left here is --autoplay-lane. Its field
        // is optional, which keeps a chosen 0 distinct from no choice.
        if (!parseFloat(v, -0.4f, 0.4f, x)) return fail(name, v, "a sideways offset from -0.4 to 0.4");
        options_.autoplayLane = x;
        return true;
    }

    // Returns true so that flag() can store and report success in one expression.
    template <class T, class V>
    bool set(T& field, V v) {
        field = v;
        return true;
    }
    bool setText(std::optional<std::string>& field, const std::string& v) {
        field = v;
        return true;
    }
    // The field stays untouched on failure. The path is stored as typed; whether it exists isn't
    // checked here.
    bool path(const std::string& name, std::size_t& i, std::optional<std::filesystem::path>& field) {
        std::string v;
        if (!value(name, i, v)) return false;
        if (v.empty()) return fail(name, v, "a path");
        field = v;
        return true;
    }

    // A reference, not a copy: the argument list must outlive the parser.
    const std::vector<std::string>& args_;
    LaunchOptions options_;
    std::string error_;
};

}  // namespace

std::variant<LaunchOptions, ParseError> parseCommandLine(const std::vector<std::string>& args) {
    // The temporary parser lives until run() has returned its result by value, so nothing returned
    // refers to args.
    return Parser(args).run();
}

std::filesystem::path resolveDataDir(const std::optional<std::filesystem::path>& flag) {
    // An explicit flag wins over the environment and is returned as given, even if relative.
    if (flag) return *flag;
    // The XDG rule: a relative XDG_DATA_HOME is invalid and is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "cubetrail";
    // An empty HOME counts as unset; otherwise the result would be a path relative to the working
    // directory.
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "cubetrail";
    return std::filesystem::current_path() / "cubetrail-data";
}

// The default size and the 8192 limit are typed out here, so they have to be changed by hand along
// with LaunchOptions and kMaxSizeSide. In this raw string line breaks and spaces are printed as
// they stand.
std::string usageText() {
    return R"(Usage:
  cubetrail [options]                 play in a window, from the splash scene
    --headless                        no window and no audio device; renders offscreen only for screenshots
    --data-dir DIR                    where the save store lives (default $XDG_DATA_HOME/cubetrail
                                      when it is an absolute path, else ~/.local/share/cubetrail)
    --content DIR                     the content folder (default: found beside the program)
    --scene NAME                      start at this scene instead of the splash (one the content has)
    --frames N                        run N frames, then quit through the normal quit path
    --dt SECONDS                      fixed frame time (headless default 1/60)
    --seed N                          seed every random draw
    --cohort NAME | --no-cohort       force the A/B cohort, or none
    --ads watch|abort|none            how ads resolve headless
    --now YYYY-MM-DDTHH:MM:SS         the local date and time at launch; the clock runs on from it
    --input FILE                      scripted input
    --trace FILE                      JSON-lines trace of what the game did
    --log FILE                        the game's log lines, one per line
    --screenshot FRAME:FILE.png       save the frame rendered at FRAME (repeatable; exit 6 if not saved)
    --size WxH                        window or render size in pixels (default 720x1280, at most 8192 a side)
    --fullscreen                      fill the screen
    --autoplay                        a built-in player plays
    --autoplay-reaction S|MIN:MAX     it steers on what it saw this many seconds ago, aiming anew as often
    --autoplay-error SHARE            each aim misses by up to SHARE of the track's width (drawn from --seed)
    --autoplay-lane X                 it holds the column at offset X (-0.4..0.4) whatever comes
    --help, --version
  cubetrail store list                print every entry as one JSON object
  cubetrail store get KEY | set KEY INT | set-string KEY TEXT | delete KEY     [--data-dir DIR]
  cubetrail store backup FILE         write a consistent copy of the whole store to FILE (a new path
                                      or a regular file), one file
  cubetrail validate [--content DIR]  exit 1 and list every content error, else exit 0
  (--data-dir and --content may also stand before the store or validate word)

Exit codes: 0 normal; 1 no display for a window (use --headless), or validate found errors;
2 bad command line; 3 content error; 4 the store cannot be opened or written, or its output
cannot be written; 5 another game is running on the data folder, or its lock cannot be taken;
6 the --trace, --log or --screenshot file could not be written.
)";
}

}  // namespace app
