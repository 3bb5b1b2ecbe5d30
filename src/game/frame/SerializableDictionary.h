#pragma once
// A dictionary that also keeps a stored form (parallel key and value lists) for scene data.
// Between serialisations the dictionary is the truth; the lists are only its stored form.
#include <fmt/format.h>

#include <map>
#include <stdexcept>
#include <vector>

namespace Ragdolls::Utils {

template <class TKey, class TValue>
class SerializableDictionary : public std::map<TKey, TValue> {
public:
    std::vector<TKey> keys;
    std::vector<TValue> values;

    /// Refills the lists from the dictionary, in its enumeration order.
    void OnBeforeSerialize() {
        keys.clear();
        values.clear();
        for (const auto& [key, value] : *this) {
            keys.push_back(key);
            values.push_back(value);
        }
    }

    /// Rebuilds the dictionary from the lists. Lists of different lengths leave it empty; a
    /// repeated key stops the rebuild there. Both throw std::runtime_error.
    void OnAfterDeserialize() {
        this->clear();
        if (keys.size() != values.size())
            throw std::runtime_error(fmt::format(
                "there are {0} keys and {1} values after deserialization. Make sure that both key and value types "
                "are serializable.",
                keys.size(), values.size()));
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (!this->emplace(keys[i], values[i]).second)
                throw std::runtime_error("An item with the same key has already been added.");
    }
};

}  // namespace Ragdolls::Utils
