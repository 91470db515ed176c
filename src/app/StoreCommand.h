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
//   backup FILE           a copy of the whole store; FILE must be a new path or a regular file
// list, get and backup only read: they open the store read-only (a store this user may not write
// is read; a damaged one is named and left where it is), and a store (or data folder) that does
// not exist reads as empty for list and get and is not created. Exit codes: 0 done, 1 key absent
// (get), 2 bad command line, 4 the store cannot be used or the output cannot be written.
int runStoreCommand(const std::vector<std::string>& args, const std::filesystem::path& storeFile,
                    std::ostream& out, std::ostream& err);

}  // namespace app
