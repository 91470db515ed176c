// Exit codes of the command-line contract.
#pragma once

namespace app {

// kExitInvalid: `validate` found content errors (the game itself exits kExitContent for them).
enum ExitCode { kExitOk = 0, kExitInvalid = 1, kExitUsage = 2, kExitContent = 3, kExitStore = 4 };

}  // namespace app
