// Fuzz target: a store file another tool wrote, read the way the game and `cubetrail store list`
// read it. The bytes are cut into rows (key, int column, text column, each of any SQLite type);
// opening the store and every read must cope with whatever the rows hold.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>

#include <sqlite3.h>
#include <unistd.h>

#include "app/StoreCommand.h"
#include "engine/store/Store.h"

namespace {

namespace fs = std::filesystem;

// Reads the fuzz bytes as a stream of small fields.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::string text() {
        const std::size_t length = byte() % 24;
        std::string out;
        while (out.size() < length && !empty()) out.push_back(static_cast<char>(byte()));
        return out;
    }
    std::int64_t number() {
        std::int64_t value = 0;
        for (int i = 0; i < 8; ++i) value = (value << 8) | byte();
        return value;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Binds one column as NULL, an integer, a real, text or a blob, as the next byte says.
void bindAny(sqlite3_stmt* statement, int column, Bytes& bytes) {
    switch (bytes.byte() % 5) {
    case 0: sqlite3_bind_null(statement, column); break;
    case 1: sqlite3_bind_int64(statement, column, bytes.number()); break;
    case 2: {
        const std::int64_t bits = bytes.number();
        double real = 0;
        static_assert(sizeof real == sizeof bits);
        std::memcpy(&real, &bits, sizeof real);
        sqlite3_bind_double(statement, column, real);
        break;
    }
    case 3: {
        const std::string text = bytes.text();
        sqlite3_bind_text(statement, column, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const std::string blob = bytes.text();
        sqlite3_bind_blob(statement, column, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

// A store file holding the rows the bytes describe, written past every constraint.
void writeRows(const fs::path& file, Bytes& bytes) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA ignore_check_constraints=1;"
                 "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT, "
                 "CHECK ((int_value IS NULL) <> (text_value IS NULL))) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO entries VALUES(?1, ?2, ?3)", -1, &insert, nullptr);
    for (int row = 0; row < 32 && !bytes.empty(); ++row) {
        const std::string key = bytes.text();
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        bindAny(insert, 2, bytes);
        bindAny(insert, 3, bytes);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "cubetrail-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        return fs::path(pattern);
    }();
    const fs::path file = folder / "store.db";
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix, ec);

    Bytes bytes(data, size);
    writeRows(file, bytes);
    {
        auto store = eng::Store::open(file, [](std::string_view) {});
        if (!store) return 0;
        for (const eng::StoreEntry& entry : store->entries()) {
            (void)store->getInt(entry.key);
            (void)store->getString(entry.key);
            (void)store->hasKey(entry.key);
        }
        for (const char* key : {"Gem", "levelCurrent", "TimeToCheck", "selectedSkin", ""}) {
            (void)store->get(key);
            (void)store->getInt(key, -1);
            (void)store->getString(key, "none");
        }
    }
    std::ostringstream out;
    std::ostringstream err;
    app::runStoreCommand({"list"}, file, out, err);
    return 0;
}
