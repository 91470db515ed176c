// Launch: wires one run together (content, log and trace, store, services, systems, first scene)
// and hands the frame loop to the platform layer.
#include "app/Launch.h"

#include <algorithm>
#include <fstream>
#include <future>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ContentSetup.h"
#include "app/ExitCodes.h"
#include "app/GameContent.h"
#include "app/ServicesLaunch.h"
#include "app/StoreCheckpoint.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/BackgroundWork.h"
#include "engine/core/Engine.h"
#include "engine/core/LocalTime.h"
#include "engine/input/InputScript.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Pointer.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/AppLoop.h"
#include "engine/platform/Vibration.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/store/Store.h"
#include "engine/store/StoreLock.h"
#include "engine/ui/UiSystem.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/hud/BackKey.h"

namespace app {

namespace {

// Frames are counted from 0, so a screenshot at or past --frames would never be taken.
void warnOfScreenshotsPastTheEnd(const LaunchOptions& options, std::ostream& err) {
    if (!options.frames) return;
    for (const auto& shot : options.screenshots)
        if (shot.frame >= *options.frames)
            err << "cubetrail: warning: --screenshot " << shot.frame << ":" << shot.file.string()
                << " is past the last frame (--frames " << *options.frames << " runs frames 0 to "
                << *options.frames - 1 << "); it will not be taken\n";
}

// A scene named on the command line that the content does not have is a mistyped command line.
std::string unknownSceneLine(const std::string& scene, std::vector<std::string> names) {
    constexpr std::size_t kShown = 6;
    std::sort(names.begin(), names.end());
    std::string line = "--scene: no scene named '" + scene + "'";
    if (names.empty()) return line + " (the content has no scenes)";
    line += " (scenes are ";
    for (std::size_t i = 0; i < std::min(names.size(), kShown); ++i) line += (i > 0 ? ", " : "") + names[i];
    if (names.size() > kShown) line += ", ... " + std::to_string(names.size()) + " in all";
    return line + ")";
}

nlohmann::json storeValueJson(const eng::StoreValue& value) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) return *number;
    return std::get<std::string>(value);
}

}  // namespace

// Declared in the order of their lifetimes: what is declared first goes last, so the scene's
// components never outlive the store, the log or the content they use.
struct Launch::State {
    LaunchOptions options;
    std::filesystem::path dataDir;  // where the store and the analytics outbox live
    std::unique_ptr<eng::StoreLock> dataDirLock;  // held while the game runs, let go last
    std::unique_ptr<ContentSetup> content;
    std::ofstream logFile;
    bool logFailed = false;
    std::unique_ptr<eng::Store> store;
    std::optional<eng::InputScript> script;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<ServicesLaunch> services;
    std::function<void(long long)> beforeFrame;
    // Windowed: the window opened while the content loaded, or why there is none.
    std::unique_ptr<eng::AppWindow> window;
    std::string noWindow;
};

namespace {

bool connectOutputs(Launch::State& s, std::ostream& err);
bool lockDataDir(Launch::State& s, std::ostream& err);
bool openStore(Launch::State& s, std::ostream& err);
int outputsWritten(const Launch::State& s, std::ostream& err);
bool storeSaved(const eng::Store& store, std::ostream& err);
void addSystems(Launch::State& s, std::shared_ptr<eng::Font> font, std::unique_ptr<eng::PhysicsWorld> physics);
std::launch besideTheStore(const LaunchOptions& options);
eng::AppConfig appConfigOf(const LaunchOptions& options);

}  // namespace

std::variant<std::unique_ptr<Launch>, int> Launch::open(const LaunchOptions& options,
                                                         const std::filesystem::path& executable,
                                                         std::ostream& err) {
    if (options.headless) return load(options, executable, err, {});
    // Until the loading is done only it writes to `err`. It reads the content meanwhile, but takes
    // the data folder, opens the outputs, the store and the sound device only once a window is
    // there: a launch with no display leaves nothing behind.
    std::promise<bool> windowOpened;
    auto loading = std::async(eng::kOwnThread, [&, opened = windowOpened.get_future().share()] {
        return load(options, executable, err, opened);
    });
    std::string noWindow;
    std::unique_ptr<eng::AppWindow> window;
    try {
        window = eng::AppWindow::open(appConfigOf(options), noWindow);
    } catch (...) {
        windowOpened.set_value(false);
        throw;
    }
    windowOpened.set_value(window != nullptr);
    auto loaded = loading.get();
    if (auto* launch = std::get_if<std::unique_ptr<Launch>>(&loaded)) {
        (*launch)->state_->window = std::move(window);
        (*launch)->state_->noWindow = std::move(noWindow);
    } else if (std::get<int>(loaded) == kExitNoDisplay) {
        err << noWindow;
    }
    return loaded;
}

