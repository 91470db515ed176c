// StoreReadCache: see StoreReadCache.h. Depends on: sqlite3.
#include "engine/store/StoreReadCache.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace eng {

namespace {

// The WAL-index is mapped in regions of this size; its header opens the first.
constexpr int kIndexRegionBytes = 32768;
// The header: two copies of 48 bytes, the second written first, so a reader that finds them equal
// (reading them the other way round) has a header no commit was halfway through.
constexpr std::size_t kHeaderWords = 12;
constexpr std::size_t kChangeCounterWord = 2;  // bytes 8-11, one up per commit
constexpr std::size_t kInitialisedByte = 12;

}  // namespace

std::optional<StoreReadCache::Header> StoreReadCache::header() const {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || file == nullptr)
        return std::nullopt;
    const sqlite3_io_methods* methods = file->pMethods;
    if (methods == nullptr || methods->iVersion < 2 || methods->xShmMap == nullptr) return std::nullopt;
    // Maps nothing new: the connection has had this region mapped since its first transaction.
    volatile void* region = nullptr;
    if (methods->xShmMap(file, 0, kIndexRegionBytes, 0, &region) != SQLITE_OK || region == nullptr)
        return std::nullopt;
    const volatile std::uint32_t* words = static_cast<const volatile std::uint32_t*>(region);
    Header first{};
    Header second{};
    for (std::size_t i = 0; i < kHeaderWords; ++i) first[i] = words[i];
    std::atomic_thread_fence(std::memory_order_seq_cst);
    for (std::size_t i = 0; i < kHeaderWords; ++i) second[i] = words[kHeaderWords + i];
    unsigned char bytes[sizeof(Header)];
    std::memcpy(bytes, first.data(), sizeof bytes);
    if (first != second || bytes[kInitialisedByte] != 1) return std::nullopt;
    return first;
}

bool StoreReadCache::current() {
    const std::optional<Header> now = header();
    if (!now) {
        clear();
        return false;
    }
    if (now != seen_) {
        entries_.clear();
        seen_ = now;
    }
    return true;
}

const StoreReadCache::Entry* StoreReadCache::find(std::string_view key) {
    if (!current()) return nullptr;
    auto it = entries_.find(key);
    return it != entries_.end() ? &it->second : nullptr;
}

void StoreReadCache::keep(std::string_view key, Entry entry) {
    // Read under the header seen by the find() before it: a commit in between has changed the
    // header, so the next find() drops this entry with the rest.
    if (seen_) entries_.insert_or_assign(std::string(key), std::move(entry));
}

bool StoreReadCache::canKeepThrough(const Writes& writes) {
    inWrite_.reset();
    // A write of the value already there commits nothing and leaves the header as it is; only a
    // commit that changes the database tells its own commit from someone else's.
    bool changes = false;
    for (const Write& write : writes) {
        const Entry* held = find(write.key);
        if (held != nullptr && *held != write.entry) changes = true;
    }
    if (!changes || !seen_) return false;
    inWrite_ = seen_;
    return true;
}

void StoreReadCache::wroteThrough(const Writes& writes) {
    const std::optional<Header> now = header();
    if (!inWrite_ || !now || (*now)[kChangeCounterWord] != (*inWrite_)[kChangeCounterWord] + 1) {
        clear();
        return;
    }
    seen_ = now;
    inWrite_.reset();
    for (const Write& write : writes) entries_.insert_or_assign(std::string(write.key), write.entry);
}

void StoreReadCache::clear() {
    entries_.clear();
    seen_.reset();
    inWrite_.reset();
}

}  // namespace eng
