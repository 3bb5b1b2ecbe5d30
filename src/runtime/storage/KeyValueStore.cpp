/*
 * Serves settings from a map in memory while one writer thread carries the changes to the file.
 * Setters update the map and a list of pending changes under the mutex, then wake the writer,
 * which takes the whole list as one batch. The writer lets go of the mutex during file calls, so
 * readers and setters do not wait for the disk, and changes may arrive in the middle of a write.
 * Flush waits for the writer by means of two counters.
 */
#include "runtime/storage/KeyValueStore.h"

#include "runtime/core/Log.h"

#include <stdexcept>

namespace runtime {

using storage::StoreStatus;

KeyValueStore* KeyValueStore::s_instance = nullptr;

namespace {

constexpr const char* Tag = "store";

// Keeps a corrupt file and its side files for inspection; nothing is deleted.
std::filesystem::path MoveAside(const std::filesystem::path& file) {
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch()).count();
    const std::string aside = fmt::format("{}.corrupt-{}", file.string(), stamp);
    std::error_code ec;
    // The write-ahead log and shared-memory files belong to the database and move with it, so a
    // fresh file under the old name does not meet a stale log. The error code keeps a failed
    // rename from throwing.
    for (const char* suffix : {"", "-wal", "-shm"})
        if (std::filesystem::exists(file.string() + suffix, ec)) std::filesystem::rename(file.string() + suffix, aside + suffix, ec);
    return aside;
}

}  // namespace

KeyValueStore::KeyValueStore(std::filesystem::path file) : _path(std::move(file)) {
    s_instance = this;
    _state = Opened(OpenFile(_values));
    // Started last: until here the constructor has the file and the values to itself and needs no
    // lock.
    _writer = std::thread([this] { RunWriter(); });
}

