// StoreReadCache: what the store last read or wrote for each key, kept for as long as no other
// connection has committed. Internal to the store. Depends on: sqlite3 (the database's VFS file).
//
// Whether anyone else committed is told by the write-ahead log's index header in shared memory,
// which every commit of every connection rewrites (its change counter goes up by one each time);
// reading it is a compare of a few bytes, where asking SQLite (PRAGMA data_version, or a SELECT)
// costs a read transaction and its locks. The header's layout is that of SQLite's WAL-index
// format, which all processes on one database share whatever their SQLite version. When the
// header cannot be read (no shared memory mapped, a commit half written) nothing is served from
// the cache: every read then goes to the database, as without it.
#pragma once

#include "engine/store/Store.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace eng {

class StoreReadCache {
public:
    // What the database holds for a key: no row, a row with an unusable value, or a value.
    struct Entry {
        bool exists = false;
        std::optional<StoreValue> value;
        bool operator==(const Entry&) const = default;
    };

    // The entries one commit leaves in the database, by key.
    struct Write {
        std::string_view key;
        Entry entry;
    };
    using Writes = std::vector<Write>;

    explicit StoreReadCache(sqlite3* db) : db_(db) {}

    // The entry as the database holds it now, when known; null means: ask the database, then
    // keep() what it said. Empties the cache when another connection has committed.
    const Entry* find(std::string_view key);
    // After a find() that missed and a read of the database.
    void keep(std::string_view key, Entry entry);

    // Whether committing `writes` lets the cache be kept: it holds one of their keys with another
    // value, so the commit surely changes the database. Call with the write lock held (inside the
    // commit's transaction), so no one else can commit before it does.
    bool canKeepThrough(const Writes& writes);
    // After that commit: keeps the cache, now with `writes`, when the commit is the only one
    // since canKeepThrough(); else (someone committed just after) empties it.
    void wroteThrough(const Writes& writes);

    void clear();

private:
    // The index header, both copies equal; nullopt when it cannot be read whole.
    using Header = std::array<std::uint32_t, 12>;
    std::optional<Header> header() const;
    // Empties the cache unless the database is still as the cache last saw it.
    bool current();

    sqlite3* db_;
    std::optional<Header> seen_;  // the header the entries were read or written under
    std::optional<Header> inWrite_;
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace eng
