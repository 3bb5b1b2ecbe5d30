/*
 * Remembers world poses by transform address, looking a pose up before working it out and storing
 * each new result. Entries are not refreshed when a transform moves, so they hold only until
 * Clear.
 */
#include "runtime/physics/PoseCache.h"

namespace runtime::physics {

namespace {

bool IsOne(Vector3 scale) { return glm::all(glm::lessThan(glm::abs(scale - Vector3(1)), Vector3(1e-6f))); }

}  // namespace

const WorldPose* PoseCache::Find(const Transform& t) const {
    for (auto it = _entries.rbegin(); it != _entries.rend(); ++it)  // parents were added last
        if (it->transform == &t) return &it->pose;
    return nullptr;
}

WorldPose PoseCache::ParentOf(const Transform& t) {
    const Transform* parent = t.Parent();
    if (!parent) return {};
    if (const WorldPose* known = Find(*parent)) return *known;
    WorldPose pose{parent->Position(), parent->Rotation(), IsOne(parent->LossyScale())};
    Remember(*parent, pose);
    return pose;
}

WorldPose PoseCache::Of(const Transform& t) {
    if (const WorldPose* known = Find(t)) return *known;
    const WorldPose parent = ParentOf(t);
    WorldPose pose;
    // Without scale above, the world pose is just the parent's pose applied to the local one.
    if (parent.unitScale) {
        pose = {parent.position + parent.rotation * t.LocalPosition(), glm::normalize(parent.rotation * t.LocalRotation()),
                IsOne(t.LocalScale())};
    } else {
        // A scaled ancestor also stretches local offsets, so the hierarchy does the sum, and the
        // false flag sends children down this path too.
        pose = {t.Position(), t.Rotation(), false};
    }
    Remember(t, pose);
    return pose;
}

}  // namespace runtime::physics
