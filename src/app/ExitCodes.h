// Exit codes of the command-line contract.
#pragma once

namespace app {

// kExitInvalid: `validate` found content errors (the game itself exits kExitContent for them).
// kExitOutput: the --trace or --log file could not be written (the run is not what it records).
enum ExitCode {
    kExitOk = 0,
    kExitInvalid = 1,
    kExitUsage = 2,
    kExitContent = 3,
    kExitStore = 4,
    kExitOutput = 6,
};

}  // namespace app
