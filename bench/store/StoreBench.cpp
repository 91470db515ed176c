// Store write and read cost against bare prepared SQLite statements with the same settings
// (our reads come from the store's read cache; the bare ones are a prepared SELECT each), what a
// gem pickup asks of the store (three reads, the write, a read back) on both,
// the latency spread of single writes (worst and p99 over 100,000), and the worst case: the
// first write after a checkpoint, ours against bare SQLite doing the same checkpoint.
#include "engine/store/Store.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The WAL only grows between checkpoints, so each run starts on a fresh file and stays bounded.
constexpr int kWritesPerRun = 20000;
constexpr int kLatencyWrites = 100000;

class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "cubetrail-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    fs::path file() const { return path_ / "store.db"; }

private:
    fs::path path_;
};

// A realistic key set: the game writes a handful of keys over and over.
const std::array<std::string, 16>& keys() {
    static const std::array<std::string, 16> names = {
        "Gem",          "selectedSkin",     "lastSelectedSkin", "levelCurrent",    "Lap",
        "totalScene",   "isZoneChange",     "currentTheme",     "bonusMultiplier", "Audio",
        "vibration",    "UpgradeCubeLevel", "OfflineEarning",   "TimeToCheck",     "isUnlockedNail3",
        "GiftPreviousLevel"};
    return names;
}

// The same database setup the store uses, written out by hand.
class BareDb {
public:
    explicit BareDb(const fs::path& file) {
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr);
        sqlite3_exec(db_,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0;"
                     "PRAGMA journal_size_limit=0;"
                     "CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, "
                     "text_value TEXT, CHECK ((int_value IS NULL) <> (text_value IS NULL))) WITHOUT ROWID",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v3(db_,
                           "INSERT INTO entries(key, int_value, text_value) VALUES(?1, ?2, NULL) "
                           "ON CONFLICT(key) DO UPDATE SET int_value = excluded.int_value, text_value = NULL",
                           -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
        sqlite3_prepare_v3(db_, "SELECT int_value, text_value FROM entries WHERE key = ?1", -1,
                           SQLITE_PREPARE_PERSISTENT, &select_, nullptr);
    }
    ~BareDb() {
        sqlite3_finalize(upsert_);
        sqlite3_finalize(select_);
        sqlite3_close_v2(db_);
    }
    BareDb(const BareDb&) = delete;
    BareDb& operator=(const BareDb&) = delete;

    void setInt(const std::string& key, int value) {
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, value);
        sqlite3_step(upsert_);
        sqlite3_reset(upsert_);
    }
    // The store's checkpoint: fold what readers allow, and when the log is fully folded restart
    // it now with a write that changes nothing.
    void checkpoint() {
        int logFrames = 0;
        int foldedFrames = 0;
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &foldedFrames);
        if (logFrames > 0 && foldedFrames == logFrames) sqlite3_exec(db_, "PRAGMA user_version=0", nullptr, nullptr, nullptr);
    }
    int getInt(const std::string& key) {
        sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        int value = 0;
        if (sqlite3_step(select_) == SQLITE_ROW) value = sqlite3_column_int(select_, 0);
        sqlite3_reset(select_);
        return value;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
};

void BM_StoreSetInt(benchmark::State& state) {
    ScratchDir dir;
    auto store = eng::Store::open(dir.file(), nullptr);
    int i = 0;
    for (auto _ : state) {
        store->setInt(keys()[static_cast<std::size_t>(i) % keys().size()], i);
        ++i;
    }
}
BENCHMARK(BM_StoreSetInt)->Iterations(kWritesPerRun)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_BareSetInt(benchmark::State& state) {
    ScratchDir dir;
    BareDb db(dir.file());
    int i = 0;
    for (auto _ : state) {
        db.setInt(keys()[static_cast<std::size_t>(i) % keys().size()], i);
        ++i;
    }
}
BENCHMARK(BM_BareSetInt)->Iterations(kWritesPerRun)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_StoreGetInt(benchmark::State& state) {
    ScratchDir dir;
    auto store = eng::Store::open(dir.file(), nullptr);
    for (std::size_t k = 0; k < keys().size(); ++k) store->setInt(keys()[k], static_cast<int>(k));
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store->getInt(keys()[i++ % keys().size()]));
}
BENCHMARK(BM_StoreGetInt);

void BM_BareGetInt(benchmark::State& state) {
    ScratchDir dir;
    BareDb db(dir.file());
    for (std::size_t k = 0; k < keys().size(); ++k) db.setInt(keys()[k], static_cast<int>(k));
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(db.getInt(keys()[i++ % keys().size()]));
}
BENCHMARK(BM_BareGetInt);

