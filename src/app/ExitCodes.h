// Exit codes of the command-line contract.
#pragma once

namespace app {

// 1 (no display for a window) comes from the platform layer's app loop; `validate` also exits 1
// for content errors (the game itself exits kExitContent for them).
// kExitDataDirBusy: another game holds the data folder.
// kExitOutput: the --trace or --log file could not be written (the run is not what it records).
enum ExitCode {
    kExitOk = 0,
    kExitInvalid = 1,
    kExitNoDisplay = 1,
    kExitUsage = 2,
    kExitContent = 3,
    kExitStore = 4,
    kExitDataDirBusy = 5,
    kExitOutput = 6,
};

}  // namespace app
