#pragma once
// The settings store's file: typed values under string keys in one SQLite table, in WAL mode.
// Every call says how it went, so that the caller can tell a file another program holds locked
// (try again later) from one that is not a store at all (move it aside) or cannot be used.
// One thread at a time.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

struct sqlite3;

namespace runtime::storage {

using StoredValue = std::variant<int, float, std::string>;
using StoredValues = std::map<std::string, StoredValue>;
/// Changes to write, by key: the new value, or nullopt to delete the key.
using StoreChanges = std::map<std::string, std::optional<StoredValue>>;

enum class StoreStatus {
    Ok,
    Busy,         ///< another connection holds a lock: nothing was read or written
    Corrupt,      ///< not a database, a malformed one, or not a store of ours
    Unavailable,  ///< cannot be opened or written (missing folder, read-only, a symlink, disk errors)
};

struct StoreResult {
    StoreStatus Status = StoreStatus::Ok;
    std::string Message;
};

class StoreFile {
public:
    StoreFile() = default;
    ~StoreFile() { Close(); }
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    /// Opens `file` (created when missing, never through a symlink) and reads every stored value
    /// into `values`. Anything but Ok leaves the file closed.
    StoreResult Open(const std::filesystem::path& file, StoredValues& values);
    /// Writes the changes in one transaction: all of them or, with a failure, none.
    StoreResult Write(const StoreChanges& changes);
    /// Folds the write-ahead log into the file when no reader is in the way.
    void Checkpoint();
    void Close();
    bool IsOpen() const { return _db != nullptr; }

    /// How long one call waits for another connection's lock before it reports Busy.
    static constexpr int BusyTimeoutMs = 250;

private:
    StoreResult Failure(int code, const char* what);
    StoreResult ReadAll(StoredValues& values);
    sqlite3* _db = nullptr;
};

}  // namespace runtime::storage
