// Store: SQLite-backed key-value store (see Store.h). Depends on: sqlite3.
//
// Durability rests on WAL with synchronous=NORMAL: a commit has been handed to the OS when
// sqlite3_step returns, so it survives the process being killed (not a power cut, which the
// game does not need). Automatic checkpoints are off so no single write pays for folding the
// log; the engine calls checkpoint() at scene loads and quit.
#include "engine/store/Store.h"

#include <sqlite3.h>

#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

namespace eng {

namespace fs = std::filesystem;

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
// always decode; anything else put there by hand reads as unusable.
std::optional<StoreValue> columnValue(sqlite3_stmt* statement, int firstColumn) {
    if (sqlite3_column_type(statement, firstColumn) != SQLITE_NULL) {
        if (auto number = columnInt32(statement, firstColumn)) return StoreValue{*number};
        return std::nullopt;
    }
    if (sqlite3_column_type(statement, firstColumn + 1) == SQLITE_TEXT) {
        return StoreValue{columnText(statement, firstColumn + 1)};
    }
    return std::nullopt;
}

bool isBusy(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// SQLite's integrity messages span lines; the report must stay one line and short.
std::string oneLine(std::string text) {
    constexpr std::size_t kMaxLength = 160;
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    if (text.size() > kMaxLength) text = text.substr(0, kMaxLength) + "...";
    return text;
}

// Appended piecewise: GCC 12 at -O3 warns falsely (-Wrestrict) on "literal" + std::string.
std::string quoted(const fs::path& path) {
    std::string text(1, '"');
    text.append(path.string()).push_back('"');
    return text;
}

bool pathExists(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

fs::path withSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += std::string(suffix);
    return result;
}

// "<file>.corrupt-YYYYMMDD-HHMMSS", with a counter if that name (or its log files) is taken.
fs::path asideName(const fs::path& file) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const fs::path base = withSuffix(file, std::string(".corrupt-") + stamp);
    fs::path candidate = base;
    for (int n = 1; pathExists(candidate) || pathExists(withSuffix(candidate, "-wal")) ||
                    pathExists(withSuffix(candidate, "-shm"));
         ++n) {
        candidate = withSuffix(withSuffix(base, "-"), std::to_string(n));
    }
    return candidate;
}

// Moves the database and its log files aside together, so the aside copy still opens with
// whatever the log held. Never deletes anything.
bool moveAside(const fs::path& file, const fs::path& aside, std::string& error) {
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    for (std::string_view suffix : {"-wal", "-shm"}) {
        const fs::path companion = withSuffix(file, suffix);
        if (!pathExists(companion)) continue;
        fs::rename(companion, withSuffix(aside, suffix), ec);
        if (ec) {
            // A stale log left behind would be replayed into the fresh store; refuse instead.
            error = "could not move " + quoted(companion) + ": " + ec.message();
            return false;
        }
    }
    return true;
}

void tell(const Store::Reporter& report, const std::string& line) {
    if (report) report(line);
}

}  // namespace

struct Store::Impl {
    fs::path file;
    Reporter report;
    WriteListener listener;
    // The handle is declared first so it is closed after every statement is finalized.
    DbHandle db;
    Statement selectValue;
    Statement selectExists;
    Statement upsertInt;
    Statement upsertText;
    Statement deleteEntry;
    Statement selectAll;

    struct Failure {
        std::string reason;
        bool busy = false;
    };

    // Opens and checks the database; on failure says why and whether it was only locked.
    static std::unique_ptr<Impl> connect(const fs::path& file, Failure& failure);

    bool prepare(Statement& statement, const char* sql) {
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        statement.reset(raw);
        return rc == SQLITE_OK;
    }

