// A settings write, committed, against the same write made through SQLite directly, and a read against
// a plain select.
//   - store_set_int / store_set_string: SettingsStore::setInt / setString of a changing value on a store
//     in a fresh file; each call has committed its change when it returns;
//   - sqlite_upsert_int / sqlite_upsert_string (the peers): the same key and value upserted into a table
//     of the same shape in a file of its own, through a statement prepared once, in autocommit, on the
//     journal the store uses (WAL, synchronous NORMAL: the write reaches the OS at each commit, so it
//     survives the process being killed). The upsert updates an existing row in place, as the store's
//     does, so that the two differ only in how the file is held;
//   - sqlite_replace_int: the same with INSERT OR REPLACE (a delete and an insert, which rewrites the
//     key's index too), the form most code reaches for;
//   - store_set_int_existing_file: store_set_int on a file made with SQLite's default page size, as a
//     file made by an earlier version of the app is (a fresh file gets small pages);
//   - store_get_int / sqlite_select_int: reading one integer back, from the store and through a
//     prepared select.
// The summary prints each time against its peer, and each set against the 20 us budget and 0.8x its peer
// ("set int 4K" is the existing file).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/BenchSummary.h"
#include "platform/engine/Log.h"
#include "platform/engine/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder under /tmp, removed with everything in it at the end.
struct Folder {
    fs::path path;
    Folder() {
        char pattern[] = "/tmp/loopstage-settings-bench-XXXXXX";
        if (!::mkdtemp(pattern)) std::abort();
        path = pattern;
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// A plain SQLite file with a table shaped like the store's, and its prepared upsert and select.
struct PlainDb {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* select = nullptr;

    static constexpr const char* kUpsert =
        "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
    static constexpr const char* kReplace = "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)";

    explicit PlainDb(const fs::path& file, const char* upsertSql = kUpsert) {
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) std::abort();
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=NORMAL");
        exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)");
        if (sqlite3_prepare_v2(db, upsertSql, -1, &upsert, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db, "SELECT type, value FROM prefs WHERE key = ?1", -1, &select, nullptr) != SQLITE_OK) {
            std::abort();
        }
    }
    ~PlainDb() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(select);
        sqlite3_close(db);
    }
    void exec(const char* sql) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
    }
    void finish(sqlite3_stmt* stmt, int expected) {
        if (sqlite3_step(stmt) != expected) std::abort();
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    void setInt(const std::string& key, int value) {
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, 0);
        sqlite3_bind_int(upsert, 3, value);
        finish(upsert, SQLITE_DONE);
    }
    void setString(const std::string& key, const std::string& value) {
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, 2);
        sqlite3_bind_text(upsert, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
        finish(upsert, SQLITE_DONE);
    }
    int getInt(const std::string& key, int defaultValue) {
        sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        int out = defaultValue;
        if (sqlite3_step(select) == SQLITE_ROW && sqlite3_column_int(select, 0) == 0 &&
            sqlite3_column_type(select, 1) == SQLITE_INTEGER) {
            out = sqlite3_column_int(select, 1);
        }
        sqlite3_reset(select);
        sqlite3_clear_bindings(select);
        return out;
    }
};

// Settings of their usual kind beside the measured key, so that the table is not a single row.
template <typename Store>
void fill(Store& store) {
    for (int i = 0; i < 40; ++i) store.setInt("setting_" + std::to_string(i), i);
}

const std::string kIntKey = "best_score";
const std::string kTextKey = "last_song";
// A value of the length a saved song or a JSON blob of counters has.
std::string text(int n) { return "{\"song\":\"night drive\",\"plays\":" + std::to_string(n) + ",\"mix\":[1,0,1,1,0,1,0,0]}"; }

void quiet() { engine::Log::setMinimumLevel(engine::LogLevel::Warning); }

void BM_StoreSetInt(benchmark::State& state) {
    quiet();
    Folder folder;
    engine::SettingsStore store(folder.path / "settings.db");
    if (!store.persistent()) std::abort();
    fill(store);
    int n = 0;
    for (auto _ : state) store.setInt(kIntKey, ++n);
}
BENCHMARK(BM_StoreSetInt);

