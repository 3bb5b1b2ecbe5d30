#pragma once
// Which colliders may touch: a 32 × 32 layer matrix and a set of ignored collider pairs.
#include <cstddef>
#include <cstdint>
#include <unordered_set>

namespace runtime::physics {

class LayerRules {
public:
    void IgnoreLayers(int a, int b, bool ignore);
    bool LayersIgnored(int a, int b) const { return (_ignoredLayers[a & 31] >> (b & 31)) & 1u; }
    void IgnorePair(std::uint32_t colliderA, std::uint32_t colliderB, bool ignore);
    bool PairIgnored(std::uint32_t colliderA, std::uint32_t colliderB) const;
    /// Drops every ignored pair of a collider that is gone (ids are never reused, so its pairs
    /// would otherwise pile up round after round).
    void ForgetCollider(std::uint32_t collider);
    std::size_t IgnoredPairCount() const { return _ignoredPairs.size(); }

private:
    static std::uint64_t Key(std::uint32_t a, std::uint32_t b);
    std::uint32_t _ignoredLayers[32] = {};
    std::unordered_set<std::uint64_t> _ignoredPairs;
};

}  // namespace runtime::physics
