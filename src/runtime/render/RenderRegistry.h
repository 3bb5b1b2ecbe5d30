#pragma once
// The enabled components of one kind, in the order they were enabled. Render components join
// on OnEnable and leave on OnDisable, so a frame walks short lists instead of every object.
#include <algorithm>
#include <vector>

namespace runtime::render {

template <class T>
class RenderRegistry {
public:
    static const std::vector<T*>& All() { return List(); }
    static void Add(T* item) {
        if (std::find(List().begin(), List().end(), item) == List().end()) List().push_back(item);
    }
    static void Remove(T* item) { std::erase(List(), item); }
    static T* First() { return List().empty() ? nullptr : List().front(); }

private:
    static std::vector<T*>& List() {
        static std::vector<T*> list;
        return list;
    }
};

}  // namespace runtime::render