std::variant<std::unique_ptr<Launch>, int> Launch::load(const LaunchOptions& options,
                                                         const std::filesystem::path& executable,
                                                         std::ostream& err, std::shared_future<bool> windowOpened) {
    auto s = std::make_unique<State>();
    warnOfScreenshotsPastTheEnd(options, err);
    s->options = options;
    s->dataDir = resolveDataDir(options.dataDir);
    s->content = makeContentSetup(executable, options.contentDir);
    if (!s->content) {
        err << "cubetrail: no content folder found (use --content DIR)\n";
        return kExitContent;
    }
    if (options.scene && !s->content->loader->hasScene(*options.scene)) {
        err << "cubetrail: " << unknownSceneLine(*options.scene, s->content->loader->sceneNames()) << "\n";
        return kExitUsage;
    }
    // Headless, the first scene's file is parsed while the store opens (see besideTheStore); a
    // game.json that cannot say which scene that is says so below, where it always has.
    std::optional<std::string> firstScene = options.scene;
    try {
        if (!firstScene) firstScene = firstSceneOf(*s->content);
    } catch (const eng::ContentError&) {
    }
    if (firstScene && options.headless) s->content->loader->prefetchScene(*firstScene);
    if (options.input) {
        try {
            s->script = eng::InputScript::load(options.input->string());
        } catch (const std::exception& e) {
            err << "cubetrail: --input: " << e.what() << "\n";
            return kExitUsage;
        }
    }
    s->engine = std::make_unique<eng::Engine>();
    eng::Engine& engine = *s->engine;
    engine.random().reseed(options.seed.value_or(static_cast<std::uint64_t>(eng::localNowTicks())));
    engine.setLaunchLocalTicks(options.nowTicks.value_or(eng::localNowTicks()));
    // The font (its atlas decode is the longest single load) and Bullet's world (megabytes of
    // pools, every page touched) are made while the store opens.
    auto font = std::async(besideTheStore(options), [assets = s->content->assets.get()] {
        return assets->find<eng::Font>(kDefaultFont);
    });
    auto physics = std::async(besideTheStore(options), [] { return std::make_unique<eng::PhysicsWorld>(); });
    if (windowOpened.valid() && !windowOpened.get()) return kExitNoDisplay;
    if (!lockDataDir(*s, err)) return kExitDataDirBusy;
    // After the lock: a game refused for another one's folder must not truncate that one's trace.
    if (!connectOutputs(*s, err)) return kExitUsage;
    if (!openStore(*s, err)) return kExitStore;
    engine.setSceneBuilder([content = s->content.get()](eng::Scene& scene) {
        content->loader->buildScene(scene.name(), scene);
    });
    engine.setSceneCatalog([content = s->content.get()](const std::string& name) {
        return content->loader->hasScene(name);
    });
    try {
        addSystems(*s, font.get(), physics.get());
        engine.loadSceneNow(firstScene ? *firstScene : firstSceneOf(*s->content));
    } catch (const eng::ContentError& error) {
        err << error.what() << "\n";
        return kExitContent;
    }
    return std::unique_ptr<Launch>(new Launch(std::move(s)));
}

