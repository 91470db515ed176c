// Store: the persistent key-value store the game keeps all progress and settings in.
//
// Backed by one SQLite database in WAL mode. Every write is durable when it returns (a crash of
// the process loses nothing that was written); checkpoints run only when asked (scene loads,
// quit), so a write never pays for one. Depends on: sqlite3 only (kept out of this header).
//
// File format: one table, entries(key TEXT PRIMARY KEY, int_value INTEGER, text_value TEXT),
// exactly one value column set per row. A file that is not a store at all (not a database, a
// damaged one, another program's tables, a folder) is renamed to
// "<file>.corrupt-YYYYMMDD-HHMMSS" (its -wal/-shm files alongside), never deleted, and a fresh
// store starts. A store that can be read but not written (read-only file or folder, a -shm that
// cannot be made) is left exactly as it is and does not open. A row some other tool wrote with
// no usable value is skipped by every read and reported once at open.
//
// A change to several entries (a purchase: the charge and what it buys) is one transaction(): it
// is saved whole or not at all, whenever the process dies. A write that cannot be saved (a full
// disk) is kept in memory: reads see it, the failure listener hears of it once, and every later
// write, and retryUnsaved(), tries it again in the same commit, so what was one change stays one.
//
// One Store is used from one thread. Another process (the `cubetrail store` command) may open
// the same file at the same time; its writes are seen by the next read. A read is served from
// what this Store last read or wrote while no other connection has committed since, and goes to
// the database otherwise.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

using StoreValue = std::variant<std::int32_t, std::string>;

struct StoreEntry {
    std::string key;
    StoreValue value;
};

class Store {
public:
    // Called for every write, after it took effect (used for the trace).
    using WriteListener = std::function<void(std::string_view key, const StoreValue& value)>;
    // Called once a transaction() is saved (the page writes a purchase out to IndexedDB at once).
    using TransactionListener = std::function<void()>;
    // Called with a one-line message when the store had to recover (for the log).
    using Reporter = std::function<void(std::string_view line)>;

    // The writes of one change to several entries; see transaction().
    class Batch {
    public:
        void setInt(std::string_view key, std::int32_t value);
        void setString(std::string_view key, std::string_view value);
        // As the store will read once the batch is saved: the batch's own writes first.
        std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0) const;
        const Store& store() const { return store_; }

    private:
        friend class Store;
        explicit Batch(const Store& store) : store_(store) {}
        void set(std::string_view key, StoreValue value);
        const Store& store_;
        std::vector<StoreEntry> writes_;  // in the order first written, one per key
    };

    // Opens (or creates) the database file at `file`. A file that is not a store is renamed
    // aside and a fresh store is created; `report` is told in one line. Returns nullptr, having
    // told `report` why, when the store cannot be written or even a fresh store cannot be
    // created (the caller exits with code 4).
    // `report` is kept and also told about a write that failed.
    static std::unique_ptr<Store> open(const std::filesystem::path& file, const Reporter& report);
    // Opens an existing store only to read it (the `cubetrail store` reading commands): nothing
    // is created, checked by writing or moved aside, and a store in a folder or file this user may
    // not write is read as it is. Returns nullptr, having told `report` why, when the file cannot
    // be read as a store; it is left as it is. Every write to such a Store fails.
    static std::unique_ptr<Store> openForReading(const std::filesystem::path& file, const Reporter& report);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // An absent key reads as `defaultValue`; so does text, unless it is exactly a decimal integer
    // in range ("208", "-5"), which reads as that number. Any other text is named in one log line
    // (key, stored text, value used), once, and left as it is.
    std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0) const;
    // An absent key, or one that holds a number, reads as `defaultValue`.
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
    bool hasKey(std::string_view key) const;
    // nullopt for an absent key, and for an entry whose stored value is unusable (say, a number
    // outside the 32-bit range written by some other tool).
    std::optional<StoreValue> get(std::string_view key) const;

    // Each returns false when the write could not be saved: the reporter has been told why, and
    // the value is kept in memory as unsaved (reads see it). The listener hears each entry when it
    // is saved.
    bool setInt(std::string_view key, std::int32_t value);
    bool setString(std::string_view key, std::string_view value);
    // Runs `fill`, then saves every write it made to the Batch in one commit: a crash at any
    // moment leaves all of them saved or none. False when they could not be saved (then they are
    // unsaved, as above, and still saved together later). The listener hears one call per key.
    bool transaction(const std::function<void(Batch&)>& fill);
    // False when the write failed; the entry keeps its old value.
    bool deleteKey(std::string_view key);

    // Saves what earlier writes could not (call at scene loads and quit); true when nothing is
    // left unsaved.
    bool retryUnsaved();
    // Keys whose latest value is only in memory, sorted.
    std::vector<std::string> unsavedKeys() const;
    // Told once for each key that becomes unsaved, with a line that names it (for stderr).
    void setWriteFailureListener(Reporter listener);

    // Names a saved value the game could not use as it was, in one log line (once per key,
    // stored value and value used): `stored` and `used` as they should be shown.
    void reportCorrection(std::string_view key, std::string_view stored, std::string_view used,
                          std::string_view why) const;
    // Sorted by key (byte order), unsaved values included. Entries with unusable values are left out.
    std::vector<StoreEntry> entries() const;

    // Folds the write-ahead log into the database as far as readers allow, never waiting for
    // them; call off the hot path (scene load, quit). The next write pays no extra sync for it.
    void checkpoint();

    // Writes a consistent copy of the whole store, log included, to `target` as one
    // self-contained database file (no -wal beside it), replacing `target`: written beside it,
    // synced to disk, then renamed over it. Only a new path or a regular file is replaced (not a
    // folder, a link or a device). False, with `error` set, when it cannot; `target` is then
    // untouched.
    bool backup(const std::filesystem::path& target, std::string& error) const;

    void setWriteListener(WriteListener listener);
    void setTransactionListener(TransactionListener listener);
    const std::filesystem::path& file() const;

private:
    struct Impl;
    explicit Store(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
