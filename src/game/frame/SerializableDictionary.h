#pragma once
// A dictionary that also keeps a stored form (parallel key and value lists) for scene data.
// Between serialisations the dictionary is the truth; the lists are only its stored form. It
// enumerates in the order its entries were added, so a pose solves its IK chains in the order
// the character lists them; references to entries stay valid while entries are added.
#include <fmt/format.h>

#include <cstddef>
#include <deque>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Ragdolls::Utils {

template <class TKey, class TValue>
class SerializableDictionary {
public:
    using Entry = std::pair<const TKey, TValue>;

    std::vector<TKey> keys;
    std::vector<TValue> values;

    auto begin() { return _entries.begin(); }
    auto end() { return _entries.end(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }
    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    bool contains(const TKey& key) const { return _index.contains(key); }
    void clear() {
        _entries.clear();
        _index.clear();
    }

    /// The value under `key`, added at the end (default-made) when absent.
    TValue& operator[](const TKey& key) { return emplace(key, TValue{}).first->second; }
    /// The value under `key`; throws std::out_of_range when absent.
    TValue& at(const TKey& key) { return _entries[_index.at(key)].second; }
    const TValue& at(const TKey& key) const { return _entries[_index.at(key)].second; }
    /// Adds the entry at the end unless the key is present; the entry under the key, and whether
    /// it was added.
    std::pair<typename std::deque<Entry>::iterator, bool> emplace(const TKey& key, TValue value) {
        if (const auto found = _index.find(key); found != _index.end())
            return {_entries.begin() + std::ptrdiff_t(found->second), false};
        _index.emplace(key, _entries.size());
        _entries.emplace_back(key, std::move(value));
        return {_entries.end() - 1, true};
    }

    /// The same entries in the same order.
    bool operator==(const SerializableDictionary& other) const { return _entries == other._entries; }

    /// Refills the lists from the dictionary, in its enumeration order.
    void OnBeforeSerialize() {
        keys.clear();
        values.clear();
        for (const auto& [key, value] : _entries) {
            keys.push_back(key);
            values.push_back(value);
        }
    }

    /// Rebuilds the dictionary from the lists. Lists of different lengths leave it empty; a
    /// repeated key stops the rebuild there. Both throw std::runtime_error.
    void OnAfterDeserialize() {
        clear();
        if (keys.size() != values.size())
            throw std::runtime_error(fmt::format(
                "there are {0} keys and {1} values after deserialization. Make sure that both key and value types "
                "are serializable.",
                keys.size(), values.size()));
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (!emplace(keys[i], values[i]).second)
                throw std::runtime_error("An item with the same key has already been added.");
    }

private:
    std::deque<Entry> _entries;
    std::map<TKey, std::size_t> _index;  ///< where each key's entry stands in _entries
};

}  // namespace Ragdolls::Utils