namespace {

// Headless, work that needs neither the store nor the engine runs on threads of its own while the
// store opens. Windowed, the whole loading already runs beside the window's opening, and a
// thread started meanwhile would wait for the GL driver's libraries to finish loading (the
// dynamic linker holds its lock), so there it runs in turn on the loading thread.
std::launch besideTheStore(const LaunchOptions& options) {
    return options.headless ? eng::kOwnThread : std::launch::deferred;
}

// Log lines go to standard output, the --log file and the trace.
bool connectOutputs(Launch::State& s, std::ostream& err) {
    eng::Engine& engine = *s.engine;
    if (s.options.trace && !engine.trace().open(s.options.trace->string())) {
        err << "cubetrail: --trace: cannot write " << s.options.trace->string() << "\n";
        return false;
    }
    engine.trace().holdUntilFirst("scene");
    if (s.options.log) {
        s.logFile.open(*s.options.log, std::ios::out | std::ios::trunc);
        if (!s.logFile) {
            err << "cubetrail: --log: cannot write " << s.options.log->string() << "\n";
            return false;
        }
    }
    std::ofstream* logFile = s.options.log ? &s.logFile : nullptr;
    engine.log().addSink([logFile, &failed = s.logFailed, &engine](std::string_view line) {
        std::cout << line << "\n";
        if (logFile && !(*logFile << line << std::endl)) failed = true;
        if (engine.trace().enabled()) engine.trace().event("log", {{"text", line}});
    });
    return true;
}

// A second game on the same data folder would overwrite the first one's progress, so it stops
// here. So does a game that cannot take the lock at all (game.lock a folder, or a file it may not
// open): it could not tell whether another game runs.
bool lockDataDir(Launch::State& s, std::ostream& err) {
    const std::filesystem::path file = eng::storeLockFileIn(s.dataDir);
    auto attempt = eng::StoreLock::tryTake(file);
    if (attempt.busy) {
        err << "cubetrail: another game is already running on the data folder " << s.dataDir.string()
            << " (it holds " << file.string() << "); quit it first, or use --data-dir\n";
        return false;
    }
    if (!attempt.lock) {
        err << "cubetrail: cannot lock the data folder " << s.dataDir.string() << " (" << attempt.error
            << "), so another game could be running on it; use another --data-dir or mend the folder\n";
        return false;
    }
    s.dataDirLock = std::move(attempt.lock);
    return true;
}

// A trace or log that lost lines would pass for the record of a run it is not.
int outputsWritten(const Launch::State& s, std::ostream& err) {
    int code = kExitOk;
    if (s.options.trace && s.engine->trace().failed()) {
        err << "cubetrail: --trace: could not write all of " << s.options.trace->string() << "\n";
        code = kExitOutput;
    }
    if (s.logFailed) {
        err << "cubetrail: --log: could not write all of " << s.options.log->string() << "\n";
        code = kExitOutput;
    }
    return code;
}

// Whether everything the game wrote is saved; else says what is not.
bool storeSaved(const eng::Store& store, std::ostream& err) {
    const std::vector<std::string> unsaved = store.unsavedKeys();
    if (unsaved.empty()) return true;
    err << "cubetrail: " << unsaved.size() << (unsaved.size() == 1 ? " entry" : " entries")
        << " could not be saved to " << store.file().string() << " (this run's latest progress is lost):";
    for (const std::string& key : unsaved) err << " \"" << key << "\"";
    err << "\n";
    return false;
}

bool openStore(Launch::State& s, std::ostream& err) {
    eng::Engine& engine = *s.engine;
    const std::filesystem::path file = storeFileIn(s.dataDir);
    s.store = eng::Store::open(file, [&engine](std::string_view line) { engine.log().write(line); });
    if (!s.store) {
        err << "cubetrail: cannot open the save store at " << file.string() << "\n";
        return false;
    }
    s.store->setWriteListener([&engine](std::string_view key, const eng::StoreValue& value) {
        // The event's JSON is built only for an open trace: a store write is on a pickup frame.
        if (engine.trace().enabled()) engine.trace().event("store", {{"key", key}, {"value", storeValueJson(value)}});
    });
    // The log may be on the same full disk: a write the store could not save is said on stderr too.
    s.store->setWriteFailureListener([](std::string_view line) { std::cerr << "cubetrail: " << line << "\n"; });
    engine.provide<eng::Store>(s.store.get());
    return true;
}

// Input first (the UI may take a press before the game sees it), physics, sound, the services,
// what the back key means (after the panels it may close), and drawing last.
void addSystems(Launch::State& s, std::shared_ptr<eng::Font> font, std::unique_ptr<eng::PhysicsWorld> physics) {
    eng::Engine& engine = *s.engine;
    ContentSetup& content = *s.content;
    engine.provide<eng::Assets>(content.assets.get());
    // Components that find their content by name word their errors with their registered names.
    engine.provide<eng::ComponentRegistry>(&content.registry);
    if (!font) engine.log().write(std::string("content: no font at ") + kDefaultFont + "; texts are not drawn");
    auto& pointer = engine.addSystem(std::make_unique<eng::Pointer>());
    pointer.setRenderHeight(static_cast<float>(s.options.height));
    engine.addSystem(std::make_unique<eng::Keyboard>());
    auto& ui = engine.addSystem(std::make_unique<eng::UiSystem>(font));
    ui.setScreenSize({s.options.width, s.options.height});
    if (s.options.autoplay) {
        game::AutoPlayerStyle style;
        style.reactionMin = s.options.autoplayReactionMin;
        style.reactionMax = s.options.autoplayReactionMax;
        style.aimError = s.options.autoplayError;
        style.lane = s.options.autoplayLane;
        style.seed = s.options.seed.value_or(0);
        game::installAutoPlayer(engine, style);
    }
    engine.addSystem(std::move(physics));
    engine.addSystem(std::make_unique<eng::AudioSystem>(engine, eng::AudioOptions{s.options.headless, {}}));
    eng::Vibration::install(engine, s.options.headless ? nullptr : eng::Vibration::controllerRumble());
    engine.addSystem(std::make_unique<StoreCheckpoint>(*s.store));
    s.services = std::make_unique<ServicesLaunch>(s.options, engine, *s.store, content.root,
                                                  s.dataDir);
    engine.addSystem(std::make_unique<game::BackKey>(&s.services->services()));
    auto& renderer = engine.addSystem(std::make_unique<eng::Renderer>());
    renderer.setRenderSize({s.options.width, s.options.height});
    renderer.setDefaultFont(font);
}

}  // namespace

