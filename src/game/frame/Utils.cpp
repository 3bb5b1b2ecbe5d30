/*
 * Searches a transform tree level by level with a first-in, first-out queue.
 */
#include "game/frame/Utils.h"

#include <deque>

namespace Ragdolls::Utils {

runtime::Transform* FindDeepChild(runtime::Transform* aParent, const std::string& aName) {
    if (!aParent) return nullptr;
    std::deque<runtime::Transform*> queue{aParent};
    while (!queue.empty()) {
        runtime::Transform* node = queue.front();
        queue.pop_front();
        if (node->Name() == aName) return node;
        // Children join behind the nodes already waiting, so shallower nodes are tested first.
        for (runtime::Transform* child : node->Children()) queue.push_back(child);
    }
    return nullptr;
}

}  // namespace Ragdolls::Utils
