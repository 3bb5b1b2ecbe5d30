/*
 * Loads a table of typed settings into a map and writes changes back over one SQLite connection.
 * Open makes the folder and the table, then lets ReadAll fill the map; after that, Write runs each
 * batch as one transaction on the same handle. `_db` is the state they share: null means closed,
 * and Write then refuses. SQLite errors during Open go through Failure, which also closes; errors
 * in Write leave the connection open for another try.
 */
#include "runtime/storage/StoreFile.h"

#include "runtime/core/Log.h"

#include <sqlite3.h>

#include <memory>

namespace runtime::storage {

namespace {

// These numbers are stored in the file, and Write takes them from the variant's index, so they
// must match the order of the types in StoredValue.
enum Kind { IntKind = 0, FloatKind = 1, StringKind = 2 };

StoreStatus Classify(int code) {
    // The low byte is the primary code under an extended one: SQLITE_BUSY_SNAPSHOT, 517, gives 517
    // & 0xff = 5, which is SQLITE_BUSY.
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return StoreStatus::Busy;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT: return StoreStatus::Corrupt;
        default: return StoreStatus::Unavailable;
    }
}

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

Statement Prepare(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    return {raw, &sqlite3_finalize};
}

// symlink_status looks at the link itself, not at its target; a missing file or an error counts as
// no link.
bool IsSymlink(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::is_symlink(std::filesystem::symlink_status(file, ec));
}

}  // namespace

StoreResult StoreFile::Failure(int code, const char* what) {
    // The message is taken before Close because it belongs to the connection; without a handle,
    // only the code's general text is left.
    StoreResult result{Classify(code), fmt::format("{}: {}", what, _db ? sqlite3_errmsg(_db) : sqlite3_errstr(code))};
    Close();
    return result;
}

StoreResult StoreFile::Open(const std::filesystem::path& file, StoredValues& values) {
    Close();
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return {StoreStatus::Unavailable, fmt::format("cannot create its folder: {}", ec.message())};
    // SQLite would write through a link planted at the store or at its side files.
    for (const char* suffix : {"", "-wal", "-shm"})
        if (IsSymlink(file.string() + suffix))
            return {StoreStatus::Unavailable, fmt::format("{}{} is a symbolic link", file.filename().string(), suffix)};
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW;
    if (const int rc = sqlite3_open_v2(file.c_str(), &_db, flags, nullptr); rc != SQLITE_OK) return Failure(rc, "cannot open");
    // Set before the first statement, so that the switch to WAL below already waits for a lock.
    sqlite3_busy_timeout(_db, BusyTimeoutMs);
    // `value` has no declared type, so SQLite keeps each one as the integer, real or text it was
    // bound as.
    const char* schema =
        "PRAGMA journal_mode=WAL;"
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value);";
    if (const int rc = sqlite3_exec(_db, schema, nullptr, nullptr, nullptr); rc != SQLITE_OK) return Failure(rc, "cannot read");
    return ReadAll(values);
}

StoreResult StoreFile::ReadAll(StoredValues& values) {
    int rc = SQLITE_OK;
    const Statement query = Prepare(_db, "SELECT key, kind, value FROM prefs", rc);
    // A table of that name without our columns: a database, but not a store of ours.
    if (rc != SQLITE_OK) {
        // Classify would call a plain SQL error Unavailable, hence the change to Corrupt below.
        const bool foreign = (rc & 0xff) == SQLITE_ERROR;
        StoreResult failed = Failure(rc, foreign ? "not a settings store" : "cannot read");
        if (foreign) failed.Status = StoreStatus::Corrupt;
        return failed;
    }
    while ((rc = sqlite3_step(query.get())) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(query.get(), 0));
        // SQLite lets a TEXT primary key be NULL.
        if (!key) continue;
        switch (sqlite3_column_int(query.get(), 1)) {
            case IntKind: values[key] = sqlite3_column_int(query.get(), 2); break;
            case FloatKind: values[key] = static_cast<float>(sqlite3_column_double(query.get(), 2)); break;
            case StringKind: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(query.get(), 2));
                values[key] = std::string(text ? text : "");
                break;
            }
            default: Log::Warn("store", "ignoring stored key \"{}\" of unknown kind", key);
        }
    }
    // The loop ends after the last row and on an error alike; rows read before an error stay in
    // `values`.
    if (rc != SQLITE_DONE) return Failure(rc, "cannot read");
    return {};
}

StoreResult StoreFile::Write(const StoreChanges& changes) {
    if (!_db) return {StoreStatus::Unavailable, "not open"};
    // IMMEDIATE takes the write lock here, so a busy file shows before any change is made.
    if (const int rc = sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); rc != SQLITE_OK)
        return {Classify(rc), sqlite3_errmsg(_db)};
    int rc = SQLITE_OK;
    const Statement upsert = Prepare(_db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", rc);
    const Statement erase = rc == SQLITE_OK ? Prepare(_db, "DELETE FROM prefs WHERE key = ?1", rc) : Statement(nullptr, &sqlite3_finalize);
    for (auto change = changes.begin(); rc == SQLITE_OK && change != changes.end(); ++change) {
        const auto& [key, value] = *change;
        sqlite3_stmt* stmt = value ? upsert.get() : erase.get();
        // A statement that has been stepped takes no new bindings until it is reset.
        sqlite3_reset(stmt);
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (value) {
            sqlite3_bind_int(stmt, 2, static_cast<int>(value->index()));
            if (const int* i = std::get_if<int>(&*value)) sqlite3_bind_int(stmt, 3, *i);
            if (const float* f = std::get_if<float>(&*value)) sqlite3_bind_double(stmt, 3, *f);
            if (const std::string* s = std::get_if<std::string>(&*value))
                sqlite3_bind_text(stmt, 3, s->c_str(), -1, SQLITE_TRANSIENT);
        }
        rc = sqlite3_step(stmt) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(_db);
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return {};
    // Copied before the rollback, which replaces the connection's last message.
    StoreResult failed{Classify(rc), sqlite3_errmsg(_db)};
    sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return failed;
}

void StoreFile::Checkpoint() {
    if (_db) sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

void StoreFile::Close() {
    if (_db) sqlite3_close(_db);
    _db = nullptr;
}

}  // namespace runtime::storage
