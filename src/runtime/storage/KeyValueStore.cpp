#include "runtime/storage/KeyValueStore.h"

#include "runtime/core/Log.h"

#include <sqlite3.h>

#include <chrono>
#include <stdexcept>

namespace runtime {

KeyValueStore* KeyValueStore::s_instance = nullptr;

namespace {
enum Kind { IntKind = 0, FloatKind = 1, StringKind = 2 };
constexpr const char* Tag = "store";
}  // namespace

KeyValueStore::KeyValueStore(std::filesystem::path file) : _path(std::move(file)) {
    s_instance = this;
    std::string why;
    if (Open() && LoadAll(why)) return;
    if (!_db) return;  // could not open: memory only, already logged
    // The file opened but is not a readable store: keep it aside and start afresh.
    sqlite3_close(_db);
    _db = nullptr;
    _values.clear();
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch()).count();
    std::filesystem::path aside = _path;
    aside += fmt::format(".corrupt-{}", stamp);
    std::error_code ec;
    std::filesystem::rename(_path, aside, ec);
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path side = _path;
        side += suffix;
        std::filesystem::remove(side, ec);
    }
    Log::Error(Tag, "settings store {} is unreadable ({}); moved it to {} and started with defaults", _path.string(),
               why, aside.string());
    if (!Open() || !LoadAll(why)) DropToMemory("could not start a fresh store");
}

KeyValueStore::~KeyValueStore() {
    if (_db) sqlite3_close(_db);
    if (s_instance == this) s_instance = nullptr;
}

KeyValueStore& KeyValueStore::Instance() {
    if (!s_instance) throw std::logic_error("no KeyValueStore: create an Application first");
    return *s_instance;
}

bool KeyValueStore::Open() {
    std::error_code ec;
    std::filesystem::create_directories(_path.parent_path(), ec);
    if (sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        Log::Error(Tag, "cannot open settings store {}: {}; settings stay in memory for this run", _path.string(),
                   _db ? sqlite3_errmsg(_db) : "out of memory");
        sqlite3_close(_db);
        _db = nullptr;
        return false;
    }
    sqlite3_busy_timeout(_db, 1000);
    return true;
}

bool KeyValueStore::LoadAll(std::string& why) {
    const char* schema =
        "PRAGMA journal_mode=WAL;"
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value);";
    char* error = nullptr;
    if (sqlite3_exec(_db, schema, nullptr, nullptr, &error) != SQLITE_OK) {
        const int code = sqlite3_errcode(_db);
        why = error ? error : "unknown error";
        sqlite3_free(error);
        if (code == SQLITE_READONLY || code == SQLITE_CANTOPEN || code == SQLITE_IOERR) {
            DropToMemory(("the store is not writable: " + why).c_str());
            return true;  // not corrupt: nothing to move aside
        }
        return false;
    }
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(_db, "SELECT key, kind, value FROM prefs", -1, &query, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(_db);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(query)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
        if (!key) continue;
        switch (sqlite3_column_int(query, 1)) {
            case IntKind: _values[key] = sqlite3_column_int(query, 2); break;
            case FloatKind: _values[key] = static_cast<float>(sqlite3_column_double(query, 2)); break;
            case StringKind: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(query, 2));
                _values[key] = std::string(text ? text : "");
                break;
            }
            default: Log::Warn(Tag, "ignoring stored key \"{}\" of unknown kind", key);
        }
    }
    if (rc != SQLITE_DONE) why = sqlite3_errmsg(_db);
    sqlite3_finalize(query);
    return rc == SQLITE_DONE;
}

void KeyValueStore::DropToMemory(const char* what) {
    Log::Error(Tag, "{} ({}); settings stay in memory for this run", what, _path.string());
    if (_db) sqlite3_close(_db);
    _db = nullptr;
}

bool KeyValueStore::HasKey(const std::string& key) const { return _values.contains(key); }

void KeyValueStore::DeleteKey(const std::string& key) {
    _values.erase(key);
    if (!_db) return;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(_db, "DELETE FROM prefs WHERE key = ?1", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(stmt) != SQLITE_DONE) Log::Error(Tag, "could not delete \"{}\": {}", key, sqlite3_errmsg(_db));
    sqlite3_finalize(stmt);
}

template <class T> static T Read(const std::map<std::string, std::variant<int, float, std::string>>& values,
                                 const std::string& key, const T& fallback) {
    const auto it = values.find(key);
    if (it == values.end()) return fallback;
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : fallback;
}

int KeyValueStore::GetInt(const std::string& key, int fallback) const { return Read(_values, key, fallback); }
float KeyValueStore::GetFloat(const std::string& key, float fallback) const { return Read(_values, key, fallback); }
std::string KeyValueStore::GetString(const std::string& key, const std::string& fallback) const {
    return Read(_values, key, fallback);
}

void KeyValueStore::SetInt(const std::string& key, int value) { Write(key, value); }
void KeyValueStore::SetFloat(const std::string& key, float value) { Write(key, value); }
void KeyValueStore::SetString(const std::string& key, const std::string& value) { Write(key, value); }

void KeyValueStore::Write(const std::string& key, const Value& value) {
    _values[key] = value;
    if (!_db) return;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(_db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(stmt, 2, static_cast<int>(value.index()));
    if (const int* i = std::get_if<int>(&value)) sqlite3_bind_int(stmt, 3, *i);
    if (const float* f = std::get_if<float>(&value)) sqlite3_bind_double(stmt, 3, *f);
    if (const std::string* s = std::get_if<std::string>(&value)) sqlite3_bind_text(stmt, 3, s->c_str(), -1, SQLITE_TRANSIENT);
    const int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) DropToMemory(sqlite3_errmsg(_db));
}

void KeyValueStore::Save() {
    if (_db) sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

}  // namespace runtime