    bool prepareAll() {
        return prepare(selectValue, "SELECT int_value, text_value FROM entries WHERE key = ?1") &&
               prepare(selectExists, "SELECT 1 FROM entries WHERE key = ?1") &&
               prepare(upsertInt,
                       "INSERT INTO entries(key, int_value, text_value) VALUES(?1, ?2, NULL) "
                       "ON CONFLICT(key) DO UPDATE SET int_value = excluded.int_value, text_value = NULL") &&
               prepare(upsertText,
                       "INSERT INTO entries(key, int_value, text_value) VALUES(?1, NULL, ?2) "
                       "ON CONFLICT(key) DO UPDATE SET int_value = NULL, text_value = excluded.text_value") &&
               prepare(deleteEntry, "DELETE FROM entries WHERE key = ?1") &&
               prepare(selectAll, "SELECT key, int_value, text_value FROM entries ORDER BY key");
    }

    bool finishWrite(const StatementUse& use, std::string_view key) {
        const int rc = sqlite3_step(use.get());
        if (rc == SQLITE_DONE) return true;
        tell(report, "store: could not write \"" + std::string(key) + "\" to " + quoted(file) + " (" +
                         sqlite3_errmsg(db.get()) + ")");
        return false;
    }
};

std::unique_ptr<Store::Impl> Store::Impl::connect(const fs::path& file, Failure& failure) {
    auto impl = std::make_unique<Impl>();
    impl->file = file;
    sqlite3* raw = nullptr;
    // One thread uses a Store, so SQLite's own mutexes would only cost time.
    int rc = sqlite3_open_v2(file.c_str(), &raw,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    impl->db.reset(raw);
    sqlite3* db = impl->db.get();
    // The message is taken before the failed statement is finalized, which may clear it.
    std::string lastError;
    auto fail = [&](int code) -> std::unique_ptr<Impl> {
        failure.reason = !lastError.empty() ? lastError : db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        failure.busy = isBusy(code);
        return nullptr;
    };
    if (rc != SQLITE_OK) return fail(rc);
    // While the file is only being probed, closing must not fold or delete a log that may hold
    // the last writes of a damaged database: it is moved aside with the database instead.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (sqlite3_db_readonly(db, "main") == 1) {
        failure.reason = "the file is read-only";
        return nullptr;
    }

    // Runs one statement and returns the text of its first row's first column.
    auto queryText = [&](const char* sql, std::string& result) -> int {
        sqlite3_stmt* rawStatement = nullptr;
        const int prepared = sqlite3_prepare_v2(db, sql, -1, &rawStatement, nullptr);
        Statement statement(rawStatement);
        if (prepared != SQLITE_OK) {
            lastError = sqlite3_errmsg(db);
            return prepared;
        }
        const int code = sqlite3_step(statement.get());
        if (code == SQLITE_ROW) {
            result = columnText(statement.get(), 0);
            return SQLITE_OK;
        }
        if (code == SQLITE_DONE) return SQLITE_OK;
        lastError = sqlite3_errmsg(db);
        return code;
    };

    // Everything up to the switch to WAL only reads, so a file found unusable is moved aside
    // exactly as it was found.
    std::string check;
    if (rc = queryText("PRAGMA quick_check", check); rc != SQLITE_OK) return fail(rc);
    if (check != "ok") {
        failure.reason = "integrity check failed: " + oneLine(check);
        return nullptr;
    }
    std::string tables;
    if (rc = queryText("SELECT count(*) FROM sqlite_schema WHERE name = 'entries'", tables); rc != SQLITE_OK) {
        return fail(rc);
    }
    const bool hasTable = tables != "0";
    // A table of the right name but the wrong shape shows up here: the statements will not
    // compile against it.
    if (hasTable && !impl->prepareAll()) {
        failure.reason = std::string("unusable table layout: ") + sqlite3_errmsg(db);
        return nullptr;
    }

    std::string mode;
    if (rc = queryText("PRAGMA journal_mode=WAL", mode); rc != SQLITE_OK) return fail(rc);
    if (mode != "wal") {
        failure.reason = "could not switch to write-ahead logging (journal mode is \"" + mode + "\")";
        return nullptr;
    }
    if (rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0;", nullptr, nullptr,
                          nullptr);
        rc != SQLITE_OK) {
        return fail(rc);
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (!hasTable) {
        if (rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr); rc != SQLITE_OK) return fail(rc);
        if (!impl->prepareAll()) {
            failure.reason = std::string("could not prepare statements: ") + sqlite3_errmsg(db);
            return nullptr;
        }
    }
    return impl;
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
    std::unique_ptr<Impl> impl = Impl::connect(file, failure);
    if (!impl) {
        if (failure.busy) {
            // Locked is not broken: moving a live database aside would lose the other side's work.
            tell(report, "store: " + quoted(file) + " is busy in another process (" + failure.reason + ")");
            return nullptr;
        }
        if (!pathExists(file)) {
            tell(report, "store: could not create " + quoted(file) + " (" + failure.reason + ")");
            return nullptr;
        }
        const fs::path aside = asideName(file);
        std::string moveError;
        if (!moveAside(file, aside, moveError)) {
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
    return std::unique_ptr<Store>(new Store(std::move(impl)));
}

Store::Store(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Store::~Store() { checkpoint(); }

std::int32_t Store::getInt(std::string_view key, std::int32_t defaultValue) const {
    StatementUse use(impl_->selectValue);
    bindText(use.get(), 1, key);
    if (sqlite3_step(use.get()) != SQLITE_ROW) return defaultValue;
    return columnInt32(use.get(), 0).value_or(defaultValue);
}

std::string Store::getString(std::string_view key, std::string_view defaultValue) const {
    StatementUse use(impl_->selectValue);
    bindText(use.get(), 1, key);
    if (sqlite3_step(use.get()) != SQLITE_ROW || sqlite3_column_type(use.get(), 0) != SQLITE_NULL ||
        sqlite3_column_type(use.get(), 1) != SQLITE_TEXT) {
        return std::string(defaultValue);
    }
    return columnText(use.get(), 1);
}

bool Store::hasKey(std::string_view key) const {
    StatementUse use(impl_->selectExists);
    bindText(use.get(), 1, key);
    return sqlite3_step(use.get()) == SQLITE_ROW;
}

std::optional<StoreValue> Store::get(std::string_view key) const {
    StatementUse use(impl_->selectValue);
    bindText(use.get(), 1, key);
    if (sqlite3_step(use.get()) != SQLITE_ROW) return std::nullopt;
    return columnValue(use.get(), 0);
}

bool Store::setInt(std::string_view key, std::int32_t value) {
    {
        StatementUse use(impl_->upsertInt);
        bindText(use.get(), 1, key);
        sqlite3_bind_int(use.get(), 2, value);
        if (!impl_->finishWrite(use, key)) return false;
    }
    if (impl_->listener) impl_->listener(key, StoreValue{value});
    return true;
}

bool Store::setString(std::string_view key, std::string_view value) {
    {
        StatementUse use(impl_->upsertText);
        bindText(use.get(), 1, key);
        bindText(use.get(), 2, value);
        if (!impl_->finishWrite(use, key)) return false;
    }
    if (impl_->listener) impl_->listener(key, StoreValue{std::string(value)});
    return true;
}

bool Store::deleteKey(std::string_view key) {
    StatementUse use(impl_->deleteEntry);
    bindText(use.get(), 1, key);
    return impl_->finishWrite(use, key);
}

std::vector<StoreEntry> Store::entries() const {
    std::vector<StoreEntry> result;
    StatementUse use(impl_->selectAll);
    while (sqlite3_step(use.get()) == SQLITE_ROW) {
        if (auto value = columnValue(use.get(), 1)) {
            result.push_back(StoreEntry{columnText(use.get(), 0), std::move(*value)});
        }
    }
    return result;
}

void Store::checkpoint() {
    // Busy means another connection is reading; the log is simply folded next time.
    sqlite3_wal_checkpoint_v2(impl_->db.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

void Store::setWriteListener(WriteListener listener) { impl_->listener = std::move(listener); }

const fs::path& Store::file() const { return impl_->file; }

}  // namespace eng
