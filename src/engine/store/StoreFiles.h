// StoreFiles: the file side of the store's recovery: naming and moving a database aside with its
// log files. Internal to the store. Depends on: nothing.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace eng::storefiles {

bool pathExists(const std::filesystem::path& path);
std::filesystem::path withSuffix(const std::filesystem::path& path, std::string_view suffix);
// The path in double quotes, for messages.
std::string quoted(const std::filesystem::path& path);

// "<file>.corrupt-YYYYMMDD-HHMMSS", with a counter if that name (or its log files) is taken.
std::filesystem::path asideName(const std::filesystem::path& file);
// Moves the database and its -wal/-shm files aside together, so the aside copy still opens with
// whatever the log held. Never deletes anything; on failure `error` says why.
bool moveAside(const std::filesystem::path& file, const std::filesystem::path& aside, std::string& error);

}  // namespace eng::storefiles
