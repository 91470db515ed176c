// Exit codes of the command-line contract.
#pragma once

namespace app {

// 1 (no display for a window) comes from the platform layer's app loop.
enum ExitCode { kExitOk = 0, kExitUsage = 2, kExitContent = 3, kExitStore = 4, kExitDataDirBusy = 5 };

}  // namespace app