Launch::Launch(std::unique_ptr<State> state) : state_(std::move(state)) {}

Launch::~Launch() = default;

void Launch::setBeforeFrame(std::function<void(long long frame)> hook) { state_->beforeFrame = std::move(hook); }

namespace {

eng::AppConfig appConfigOf(const LaunchOptions& options) {
    eng::AppConfig config;
    config.headless = options.headless;
    config.size = {options.width, options.height};
    config.fullscreen = options.fullscreen;
    config.fixedDt = options.dt;
    for (const auto& shot : options.screenshots) config.screenshots.emplace_back(shot.frame, shot.file);
    config.frames = options.frames;
    return config;
}

}  // namespace

int Launch::run() {
    State& s = *state_;
    if (!s.options.headless && !s.window) {
        std::cerr << s.noWindow;
        return 1;
    }
    eng::AppConfig config = appConfigOf(s.options);
    config.beforeFrame = s.beforeFrame;
    eng::Engine& engine = *s.engine;
    auto onClick = [&engine, &s](const std::string& name) {
        // Under an ad the game's buttons are covered; only the ad's own close button answers.
        if (s.services && !s.services->inputGuard().allowsClick(name)) return;
        if (auto* ui = engine.find<eng::UiSystem>(); ui && engine.activeScene()) ui->click(*engine.activeScene(), name);
    };
    int code = kExitOk;
    try {
        code = eng::runApp(engine, config, s.script ? &*s.script : nullptr, onClick, std::move(s.window));
    } catch (const eng::ContentError& error) {
        std::cerr << error.what() << "\n";
        return kExitContent;
    }
    static_assert(eng::kExitScreenshotNotSaved == kExitOutput);
    const int outputs = outputsWritten(s, std::cerr);
    if (code != kExitOk) return code;
    return storeSaved(*s.store, std::cerr) ? outputs : kExitStore;
}

eng::Engine& Launch::engine() { return *state_->engine; }
eng::Store& Launch::store() { return *state_->store; }
const std::filesystem::path& Launch::contentRoot() const { return state_->content->root; }

}  // namespace app
