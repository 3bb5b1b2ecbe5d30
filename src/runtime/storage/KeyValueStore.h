#pragma once
// The settings store: typed int, float and string values under string keys. Reads come from
// memory; writes change memory at once and reach the file on the store's own writer thread, so
// no frame ever waits on the disk.
//
// Only real corruption (not a database, a malformed one) moves the file aside, kept for
// inspection, for a fresh store. A file another program holds locked is left untouched: the game
// runs on the values in memory and the writer tries the file again every RetryInterval. Values
// the file holds win over values set before it could first be read; the rest is written then.
// A store that cannot be opened or written keeps its values in memory for the run. Each of these
// is logged once; none throws.
#include "runtime/storage/StoreFile.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace runtime {

class KeyValueStore {
public:
    enum class State {
        Stored,      ///< the file is read and every change goes to it
        Waiting,     ///< the file is locked by another program: tried again later
        MemoryOnly,  ///< the file cannot be used: values live in memory for this run
    };
    static constexpr std::chrono::milliseconds RetryInterval{1000};

    /// Opens or creates the store file (its directory is created when missing).
    explicit KeyValueStore(std::filesystem::path file);
    /// Writes what is still pending (waiting at most a moment for a lock) and stops the writer.
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    /// The live store (owned by the application).
    static KeyValueStore& Instance();

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    /// Values of another type than asked for read as `fallback`.
    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    /// Asks the writer to fold the write-ahead log into the file; returns at once.
    void Save();
    /// Has the writer try everything pending now (a locked file included) and waits for it.
    /// True when every change so far is in the file.
    bool Flush();

    State CurrentState() const;
    /// False when the store lives in memory only (the file could not be opened or written).
    bool IsPersistent() const { return CurrentState() != State::MemoryOnly; }
    const std::filesystem::path& Path() const { return _path; }

private:
    template <class T> T Read(const std::string& key, const T& fallback) const;
    void Change(const std::string& key, std::optional<storage::StoredValue> value);
    /// Opens the file, moving a corrupt one aside; the stored values go to `values`.
    storage::StoreResult OpenFile(storage::StoredValues& values);
    State Opened(const storage::StoreResult& opened);
    void RunWriter();
    bool HasWork() const { return !_pending.empty() || _state == State::Waiting; }
    void WriteOnce(std::unique_lock<std::mutex>& lock);
    void Busy(const std::string& what);

    const std::filesystem::path _path;
    storage::StoreFile _file;  // the writer's, after construction
    mutable std::mutex _mutex;
    std::condition_variable _wake, _done;
    storage::StoredValues _values;
    storage::StoreChanges _pending;
    State _state = State::Stored;
    bool _busyLogged = false;
    bool _checkpointAsked = false, _stopping = false;
    long _flushAsked = 0, _flushDone = 0;
    std::chrono::steady_clock::time_point _retryAt{};
    std::thread _writer;
    static KeyValueStore* s_instance;
};

}  // namespace runtime
