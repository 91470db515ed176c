// Helpers shared by the store tests: a scratch folder per test and whole-file reads and writes.
#pragma once

#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <string>
#include <string_view>

namespace storetest {

using ScratchDir = testsupport::ScratchDir;

// "w" + std::to_string(i) trips a false GCC 12 -Wrestrict warning at -O3; append instead.
inline std::string numberedKey(std::string_view prefix, int index) {
    std::string key(prefix);
    key += std::to_string(index);
    return key;
}

inline void writeFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readFile(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return {};
    std::string bytes(size, '\0');
    std::ifstream stream(file, std::ios::binary);
    stream.read(bytes.data(), static_cast<std::streamsize>(size));
    return bytes;
}

}  // namespace storetest
