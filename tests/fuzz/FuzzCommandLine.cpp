// Fuzz target: the command line. The bytes are split at NUL into arguments; parsing gives
// options or a ParseError, never anything else.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back().push_back(static_cast<char>(data[i]));
    }
    const auto parsed = app::parseCommandLine(args);
    if (const auto* options = std::get_if<app::LaunchOptions>(&parsed)) {
        // What the launch does with a parsed line before any file is touched.
        (void)app::resolveDataDir(options->dataDir);
        (void)app::usageText();
    }
    return 0;
}
