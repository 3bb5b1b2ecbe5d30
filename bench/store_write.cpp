// What a settings change costs the frame that makes it: the two store writes of one slider step
// ("Settings" and "Build"), timed on the calling thread, against the disk write of one row on a
// plain SQLite connection in the same run. Argument 1 runs with another connection holding the
// store's write lock throughout, as a second program writing to it would.
#include "runtime/storage/KeyValueStore.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
const std::string Record =
    R"({"BloodAmount":100,"DismemberThreshold":2500,"MusicVolume":0.2,"GameSpeed":0.5,"CharactersMass":3,"SelfCollision":false})";
double diskWriteSeconds = 0;

std::filesystem::path Folder(const char* what) {
    auto folder = std::filesystem::temp_directory_path() / fmt::format("ringside-bench-store-{}-{}", what, getpid());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

sqlite3* Connect(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    return db;
}

void BM_DiskWrite(benchmark::State& state) {
    const auto folder = Folder("disk");
    sqlite3* db = Connect(folder / "rows.sqlite");
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; CREATE TABLE t (key TEXT PRIMARY KEY, value);", nullptr, nullptr, nullptr);
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        sqlite3_exec(db, "INSERT OR REPLACE INTO t VALUES ('Settings', 'x')", nullptr, nullptr, nullptr);
        total += std::chrono::duration<double>(Clock::now() - start).count();
    }
    diskWriteSeconds = total / double(state.iterations());
    state.counters["mean_us"] = diskWriteSeconds * 1e6;
    sqlite3_close(db);
    std::filesystem::remove_all(folder);
}

void BM_SettingsChange(benchmark::State& state) {
    const bool locked = state.range(0) != 0;
    const auto folder = Folder(locked ? "locked" : "free");
    const auto file = folder / "prefs.sqlite";
    sqlite3* other = nullptr;
    double total = 0, worst = 0;
    {
        runtime::KeyValueStore store(file);
        if (locked) {
            other = Connect(file);
            sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT OR REPLACE INTO prefs VALUES ('other', 0, 1);", nullptr, nullptr,
                         nullptr);
        }
        for (auto _ : state) {
            const auto start = Clock::now();
            store.SetString("Settings", Record);
            store.SetInt("Build", 9);
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            total += seconds;
            worst = std::max(worst, seconds);
        }
        if (other) sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_close(other);
    const double mean = total / double(state.iterations());
    state.counters["mean_us"] = mean * 1e6;
    state.counters["worst_us"] = worst * 1e6;
    if (diskWriteSeconds > 0) state.counters["mean_vs_disk_write"] = mean / diskWriteSeconds;
    std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_DiskWrite)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(200);
// Argument: 0 the store is free, 1 another connection holds its write lock.
BENCHMARK(BM_SettingsChange)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(200);

BENCHMARK_MAIN();
