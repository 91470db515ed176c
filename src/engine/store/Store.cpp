// Store: SQLite-backed key-value store (see Store.h). Depends on: sqlite3.
//
// Durability rests on WAL with synchronous=NORMAL: a commit has been handed to the OS when
// sqlite3_step returns, so it survives the process being killed (not a power cut, which the
// game does not need). Automatic checkpoints are off so no single write pays for folding the
// log; the engine calls checkpoint() at scene loads and quit.
//
// Reads are served from StoreReadCache while no other connection has committed. A write keeps
// the cache only when it runs in a transaction of its own (BEGIN IMMEDIATE: no one else can commit
// between the cache's check and the write's commit); a write the cache cannot follow runs as
// before and empties it.
#include "engine/store/Store.h"

#include "engine/store/StoreFiles.h"
#include "engine/store/StoreReadCache.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <system_error>
#include <utility>

namespace eng {

namespace fs = std::filesystem;
using storefiles::quoted;

namespace {

// Long enough to ride out the other process (the store command or the game) committing.
constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS entries("
    "key TEXT PRIMARY KEY NOT NULL, "
    "int_value INTEGER, "
    "text_value TEXT, "
    "CHECK ((int_value IS NULL) <> (text_value IS NULL))"
    ") WITHOUT ROWID";

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Resets a cached statement when its use ends: a statement left mid-step would hold a read
// transaction open and stall checkpoints.
class StatementUse {
public:
    explicit StatementUse(const Statement& statement) : statement_(statement.get()) {}
    ~StatementUse() { sqlite3_reset(statement_); }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    sqlite3_stmt* get() const { return statement_; }

private:
    sqlite3_stmt* statement_;
};

void bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // A null pointer would bind SQL NULL; an empty key or value must stay an empty string.
    const char* data = text.data() != nullptr ? text.data() : "";
    sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    const int size = sqlite3_column_bytes(statement, column);
    if (text == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
}

std::optional<std::int32_t> columnInt32(sqlite3_stmt* statement, int column) {
    if (sqlite3_column_type(statement, column) != SQLITE_INTEGER) return std::nullopt;
    const sqlite3_int64 value = sqlite3_column_int64(statement, column);
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

// Reads the value columns (int, text) starting at `firstColumn`. Rows written by this code
// always decode; anything else put there by another tool (both columns set, neither, a number
// past 32 bits, a blob) reads as unusable.
std::optional<StoreValue> columnValue(sqlite3_stmt* statement, int firstColumn) {
    const int intType = sqlite3_column_type(statement, firstColumn);
    const int textType = sqlite3_column_type(statement, firstColumn + 1);
    if (intType != SQLITE_NULL && textType == SQLITE_NULL) {
        if (auto number = columnInt32(statement, firstColumn)) return StoreValue{*number};
        return std::nullopt;
    }
    if (intType == SQLITE_NULL && textType == SQLITE_TEXT) return StoreValue{columnText(statement, firstColumn + 1)};
    return std::nullopt;
}

// The rows columnValue refuses, in SQL.
constexpr const char* kUnusableRows =
    "SELECT key FROM entries WHERE NOT ("
    "(int_value IS NOT NULL AND text_value IS NULL AND typeof(int_value) = 'integer' "
    "AND int_value BETWEEN -2147483648 AND 2147483647) "
    "OR (int_value IS NULL AND typeof(text_value) = 'text')) ORDER BY key";

// SQLite's integrity messages span lines; the report must stay one line and short.
std::string oneLine(std::string text) {
    constexpr std::size_t kMaxLength = 160;
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    if (text.size() > kMaxLength) text = text.substr(0, kMaxLength) + "...";
    return text;
}

// quick_check also reports rows that break a CHECK or NOT NULL constraint. Those are single
// rows another tool wrote; the reads skip them, so they do not make the file unreadable.
bool isRowProblem(std::string_view line) {
    return line.rfind("CHECK constraint failed", 0) == 0 || line.rfind("NULL value in", 0) == 0;
}

// fsync of a file or folder; false with errno set when it cannot.
bool syncToDisk(const fs::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    const int why = errno;
    ::close(fd);
    errno = why;
    return synced;
}

void tell(const Store::Reporter& report, const std::string& line) {
    if (report) report(line);
}

}  // namespace

struct Store::Impl {
    fs::path file;
    Reporter report;
    WriteListener listener;
    TransactionListener transactionListener;
    // The handle is declared first so it is closed after every statement is finalized.
    DbHandle db;
    Statement selectValue;
    Statement beginWrite;
    Statement commitWrite;
    Statement rollbackWrite;
    Statement upsertInt;
    Statement upsertText;
    Statement deleteEntry;
    Statement selectAll;

    struct Failure {
        enum class Kind {
            kUnreadable,  // not a database (or not ours): moved aside, a fresh store starts
            kUnusable,    // a database that cannot be used here: left as it is
            kBusy,        // locked by another process: left as it is
        };
        Kind kind = Kind::kUnusable;
        std::string reason;
    };

    // Opens and checks the database; on failure says why and what kind of failure it was.
    static std::unique_ptr<Impl> connect(const fs::path& file, Failure& failure);
    // Opens it read-only; `asOnDisk` reads the file alone, as SQLite does a file nobody writes
    // (a WAL store in a folder this user cannot write has no shared-memory index to read through).
    static std::unique_ptr<Impl> connectForReading(const fs::path& file, bool asOnDisk, Failure& failure);

    // One thread uses a Store, so SQLite's own mutexes would only cost time. Until the file is
    // known good, closing must not fold or delete a log that may hold the last writes of a
    // damaged database: it is moved aside with the database instead.
    bool open(const std::string& name, int flags, Failure& failure) {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(name.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
        db.reset(raw);
        if (rc != SQLITE_OK) return failWith(rc, failure);
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_extended_result_codes(db.get(), 1);
        sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
        return true;
    }

    bool failWith(int code, Failure& failure) const {
        failure = {kindOf(code), db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(code)};
        return false;
    }

    static Failure::Kind kindOf(int code) {
        switch (code & 0xff) {
            case SQLITE_NOTADB:
            case SQLITE_CORRUPT:
                return Failure::Kind::kUnreadable;
            case SQLITE_BUSY:
            case SQLITE_LOCKED:
                return Failure::Kind::kBusy;
            default:
                return Failure::Kind::kUnusable;
        }
    }

    bool prepare(Statement& statement, const char* sql) {
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        statement.reset(raw);
        return rc == SQLITE_OK;
    }

    bool prepareAll() {
        return prepare(selectValue, "SELECT int_value, text_value FROM entries WHERE key = ?1") &&
               prepare(beginWrite, "BEGIN IMMEDIATE") && prepare(commitWrite, "COMMIT") &&
               prepare(rollbackWrite, "ROLLBACK") &&
               prepare(upsertInt,
                       "INSERT INTO entries(key, int_value, text_value) VALUES(?1, ?2, NULL) "
                       "ON CONFLICT(key) DO UPDATE SET int_value = excluded.int_value, text_value = NULL") &&
               prepare(upsertText,
                       "INSERT INTO entries(key, int_value, text_value) VALUES(?1, NULL, ?2) "
                       "ON CONFLICT(key) DO UPDATE SET int_value = NULL, text_value = excluded.text_value") &&
               prepare(deleteEntry, "DELETE FROM entries WHERE key = ?1") &&
               prepare(selectAll, "SELECT key, int_value, text_value FROM entries ORDER BY key");
    }

    std::unique_ptr<StoreReadCache> cache;
    // Written but not saved (a failed commit): what the game reads, and what the next commit
    // saves along with its own writes.
    std::map<std::string, StoreValue, std::less<>> unsaved;
    Reporter failureListener;
    // Corrections already named in the log, so a value read every scene is named once.
    mutable std::set<std::string, std::less<>> corrected;
    std::string lastError;

    // Steps `statement` to its end; false, with lastError set, when it failed.
    bool stepWrite(const Statement& statement) {
        StatementUse use(statement);
        const int rc = sqlite3_step(use.get());
        if (rc == SQLITE_DONE) return true;
        lastError = sqlite3_errmsg(db.get());
        return false;
    }

    void rollbackIfOpen() {
        // Some failures end the transaction themselves.
        if (sqlite3_get_autocommit(db.get())) return;
        StatementUse rollback(rollbackWrite);
        sqlite3_step(rollback.get());
    }

    // The upsert statement for `entry`, bound.
    const Statement& bound(const StoreEntry& entry) {
        if (const auto* number = std::get_if<std::int32_t>(&entry.value)) {
            bindText(upsertInt.get(), 1, entry.key);
            sqlite3_bind_int(upsertInt.get(), 2, *number);
            return upsertInt;
        }
        bindText(upsertText.get(), 1, entry.key);
        bindText(upsertText.get(), 2, std::get<std::string>(entry.value));
        return upsertText;
    }

    // Runs the bound write `statement` for `key`, which leaves `after` in the database, and
    // leaves the cache as the database is, whether the write took effect or not.
    bool write(const Statement& statement, std::string_view key, StoreReadCache::Entry after) {
        const StoreReadCache::Entry* before = cache->find(key);
        if (before == nullptr || *before == after) {
            cache->clear();
            return stepWrite(statement);
        }
        StoreReadCache::Writes writes{{key, std::move(after)}};
        return inTransaction(writes, [&] { return stepWrite(statement); });
    }

    // Writes `entries` in one transaction.
    bool writeAll(const std::vector<StoreEntry>& entries) {
        StoreReadCache::Writes writes;
        for (const StoreEntry& entry : entries) writes.push_back({entry.key, {true, entry.value}});
        return inTransaction(writes, [&] {
            for (const StoreEntry& entry : entries)
                if (!stepWrite(bound(entry))) return false;
            return true;
        });
    }

    // BEGIN IMMEDIATE, `body`, COMMIT; the cache follows what `writes` leave in the database
    // when it can tell its own commit from anyone else's, and is emptied otherwise.
    bool inTransaction(StoreReadCache::Writes& writes, const std::function<bool()>& body) {
        if (!stepWrite(beginWrite)) {
            cache->clear();
            return false;
        }
        const bool keep = cache->canKeepThrough(writes);
        if (!body() || !stepWrite(commitWrite)) {
            cache->clear();
            rollbackIfOpen();
            return false;
        }
        if (keep) cache->wroteThrough(writes);
        else cache->clear();
        return true;
    }

    // Saves `writes` with whatever is still unsaved, in one commit. On failure all of it stays
    // unsaved; the log hears of every failure, the failure listener of each key that was saved
    // before.
    bool commit(std::vector<StoreEntry> writes, const WriteListener& heard) {
        std::vector<StoreEntry> all;
        for (const auto& entry : unsaved) {
            const std::string& key = entry.first;
            if (std::none_of(writes.begin(), writes.end(), [&key](const StoreEntry& e) { return e.key == key; }))
                all.push_back({key, entry.second});
        }
        const std::size_t retried = all.size();
        all.insert(all.end(), writes.begin(), writes.end());
        if (all.empty()) return true;
        const bool saved = all.size() == 1 ? write(bound(all.front()), all.front().key, {true, all.front().value})
                                           : writeAll(all);
        if (saved) {
            unsaved.clear();
            if (retried > 0)
                tell(report, "store: saved " + std::to_string(retried) + (retried == 1 ? " entry" : " entries") +
                                 " kept in memory since a failed write");
            if (heard)
                for (const StoreEntry& entry : all) heard(entry.key, entry.value);
            return true;
        }
        std::string names;
        std::vector<std::string> fresh;
        for (StoreEntry& entry : writes) {
            names += (names.empty() ? "\"" : ", \"") + oneLine(entry.key) + "\"";
            if (unsaved.insert_or_assign(entry.key, std::move(entry.value)).second) fresh.push_back(entry.key);
        }
        if (names.empty()) names = "what was kept in memory";
        const std::string reason = " to " + quoted(file) + " (" + lastError + ")";
        tell(report, "store: could not save " + names + reason);
        for (const std::string& key : fresh)
            tell(failureListener, "store: could not save \"" + oneLine(key) + "\"" + reason +
                                      "; kept in memory and tried again at the next scene load");
        return false;
    }

    // The entry for `key`, from the cache when it holds it.
    StoreReadCache::Entry read(std::string_view key) {
        if (!unsaved.empty())
            if (auto it = unsaved.find(key); it != unsaved.end()) return {true, it->second};
        if (const StoreReadCache::Entry* kept = cache->find(key)) return *kept;
        StatementUse use(selectValue);
        bindText(use.get(), 1, key);
        StoreReadCache::Entry entry;
        const int rc = sqlite3_step(use.get());
        if (rc == SQLITE_ROW) entry = {true, columnValue(use.get(), 0)};
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) cache->keep(key, entry);
        return entry;
    }

    // Runs `sql` and hands each row's first column to `row`; returns the SQLite result code.
    int eachRow(const char* sql, const std::function<void(std::string)>& row) {
        sqlite3_stmt* rawStatement = nullptr;
        int rc = sqlite3_prepare_v2(db.get(), sql, -1, &rawStatement, nullptr);
        Statement statement(rawStatement);
        if (rc != SQLITE_OK) return rc;
        while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) row(columnText(statement.get(), 0));
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // The checks that only read: damage quick_check finds, and whether the entries table is there.
    // False, with `failure` set, when the file is damaged or cannot be read.
    bool checkReadable(bool& hasTable, Failure& failure) {
        std::string damage;
        int rc = eachRow("PRAGMA quick_check", [&damage](std::string line) {
            if (line != "ok" && !isRowProblem(line)) damage += (damage.empty() ? "" : " ") + line;
        });
        if (rc == SQLITE_OK && !damage.empty()) {
            failure = {Failure::Kind::kUnreadable, "integrity check failed: " + oneLine(damage)};
            return false;
        }
        if (rc == SQLITE_OK)
            rc = eachRow("SELECT name FROM sqlite_schema WHERE name = 'entries'", [&hasTable](std::string) { hasTable = true; });
        return rc == SQLITE_OK || failWith(rc, failure);
    }

    // Rewrites the schema version with the value it has: a write that changes nothing but
    // proves the file, its log and its shared-memory index can be written.
    int rewriteUserVersion() {
        std::string version = "0";
        if (int rc = eachRow("PRAGMA user_version", [&](std::string v) { version = std::move(v); }); rc != SQLITE_OK)
            return rc;
        return sqlite3_exec(db.get(), ("PRAGMA user_version=" + version).c_str(), nullptr, nullptr, nullptr);
    }

    // Tells the reporter about rows the reads skip (written by some other tool).
    void reportUnusableRows() {
        constexpr std::size_t kKeysShown = 5;
        std::vector<std::string> keys;
        eachRow(kUnusableRows, [&keys](std::string key) { keys.push_back(std::move(key)); });
        if (keys.empty()) return;
        std::string line = "store: " + quoted(file) + ": skipped " + std::to_string(keys.size()) +
                           (keys.size() == 1 ? " entry" : " entries") + " with no usable value (";
        for (std::size_t i = 0; i < std::min(keys.size(), kKeysShown); ++i)
            line += (i > 0 ? ", \"" : "\"") + oneLine(keys[i]) + "\"";
        if (keys.size() > kKeysShown) line += ", ...";
        tell(report, line + "); the rest is kept");
    }

    // Folds the log into the database without waiting for anyone. A fully folded log is
    // restarted by the next write, which then pays a sync of the log's new header; a no-op write
    // here takes that sync off the next real write (and, with journal_size_limit=0, cuts the
    // log file down to that one write).
    void foldLog(bool restartNow) {
        int logFrames = 0;
        int foldedFrames = 0;
        const int rc = sqlite3_wal_checkpoint_v2(db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames,
                                                 &foldedFrames);
        if (restartNow && rc == SQLITE_OK && logFrames > 0 && foldedFrames == logFrames) rewriteUserVersion();
    }
};

std::unique_ptr<Store::Impl> Store::Impl::connect(const fs::path& file, Failure& failure) {
    auto impl = std::make_unique<Impl>();
    impl->file = file;
    std::error_code ec;
    if (fs::is_directory(file, ec)) {
        failure = {Failure::Kind::kUnreadable, "it is a folder"};
        return nullptr;
    }
    if (!impl->open(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, failure)) return nullptr;
    sqlite3* db = impl->db.get();
    auto fail = [&](int code) -> std::unique_ptr<Impl> {
        impl->failWith(code, failure);
        return nullptr;
    };
    if (sqlite3_db_readonly(db, "main") == 1) {
        failure = {Failure::Kind::kUnusable, "the file is read-only"};
        return nullptr;
    }

    // Everything up to the switch to WAL only reads, so a file found unusable is moved aside
    // exactly as it was found.
    bool hasTable = false;
    if (!impl->checkReadable(hasTable, failure)) return nullptr;
    // A table of the right name but the wrong shape shows up here: the statements will not
    // compile against it. Such a file is some other program's database, not a store.
    if (hasTable && !impl->prepareAll()) {
        failure = {Failure::Kind::kUnreadable, std::string("unusable table layout: ") + sqlite3_errmsg(db)};
        return nullptr;
    }

    std::string mode;
    int rc = impl->eachRow("PRAGMA journal_mode=WAL", [&mode](std::string m) { mode = std::move(m); });
    if (rc != SQLITE_OK) return fail(rc);
    if (mode != "wal") {
        failure = {Failure::Kind::kUnusable, "could not switch to write-ahead logging (journal mode is \"" + mode + "\")"};
        return nullptr;
    }
    rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0; PRAGMA journal_size_limit=0;", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    // Found now rather than at the first write of a run that would then save nothing.
    rc = hasTable ? impl->rewriteUserVersion() : sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        failure = {kindOf(rc) == Failure::Kind::kBusy ? Failure::Kind::kBusy : Failure::Kind::kUnusable,
                   std::string("cannot be written: ") + sqlite3_errmsg(db)};
        return nullptr;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (!hasTable && !impl->prepareAll()) {
        failure = {Failure::Kind::kUnusable, std::string("could not prepare statements: ") + sqlite3_errmsg(db)};
        return nullptr;
    }
    impl->cache = std::make_unique<StoreReadCache>(db);
    return impl;
}

namespace {

// An SQLite "file:" URI for `file` with `query`, every byte but the plain ones percent-encoded.
std::string fileUri(const fs::path& file, std::string_view query) {
    std::string uri = "file:";
    for (const unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            constexpr const char* kHex = "0123456789ABCDEF";
            uri += {'%', kHex[c >> 4], kHex[c & 15]};
        }
    }
    return uri + "?" + std::string(query);
}

}  // namespace

std::unique_ptr<Store::Impl> Store::Impl::connectForReading(const fs::path& file, bool asOnDisk, Failure& failure) {
    auto impl = std::make_unique<Impl>();
    impl->file = file;
    std::error_code ec;
    if (fs::is_directory(file, ec)) {
        failure = {Failure::Kind::kUnusable, "it is a folder"};
        return nullptr;
    }
    const std::string uri = fileUri(file, asOnDisk ? "mode=ro&immutable=1" : "mode=ro");
    if (!impl->open(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, failure)) return nullptr;
    sqlite3* db = impl->db.get();
    bool hasTable = false;
    if (!impl->checkReadable(hasTable, failure)) return nullptr;
    // A database with no entries yet reads as an empty store: an empty table of its own stands in.
    if (!hasTable) {
        std::string schema = kSchema;
        schema.insert(std::string_view("CREATE ").size(), "TEMP ");
        if (sqlite3_exec(db, schema.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            impl->failWith(sqlite3_errcode(db), failure);
            return nullptr;
        }
    }
    if (!impl->prepareAll()) {
        failure = {Failure::Kind::kUnreadable, std::string("unusable table layout: ") + sqlite3_errmsg(db)};
        return nullptr;
    }
    impl->cache = std::make_unique<StoreReadCache>(db);
    return impl;
}

std::unique_ptr<Store> Store::openForReading(const fs::path& file, const Reporter& report) {
    Impl::Failure failure;
    std::unique_ptr<Impl> impl = Impl::connectForReading(file, false, failure);
    // With no log beside it the file alone is the whole store; read it so when SQLite cannot
    // make its index beside it (a folder this user may not write).
    if (!impl && failure.kind == Impl::Failure::Kind::kUnusable && storefiles::pathExists(file) &&
        !storefiles::pathExists(storefiles::withSuffix(file, "-wal")))
        impl = Impl::connectForReading(file, true, failure);
    if (!impl) {
        tell(report, "store: " + quoted(file) + " cannot be read (" + failure.reason + "); it was left as it is");
        return nullptr;
    }
    impl->report = report;
    impl->reportUnusableRows();
    return std::unique_ptr<Store>(new Store(std::move(impl)));
}

std::unique_ptr<Store> Store::open(const fs::path& file, const Reporter& report) {
    if (file.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        if (ec) {
            tell(report, "store: could not create the folder " + quoted(file.parent_path()) + " (" +
                             ec.message() + ")");
            return nullptr;
        }
    }

    Impl::Failure failure;
    using Kind = Impl::Failure::Kind;
    std::unique_ptr<Impl> impl = Impl::connect(file, failure);
    if (!impl) {
        if (failure.kind == Kind::kBusy) {
            // Locked is not broken: moving a live database aside would lose the other side's work.
            tell(report, "store: " + quoted(file) + " is busy in another process (" + failure.reason + ")");
            return nullptr;
        }
        if (!storefiles::pathExists(file)) {
            tell(report, "store: could not create " + quoted(file) + " (" + failure.reason + ")");
            return nullptr;
        }
        if (failure.kind == Kind::kUnusable) {
            // It may well hold the player's progress: only a file that is not a store at all is moved aside.
            tell(report, "store: " + quoted(file) + " cannot be used (" + failure.reason + "); it was left as it is");
            return nullptr;
        }
        const fs::path aside = storefiles::asideName(file);
        std::string moveError;
        if (!storefiles::moveAside(file, aside, moveError)) {
            tell(report, "store: " + quoted(file) + " could not be read (" + failure.reason +
                             ") and could not be moved aside (" + moveError + ")");
            return nullptr;
        }
        const std::string firstReason = failure.reason;
        impl = Impl::connect(file, failure);
        if (!impl) {
            tell(report, "store: " + quoted(file) + " could not be read (" + firstReason + "); moved it to " +
                             quoted(aside) + " but could not start a fresh store (" + failure.reason + ")");
            return nullptr;
        }
        tell(report, "store: " + quoted(file) + " could not be read (" + firstReason + "); moved it to " +
                         quoted(aside) + " and started a fresh store");
    }
    impl->report = report;
    impl->reportUnusableRows();
    return std::unique_ptr<Store>(new Store(std::move(impl)));
}

Store::Store(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Store::~Store() { impl_->foldLog(false); }

std::int32_t Store::getInt(std::string_view key, std::int32_t defaultValue) const {
    const std::optional<StoreValue> value = get(key);
    if (!value) return defaultValue;
    if (const auto* number = std::get_if<std::int32_t>(&*value)) return *number;
    // Another tool may have stored a number as text; text that is exactly one is used as it.
    const std::string& text = std::get<std::string>(*value);
    std::int32_t parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error == std::errc() && end == text.data() + text.size() && !text.empty()) return parsed;
    reportCorrection(key, "\"" + oneLine(text) + "\"", std::to_string(defaultValue), "not a number");
    return defaultValue;
}

std::string Store::getString(std::string_view key, std::string_view defaultValue) const {
    std::optional<StoreValue> value = get(key);
    if (!value) return std::string(defaultValue);
    if (auto* text = std::get_if<std::string>(&*value)) return std::move(*text);
    reportCorrection(key, std::to_string(std::get<std::int32_t>(*value)), "\"" + oneLine(std::string(defaultValue)) + "\"",
                     "a number where text belongs");
    return std::string(defaultValue);
}

bool Store::hasKey(std::string_view key) const { return impl_->read(key).exists; }

std::optional<StoreValue> Store::get(std::string_view key) const { return impl_->read(key).value; }

bool Store::setInt(std::string_view key, std::int32_t value) {
    return impl_->commit({StoreEntry{std::string(key), StoreValue{value}}}, impl_->listener);
}

bool Store::setString(std::string_view key, std::string_view value) {
    return impl_->commit({StoreEntry{std::string(key), StoreValue{std::string(value)}}}, impl_->listener);
}

bool Store::transaction(const std::function<void(Batch&)>& fill) {
    Batch batch(*this);
    fill(batch);
    const bool saved = impl_->commit(std::move(batch.writes_), impl_->listener);
    if (saved && impl_->transactionListener) impl_->transactionListener();
    return saved;
}

void Store::Batch::set(std::string_view key, StoreValue value) {
    for (StoreEntry& entry : writes_)
        if (entry.key == key) {
            entry.value = std::move(value);
            return;
        }
    writes_.push_back({std::string(key), std::move(value)});
}

void Store::Batch::setInt(std::string_view key, std::int32_t value) { set(key, value); }

void Store::Batch::setString(std::string_view key, std::string_view value) { set(key, std::string(value)); }

std::int32_t Store::Batch::getInt(std::string_view key, std::int32_t defaultValue) const {
    for (const StoreEntry& entry : writes_)
        if (entry.key == key)
            if (const auto* number = std::get_if<std::int32_t>(&entry.value)) return *number;
    return store_.getInt(key, defaultValue);
}

bool Store::deleteKey(std::string_view key) {
    impl_->unsaved.erase(std::string(key));
    bindText(impl_->deleteEntry.get(), 1, key);
    if (impl_->write(impl_->deleteEntry, key, {false, std::nullopt})) return true;
    tell(impl_->report, "store: could not delete \"" + std::string(key) + "\" from " + quoted(impl_->file) + " (" +
                            impl_->lastError + ")");
    return false;
}

bool Store::retryUnsaved() { return impl_->commit({}, impl_->listener); }

std::vector<std::string> Store::unsavedKeys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : impl_->unsaved) keys.push_back(key);
    return keys;
}

void Store::setWriteFailureListener(Reporter listener) { impl_->failureListener = std::move(listener); }

void Store::reportCorrection(std::string_view key, std::string_view stored, std::string_view used,
                             std::string_view why) const {
    const std::string line = oneLine("saved \"" + std::string(key) + "\" holds " + std::string(stored) + " (" +
                                     std::string(why) + "); using " + std::string(used));
    if (!impl_->corrected.insert(line).second) return;
    tell(impl_->report, line);
}

std::vector<StoreEntry> Store::entries() const {
    std::vector<StoreEntry> result;
    StatementUse use(impl_->selectAll);
    while (sqlite3_step(use.get()) == SQLITE_ROW) {
        if (auto value = columnValue(use.get(), 1)) {
            result.push_back(StoreEntry{columnText(use.get(), 0), std::move(*value)});
        }
    }
    for (const auto& [key, value] : impl_->unsaved) {
        auto at = std::lower_bound(result.begin(), result.end(), key,
                                   [](const StoreEntry& e, const std::string& k) { return e.key < k; });
        if (at != result.end() && at->key == key) at->value = value;
        else result.insert(at, StoreEntry{key, value});
    }
    return result;
}

void Store::checkpoint() { impl_->foldLog(true); }

bool Store::backup(const fs::path& target, std::string& error) const {
    std::error_code ec;
    if (fs::is_directory(target, ec)) {
        error = quoted(target) + " is a folder";
        return false;
    }
    // Renaming over a device node or a link would put a file where they were.
    const fs::file_status existing = fs::symlink_status(target, ec);
    if (fs::exists(existing) && !fs::is_regular_file(existing)) {
        error = quoted(target) + " is not a regular file (a link, a device or the like); give a new path or a file";
        return false;
    }
    // Written beside the target and renamed over it, so a failed copy never leaves half a file.
    const fs::path partial = storefiles::withSuffix(target, ".partial-" + std::to_string(getpid()));
    auto failWith = [&](std::string why) {
        error = std::move(why);
        fs::remove(partial, ec);
        return false;
    };
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(partial.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DbHandle copy(raw);
    if (rc != SQLITE_OK) return failWith("cannot create " + quoted(partial) + " (" + sqlite3_errstr(rc) + ")");
    sqlite3_busy_timeout(copy.get(), kBusyTimeoutMs);
    // One step copies every page from one read of the store: a consistent copy, log included.
    sqlite3_backup* run = sqlite3_backup_init(copy.get(), "main", impl_->db.get(), "main");
    if (run == nullptr) return failWith(sqlite3_errmsg(copy.get()));
    const int stepped = sqlite3_backup_step(run, -1);
    sqlite3_backup_finish(run);
    if (stepped != SQLITE_DONE) return failWith(std::string("copy failed (") + sqlite3_errstr(stepped) + ")");
    // A rollback journal leaves the copy as one self-contained file, with no log beside it.
    if (sqlite3_exec(copy.get(), "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return failWith(sqlite3_errmsg(copy.get()));
    copy.reset();
    if (!syncToDisk(partial, O_RDONLY)) return failWith("cannot sync " + quoted(partial) + " (" + std::strerror(errno) + ")");
    fs::rename(partial, target, ec);
    if (ec) return failWith("cannot write " + quoted(target) + " (" + ec.message() + ")");
    // The rename itself lasts once the folder is synced.
    syncToDisk(target.has_parent_path() ? target.parent_path() : fs::path("."), O_RDONLY | O_DIRECTORY);
    return true;
}

void Store::setWriteListener(WriteListener listener) { impl_->listener = std::move(listener); }

void Store::setTransactionListener(TransactionListener listener) {
    impl_->transactionListener = std::move(listener);
}

const fs::path& Store::file() const { return impl_->file; }

}  // namespace eng