// A gem pickup's store work: the sound and vibration settings, the count, the new count written
// (durably) and read back for the counter on screen.
template <typename Db>
void gemPickups(benchmark::State& state, Db& db) {
    for (std::size_t k = 0; k < keys().size(); ++k) db.setInt(keys()[k], static_cast<int>(k));
    for (auto _ : state) {
        benchmark::DoNotOptimize(db.getInt(keys()[9]));
        benchmark::DoNotOptimize(db.getInt(keys()[10]));
        const int gems = db.getInt(keys()[0]);
        db.setInt(keys()[0], gems + 1);
        benchmark::DoNotOptimize(db.getInt(keys()[0]));
    }
}

// The store's getInt as BareDb's, for gemPickups.
struct StoreAsDb {
    eng::Store& store;
    void setInt(const std::string& key, int value) { store.setInt(key, value); }
    int getInt(const std::string& key) { return store.getInt(key); }
};

void BM_StoreGemPickup(benchmark::State& state) {
    ScratchDir dir;
    auto store = eng::Store::open(dir.file(), nullptr);
    StoreAsDb db{*store};
    gemPickups(state, db);
}
BENCHMARK(BM_StoreGemPickup)->Iterations(kWritesPerRun)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_BareGemPickup(benchmark::State& state) {
    ScratchDir dir;
    BareDb db(dir.file());
    gemPickups(state, db);
}
BENCHMARK(BM_BareGemPickup)->Iterations(kWritesPerRun)->Repetitions(5)->ReportAggregatesOnly(true);

// Each write timed on its own. `checkpointEvery` > 0 folds the log between writes, as scene
// loads do in the game (outside the timed writes); 0 lets the log grow for all of them.
void BM_StoreWriteLatency(benchmark::State& state) {
    const int checkpointEvery = static_cast<int>(state.range(0));
    std::vector<double> micros;
    micros.reserve(kLatencyWrites);
    for (auto _ : state) {
        ScratchDir dir;
        auto store = eng::Store::open(dir.file(), nullptr);
        micros.clear();
        for (int i = 0; i < kLatencyWrites; ++i) {
            const auto start = std::chrono::steady_clock::now();
            store->setInt(keys()[static_cast<std::size_t>(i) % keys().size()], i);
            const auto stop = std::chrono::steady_clock::now();
            micros.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
            if (checkpointEvery > 0 && (i + 1) % checkpointEvery == 0) store->checkpoint();
        }
    }
    std::sort(micros.begin(), micros.end());
    state.counters["worst_us"] = micros.back();
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["p50_us"] = micros[micros.size() / 2];
}
BENCHMARK(BM_StoreWriteLatency)->Arg(1000)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

// The first write after a checkpoint, timed alone, over many scene-load-like cycles: a few writes
// (untimed), a checkpoint (untimed), then the timed write.
constexpr int kCheckpointCycles = 3000;
constexpr int kWritesBetweenCheckpoints = 20;

template <typename Db>
void firstWriteAfterCheckpoint(benchmark::State& state, Db& db) {
    std::vector<double> micros;
    micros.reserve(kCheckpointCycles);
    for (auto _ : state) {
        micros.clear();
        for (int cycle = 0; cycle < kCheckpointCycles; ++cycle) {
            for (int i = 0; i < kWritesBetweenCheckpoints; ++i)
                db.setInt(keys()[static_cast<std::size_t>(i) % keys().size()], cycle);
            db.checkpoint();
            const auto start = std::chrono::steady_clock::now();
            db.setInt("Gem", cycle);
            const auto stop = std::chrono::steady_clock::now();
            micros.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
        }
    }
    std::sort(micros.begin(), micros.end());
    state.counters["worst_us"] = micros.back();
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["p50_us"] = micros[micros.size() / 2];
}

void BM_StoreFirstWriteAfterCheckpoint(benchmark::State& state) {
    ScratchDir dir;
    auto store = eng::Store::open(dir.file(), nullptr);
    firstWriteAfterCheckpoint(state, *store);
}
BENCHMARK(BM_StoreFirstWriteAfterCheckpoint)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BareFirstWriteAfterCheckpoint(benchmark::State& state) {
    ScratchDir dir;
    BareDb db(dir.file());
    firstWriteAfterCheckpoint(state, db);
}
BENCHMARK(BM_BareFirstWriteAfterCheckpoint)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
