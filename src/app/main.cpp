// cubetrail: the command line, dispatched to play, store or validate.
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ExitCodes.h"
#include "app/Launch.h"
#include "app/StoreCommand.h"
#include "app/Validate.h"
#include "engine/content/ContentRoot.h"

// Turns the arguments into either a parse error or launch options, then picks the command. The
// switch finishes the short commands itself by returning their exit codes; only Play breaks out of
// it, to open a Launch and run it.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = app::parseCommandLine(args);
    if (auto* error = std::get_if<app::ParseError>(&parsed)) {
        std::cerr << "cubetrail: " << error->message << "\n";
        return app::kExitUsage;
    }
    const auto& options = std::get<app::LaunchOptions>(parsed);
    const auto program = eng::runningProgram(argc > 0 ? argv[0] : "");
    switch (options.command) {
        case app::Command::Help: std::cout << app::usageText(); return app::kExitOk;
        case app::Command::Version: std::cout << "cubetrail " << CUBETRAIL_VERSION << "\n"; return app::kExitOk;
        case app::Command::Store:
            return app::runStoreCommand(options.storeArgs, app::storeFileIn(app::resolveDataDir(options.dataDir)), std::cout,
                                        std::cerr);
        case app::Command::Validate: return app::runValidate(options, program, std::cout);
        case app::Command::Play: break;
    }
    auto opened = app::Launch::open(options, program, std::cerr);
    // open gives either an exit code, passed on unchanged, or the Launch itself. The variant keeps
    // owning that Launch, so it stays alive until run() has returned.
    if (auto* code = std::get_if<int>(&opened)) return *code;
    return std::get<std::unique_ptr<app::Launch>>(opened)->run();
}
