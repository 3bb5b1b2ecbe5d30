#pragma once
// The settings store: typed int, float and string values under string keys, in one SQLite
// table. Every write is its own transaction. Reads come from memory.
//
// A corrupt file is moved aside (kept for inspection) and a fresh store begun; a store that
// cannot be opened or written leaves the game running on values in memory. Both are logged;
// neither throws.
#include <filesystem>
#include <map>
#include <string>
#include <variant>

struct sqlite3;

namespace runtime {

class KeyValueStore {
public:
    /// Opens or creates the store file (its directory is created when missing).
    explicit KeyValueStore(std::filesystem::path file);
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
    /// Writes pending changes to storage (folds the write-ahead log into the file).
    void Save();

    /// False when the store lives in memory only (the file could not be opened or written).
    bool IsPersistent() const { return _db != nullptr; }
    const std::filesystem::path& Path() const { return _path; }

private:
    using Value = std::variant<int, float, std::string>;
    bool Open();
    /// Reads every stored value; false when the file is not a readable store.
    bool LoadAll(std::string& why);
    void Write(const std::string& key, const Value& value);
    void DropToMemory(const char* what);

    std::filesystem::path _path;
    sqlite3* _db = nullptr;
    std::map<std::string, Value> _values;
    static KeyValueStore* s_instance;
};

}  // namespace runtime
