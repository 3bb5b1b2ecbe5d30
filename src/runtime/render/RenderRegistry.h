#pragma once
// The enabled components of one kind, in the order they were enabled. Render components join
// on OnEnable and leave on OnDisable, so a frame walks short lists instead of every object.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace runtime::render {

template <class T>
class RenderRegistry {
public:
    static const std::vector<T*>& All() { return List(); }
    static void Add(T* item) {
        if (std::find(List().begin(), List().end(), item) != List().end()) return;
        List().push_back(item);
        ++Changes();
    }
    static void Remove(T* item) { Changes() += std::erase(List(), item); }
    static T* First() { return List().empty() ? nullptr : List().front(); }
    /// Goes up whenever an item joins or leaves, for caches built from the list.
    static std::uint64_t Version() { return Changes(); }

private:
    static std::vector<T*>& List() {
        static std::vector<T*> list;
        return list;
    }
    static std::uint64_t& Changes() {
        static std::uint64_t changes = 0;
        return changes;
    }
};

}  // namespace runtime::render
