// StoreCommand: `cubetrail store ...`, reading and editing the save store from the command line.
// Depends on: engine/store.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace app {

// `args` are the words after "store" (with --data-dir already taken out). Verbs:
//   list                  every entry as one JSON object on one line
//   get KEY               the value (number or raw text); exit 1 and no output when absent
//   set KEY INT           INT must be a whole 32-bit signed integer
//   set-string KEY TEXT
//   delete KEY
// list and get only read: a store (or data folder) that does not exist reads as empty and is not
// created. Exit codes: 0 done, 1 key absent (get), 2 bad command line, 4 the store cannot be used.
int runStoreCommand(const std::vector<std::string>& args, const std::filesystem::path& storeFile,
                    std::ostream& out, std::ostream& err);

}  // namespace app
