#include "runtime/storage/StoreMigration.h"

#include "runtime/core/Log.h"

#include <sqlite3.h>

namespace runtime {

namespace {

constexpr const char* Tag = "store";

std::filesystem::path WithSuffix(std::filesystem::path path, const char* suffix) {
    path += suffix;
    return path;
}

// Closing the last connection of a store in WAL mode writes the log into the file and deletes it.
void FoldLog(const std::filesystem::path& store) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_close(db);
}

// A rename where it can be one; across file systems a copy beside the target, then a rename.
void MoveFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    if (!ec) return;
    if (ec != std::errc::cross_device_link) throw std::filesystem::filesystem_error("cannot move", from, to, ec);
    const std::filesystem::path partial = WithSuffix(to, ".moving");
    std::filesystem::copy_file(from, partial, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::rename(partial, to);
    std::filesystem::remove(from);
}

}  // namespace

void MoveStoreOnce(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ec;
    if (std::filesystem::exists(to, ec) || !std::filesystem::is_regular_file(from, ec)) return;
    try {
        FoldLog(from);
        std::filesystem::create_directories(to.parent_path());
        // A log that could not be folded goes first: the file must never arrive without it.
        if (std::filesystem::exists(WithSuffix(from, "-wal"))) MoveFile(WithSuffix(from, "-wal"), WithSuffix(to, "-wal"));
        MoveFile(from, to);
        std::filesystem::remove(WithSuffix(from, "-shm"), ec);  // rebuilt by the next opener
        Log::Info(Tag, "moved the settings store from {} to {}", from.string(), to.string());
    } catch (const std::exception& e) {
        Log::Error(Tag, "could not move the settings store from {} to {}: {}", from.string(), to.string(), e.what());
    }
}

}  // namespace runtime
