#pragma once
// World poses of transforms worked out during one pass over the bodies (parents first), so a
// child's pose comes from its parent's in one step instead of a walk up the hierarchy.
#include "runtime/core/Transform.h"

#include <vector>

namespace runtime::physics {

struct WorldPose {
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    bool unitScale = true;  // no scale on the way up: local poses are plain rigid transforms
};

class PoseCache {
public:
    void Clear() { _entries.clear(); }
    /// The transform's world pose: from its cached parent when there is one, else from the hierarchy.
    WorldPose Of(const Transform& t);
    /// The parent's world pose (identity for a root).
    WorldPose ParentOf(const Transform& t);
    void Remember(const Transform& t, const WorldPose& pose) { _entries.push_back({&t, pose}); }

private:
    const WorldPose* Find(const Transform& t) const;
    struct Entry {
        const Transform* transform;
        WorldPose pose;
    };
    std::vector<Entry> _entries;
};

}  // namespace runtime::physics
