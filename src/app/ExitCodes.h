// Exit codes of the command-line contract.
#pragma once

namespace app {

enum ExitCode { kExitOk = 0, kExitUsage = 2, kExitContent = 3, kExitStore = 4 };

}  // namespace app