// A file made before the store chose its page size (SQLite's default of 4096 bytes), as a player who
// updates the app has it: the store keeps its pages.
void BM_StoreSetIntExistingFile(benchmark::State& state) {
    quiet();
    Folder folder;
    const fs::path file = folder.path / "settings.db";
    {
        PlainDb db(file, PlainDb::kReplace);
        fill(db);
    }
    engine::SettingsStore store(file);
    if (!store.persistent()) std::abort();
    int n = 0;
    for (auto _ : state) store.setInt(kIntKey, ++n);
}
BENCHMARK(BM_StoreSetIntExistingFile);

void BM_SqliteUpsertInt(benchmark::State& state) {
    Folder folder;
    PlainDb db(folder.path / "plain.db");
    fill(db);
    int n = 0;
    for (auto _ : state) db.setInt(kIntKey, ++n);
}
BENCHMARK(BM_SqliteUpsertInt);

void BM_SqliteReplaceInt(benchmark::State& state) {
    Folder folder;
    PlainDb db(folder.path / "plain.db", PlainDb::kReplace);
    fill(db);
    int n = 0;
    for (auto _ : state) db.setInt(kIntKey, ++n);
}
BENCHMARK(BM_SqliteReplaceInt);

void BM_StoreSetString(benchmark::State& state) {
    quiet();
    Folder folder;
    engine::SettingsStore store(folder.path / "settings.db");
    if (!store.persistent()) std::abort();
    fill(store);
    // The texts are made before the loop, so that both sides measure only the write.
    std::string values[2] = {text(1), text(2)};
    int n = 0;
    for (auto _ : state) store.setString(kTextKey, values[++n & 1]);
}
BENCHMARK(BM_StoreSetString);

void BM_SqliteUpsertString(benchmark::State& state) {
    Folder folder;
    PlainDb db(folder.path / "plain.db");
    fill(db);
    std::string values[2] = {text(1), text(2)};
    int n = 0;
    for (auto _ : state) db.setString(kTextKey, values[++n & 1]);
}
BENCHMARK(BM_SqliteUpsertString);

void BM_StoreGetInt(benchmark::State& state) {
    quiet();
    Folder folder;
    engine::SettingsStore store(folder.path / "settings.db");
    fill(store);
    store.setInt(kIntKey, 77);
    for (auto _ : state) benchmark::DoNotOptimize(store.getInt(kIntKey, -1));
}
BENCHMARK(BM_StoreGetInt);

void BM_SqliteSelectInt(benchmark::State& state) {
    Folder folder;
    PlainDb db(folder.path / "plain.db");
    fill(db);
    db.setInt(kIntKey, 77);
    for (auto _ : state) benchmark::DoNotOptimize(db.getInt(kIntKey, -1));
}
BENCHMARK(BM_SqliteSelectInt);

class Summary : public BenchSummary {
    void summarize() override {
        std::printf("\n");
        line("set int", "BM_StoreSetInt", "BM_SqliteUpsertInt", true);
        line("set string", "BM_StoreSetString", "BM_SqliteUpsertString", true);
        line("set int", "BM_StoreSetInt", "BM_SqliteReplaceInt", false, "sqlite replace");
        line("set int 4K", "BM_StoreSetIntExistingFile", "BM_SqliteUpsertInt", true);
        line("get int", "BM_StoreGetInt", "BM_SqliteSelectInt", false, "sqlite select");
    }
    void line(const char* what, const char* ours, const char* peer, bool set, const char* peerName = "sqlite upsert") {
        const double a = nanoseconds(ours), b = nanoseconds(peer);
        if (a <= 0 || b <= 0) return;
        std::printf("%-11s store %8.2f us, %-14s %8.2f us, ratio %.2fx", what, a / 1e3, peerName, b / 1e3, a / b);
        if (set) std::printf(" (goal: under 20 us and at most 0.80x: %s)", a < 20e3 && a / b <= 0.8 ? "met" : "not met");
        std::printf("\n");
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    benchmark::Shutdown();
    return 0;
}
