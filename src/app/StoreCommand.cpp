// StoreCommand: the `cubetrail store` verbs. Depends on: engine/store, nlohmann_json.
#include "app/StoreCommand.h"

#include "engine/store/Store.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>
#include <variant>

#include <sys/stat.h>

namespace app {

namespace {

constexpr std::string_view kUsage =
    "usage: cubetrail store list | get KEY | set KEY INT | set-string KEY TEXT | delete KEY | backup FILE "
    "[--data-dir DIR]";

struct Verb {
    std::string_view name;
    std::size_t operands;
    std::string_view form;
};

constexpr Verb kVerbs[] = {
    {"list", 0, "list"},
    {"get", 1, "get KEY"},
    {"set", 2, "set KEY INT"},
    {"set-string", 2, "set-string KEY TEXT"},
    {"delete", 1, "delete KEY"},
    {"backup", 1, "backup FILE"},
};

int usageError(std::ostream& err, std::string_view problem) {
    err << "store: " << problem << "\n" << kUsage << "\n";
    return 2;
}

// The whole text must be the number: "12x", " 5" and "+5" are refused, as is anything past 32 bits.
std::optional<std::int32_t> parseInt32(std::string_view text) {
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || stop != end) return std::nullopt;
    return value;
}

void printValue(std::ostream& out, const eng::StoreValue& value) {
    std::visit([&out](const auto& v) { out << v << "\n"; }, value);
}

// Nothing there yet, and nothing in the way (a file where a folder should be is an error).
bool storeAbsent(const std::filesystem::path& storeFile) {
    struct stat info {};
    return ::stat(storeFile.c_str(), &info) != 0 && errno == ENOENT;
}

void printAll(std::ostream& out, const std::vector<eng::StoreEntry>& entries) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const eng::StoreEntry& entry : entries) {
        std::visit([&](const auto& v) { object[entry.key] = v; }, entry.value);
    }
    // Text written by other tools need not be UTF-8; replace bad bytes rather than fail.
    out << object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
}

// What was printed reached standard output (a full disk or /dev/full shows at the flush).
int printed(std::ostream& out, std::ostream& err) {
    errno = 0;
    out.flush();
    if (out) return 0;
    err << "store: could not write the output" << (errno != 0 ? std::string(" (") + std::strerror(errno) + ")" : "")
        << "\n";
    return 4;
}

}  // namespace

int runStoreCommand(const std::vector<std::string>& args, const std::filesystem::path& storeFile,
                    std::ostream& out, std::ostream& err) {
    if (args.empty()) return usageError(err, "missing verb");
    const Verb* verb = nullptr;
    for (const Verb& candidate : kVerbs) {
        if (candidate.name == args[0]) verb = &candidate;
    }
    if (verb == nullptr) return usageError(err, "unknown verb \"" + args[0] + "\"");
    if (args.size() - 1 != verb->operands) {
        return usageError(err, std::string(verb->name) + " takes " + std::to_string(verb->operands) +
                                   " argument(s), got " + std::to_string(args.size() - 1) + " (" +
                                   std::string(verb->form) + ")");
    }

    // Checked before the store is opened, so a typo never creates or touches a store.
    std::optional<std::int32_t> number;
    if (verb->name == "set") {
        number = parseInt32(args[2]);
        if (!number) return usageError(err, "set: \"" + args[2] + "\" is not a 32-bit integer");
    }

    // A read of a store that was never made finds it empty, and makes nothing: a read never writes.
    const bool reads = verb->name == "list" || verb->name == "get";
    if (reads && storeAbsent(storeFile)) {
        if (verb->name == "get") return 1;
        printAll(out, {});
        return printed(out, err);
    }

    // Reading commands open the store read-only: they work on a store this user may not write,
    // and never move a damaged one aside (the game does that, when it next starts).
    const auto report = [&err](std::string_view line) { err << line << "\n"; };
    const bool onlyReads = reads || verb->name == "backup";
    if (verb->name == "backup" && storeAbsent(storeFile)) {
        err << "store: backup: there is no store at " << storeFile.string() << "\n";
        return 4;
    }
    std::unique_ptr<eng::Store> store =
        onlyReads ? eng::Store::openForReading(storeFile, report) : eng::Store::open(storeFile, report);
    if (!store) return 4;

    if (verb->name == "list") {
        printAll(out, store->entries());
        return printed(out, err);
    }
    if (verb->name == "backup") {
        std::string error;
        if (store->backup(args[1], error)) return 0;
        err << "store: backup: " << error << "\n";
        return 4;
    }
    const std::string& key = args[1];
    if (verb->name == "get") {
        const std::optional<eng::StoreValue> value = store->get(key);
        if (!value) return 1;
        printValue(out, *value);
        return printed(out, err);
    }
    bool written = false;
    if (verb->name == "set") {
        written = store->setInt(key, *number);
    } else if (verb->name == "set-string") {
        written = store->setString(key, args[2]);
    } else {
        written = store->deleteKey(key);
    }
    return written ? 0 : 4;
}

}  // namespace app
