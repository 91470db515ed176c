// `cubetrail validate`: loads every scene and template and lists every content error.
#pragma once

#include <filesystem>
#include <ostream>

#include "app/CommandLine.h"

namespace app {

int runValidate(const LaunchOptions& options, const std::filesystem::path& executable, std::ostream& out);

}  // namespace app
