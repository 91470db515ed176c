// Game: one launch of the game, from the options to the exit code.
#pragma once

#include <filesystem>

#include "app/CommandLine.h"

namespace app {

// Exit codes of the command-line contract.
enum ExitCode { kExitOk = 0, kExitUsage = 2, kExitContent = 3, kExitStore = 4 };

int runGame(const LaunchOptions& options, const std::filesystem::path& executable);

}  // namespace app
