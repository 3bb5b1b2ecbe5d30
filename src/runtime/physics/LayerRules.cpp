/*
 * Holds two symmetric exclusion tables, a bit matrix over 32 layers and a hash set of collider id
 * pairs, in which the order of the two arguments makes no difference.
 */
#include "runtime/physics/LayerRules.h"

#include <algorithm>

namespace runtime::physics {

void LayerRules::IgnoreLayers(int a, int b, bool ignore) {
    // Masking keeps the index inside the table: 33 is treated as layer 1.
    a &= 31;
    b &= 31;
    if (ignore) {
        _ignoredLayers[a] |= 1u << b;
        _ignoredLayers[b] |= 1u << a;
    } else {
        _ignoredLayers[a] &= ~(1u << b);
        _ignoredLayers[b] &= ~(1u << a);
    }
}

// The smaller id goes in the high half, so (7, 3) and (3, 7) both give 3 << 32 | 7.
std::uint64_t LayerRules::Key(std::uint32_t a, std::uint32_t b) {
    return (std::uint64_t(std::min(a, b)) << 32) | std::max(a, b);
}

void LayerRules::IgnorePair(std::uint32_t colliderA, std::uint32_t colliderB, bool ignore) {
    if (ignore)
        _ignoredPairs.insert(Key(colliderA, colliderB));
    else
        _ignoredPairs.erase(Key(colliderA, colliderB));
}

void LayerRules::ForgetCollider(std::uint32_t collider) {
    std::erase_if(_ignoredPairs, [collider](std::uint64_t key) {
        return static_cast<std::uint32_t>(key >> 32) == collider || static_cast<std::uint32_t>(key) == collider;
    });
}

bool LayerRules::PairIgnored(std::uint32_t colliderA, std::uint32_t colliderB) const {
    return _ignoredPairs.contains(Key(colliderA, colliderB));
}

}  // namespace runtime::physics