KeyValueStore::~KeyValueStore() {
    {
        // Set under the lock, so the writer cannot miss the wake-up between testing its condition
        // and going to sleep.
        const std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    _writer.join();
    // A store created later may have taken the place; it stays registered.
    if (s_instance == this) s_instance = nullptr;
}

KeyValueStore& KeyValueStore::Instance() {
    if (!s_instance) throw std::logic_error("no KeyValueStore: create an Application first");
    return *s_instance;
}

storage::StoreResult KeyValueStore::OpenFile(storage::StoredValues& values) {
    storage::StoreResult opened = _file.Open(_path, values);
    if (opened.Status == StoreStatus::Corrupt) {
        // The failed attempt may have read some values before it met the damage.
        values.clear();
        const std::filesystem::path aside = MoveAside(_path);
        Log::Error(Tag, "settings store {} is unreadable ({}); moved it to {} and started with defaults", _path.string(),
                   opened.Message, aside.string());
        // Tried once more only; whatever this second attempt reports is the result.
        opened = _file.Open(_path, values);
    }
    if (opened.Status != StoreStatus::Ok && opened.Status != StoreStatus::Busy)
        Log::Error(Tag, "cannot use settings store {} ({}); settings stay in memory for this run", _path.string(),
                   opened.Message);
    return opened;
}

// Called with the lock held (or before the writer starts).
KeyValueStore::State KeyValueStore::Opened(const storage::StoreResult& opened) {
    switch (opened.Status) {
        case StoreStatus::Ok: return State::Stored;
        case StoreStatus::Busy: Busy(opened.Message); return State::Waiting;
        default: return State::MemoryOnly;
    }
}

void KeyValueStore::Busy(const std::string& what) {
    _retryAt = std::chrono::steady_clock::now() + RetryInterval;
    // The retry time moves on at every call, but the message appears once until a later success
    // resets the flag.
    if (std::exchange(_busyLogged, true)) return;
    Log::Error(Tag, "settings store {} is locked by another program ({}); left untouched, settings stay in memory and "
               "the store is tried again every {} ms", _path.string(), what, RetryInterval.count());
}

void KeyValueStore::RunWriter() {
    std::unique_lock lock(_mutex);
    for (;;) {
        // Ordinary work waits for the retry time, while a stop, a Flush or a Save gets through at
        // once.
        const auto due = [this] {
            return _stopping || _flushAsked > _flushDone || _checkpointAsked ||
                   (HasWork() && std::chrono::steady_clock::now() >= _retryAt);
        };
        // A timed wait is needed only when a retry lies ahead. The retry time starts at the
        // clock's epoch, so without a lock conflict new changes are due immediately.
        if (HasWork() && _retryAt > std::chrono::steady_clock::now())
            _wake.wait_until(lock, _retryAt, due);
        else
            _wake.wait(lock, due);
        // Noted before the write, which releases the lock. If it is 3 here and a fourth Flush
        // arrives meanwhile, only 3 is marked done and the loop runs again for the fourth.
        const long flush = _flushAsked;
        WriteOnce(lock);
        _flushDone = flush;
        _done.notify_all();
        if (_stopping) break;
    }
    // Changes made while the last batch was on its way to the disk are still to go.
    if (!_pending.empty()) WriteOnce(lock);
    if (!_pending.empty())
        Log::Error(Tag, "{} settings changes could not be stored in {}: it stayed locked", _pending.size(), _path.string());
    _file.Close();
}

// Called with the lock held; gives it up while the file is in use.
void KeyValueStore::WriteOnce(std::unique_lock<std::mutex>& lock) {
    const bool checkpoint = std::exchange(_checkpointAsked, false);
    if (_state == State::Waiting) {
        storage::StoredValues stored;
        // Opening may take time, and setters can go on changing the values and the pending list.
        lock.unlock();
        const storage::StoreResult opened = OpenFile(stored);
        lock.lock();
        _state = Opened(opened);
        if (_state != State::Stored) return;
        // The file's values are the player's: they win over what was set while it was locked.
        for (auto& [key, value] : stored) {
            // If the file holds volume 5 and the game has set volume 3 and mute 1, volume returns
            // to 5 and only mute is still written.
            _pending.erase(key);
            _values[key] = std::move(value);
        }
    }
    if (_state == State::MemoryOnly) {
        // Nothing will be written any more; an emptied list keeps the writer from finding work
        // over and over.
        _pending.clear();
        return;
    }
    if (!_pending.empty()) {
        // Taken out whole, so changes made during the write gather in a new list.
        storage::StoreChanges batch = std::exchange(_pending, {});
        lock.unlock();
        const storage::StoreResult written = _file.Write(batch);
        lock.lock();
        if (written.Status == StoreStatus::Busy) {
            // merge moves over only keys the new list lacks: with a = 1 in the batch and a = 2 set
            // since, a stays 2.
            _pending.merge(batch);  // changes made meanwhile are newer and stay
            Busy(written.Message);
            return;
        }
        if (written.Status != StoreStatus::Ok) {
            Log::Error(Tag, "cannot write settings store {} ({}); settings stay in memory for this run", _path.string(),
                       written.Message);
            _state = State::MemoryOnly;
            _file.Close();
            return;
        }
    }
    if (std::exchange(_busyLogged, false)) Log::Info(Tag, "settings store {} is free again; changes stored", _path.string());
    // Done after the batch, so the changes just written are folded in as well.
    if (checkpoint) {
        lock.unlock();
        _file.Checkpoint();
        lock.lock();
    }
}

// No value means removal. The pending entry is then an empty optional rather than no entry, which
// is how the deletion reaches the file.
void KeyValueStore::Change(const std::string& key, std::optional<storage::StoredValue> value) {
    {
        const std::lock_guard lock(_mutex);
        if (value)
            _values[key] = *value;
        else
            _values.erase(key);
        // One entry per key: three quick changes to a setting become a single write of the last.
        // Changes are collected while waiting for a locked file too.
        if (_state != State::MemoryOnly) _pending[key] = std::move(value);
    }
    _wake.notify_one();
}

void KeyValueStore::Save() {
    {
        const std::lock_guard lock(_mutex);
        _checkpointAsked = true;
    }
    _wake.notify_one();
}

bool KeyValueStore::Flush() {
    std::unique_lock lock(_mutex);
    // Each caller gets its own number and waits until the writer has finished a round that began
    // after it was given out.
    const long ticket = ++_flushAsked;
    _wake.notify_one();
    _done.wait(lock, [&] { return _flushDone >= ticket; });
    // Also false when another thread has made a change since that round.
    return _pending.empty() && _state == State::Stored;
}

KeyValueStore::State KeyValueStore::CurrentState() const {
    const std::lock_guard lock(_mutex);
    return _state;
}

// T follows from the fallback's type and has to match the stored type exactly. The value is copied
// out under the lock, since a setter or the writer may replace it right afterwards.
template <class T> T KeyValueStore::Read(const std::string& key, const T& fallback) const {
    const std::lock_guard lock(_mutex);
    const auto it = _values.find(key);
    if (it == _values.end()) return fallback;
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : fallback;
}

bool KeyValueStore::HasKey(const std::string& key) const {
    const std::lock_guard lock(_mutex);
    return _values.contains(key);
}

int KeyValueStore::GetInt(const std::string& key, int fallback) const { return Read(key, fallback); }
float KeyValueStore::GetFloat(const std::string& key, float fallback) const { return Read(key, fallback); }
std::string KeyValueStore::GetString(const std::string& key, const std::string& fallback) const { return Read(key, fallback); }

void KeyValueStore::DeleteKey(const std::string& key) { Change(key, std::nullopt); }
// The argument's type decides the stored type: a 1 set here gives the fallback when read with
// GetFloat.
void KeyValueStore::SetInt(const std::string& key, int value) { Change(key, value); }
void KeyValueStore::SetFloat(const std::string& key, float value) { Change(key, value); }
void KeyValueStore::SetString(const std::string& key, const std::string& value) { Change(key, value); }

}  // namespace runtime
