#pragma once
// A fixed set of planes and axis-aligned boxes for particles to land on: the ring floor and
// whatever boxes the game registers.
#include "runtime/particles/IParticleCollisionWorld.h"

#include <vector>

namespace runtime::particles {

class StaticParticleColliders final : public IParticleCollisionWorld {
public:
    /// A horizontal ground whose surface lies at `height` m and faces +y.
    void AddGround(float height) { AddPlane({0, 1, 0}, {0, height, 0}); }
    /// The half-space below the plane through `point` with unit `normal` is solid.
    void AddPlane(Vector3 normal, Vector3 point);
    /// A solid axis-aligned box between the corners `min` and `max`, m.
    void AddBox(Vector3 min, Vector3 max);
    void Clear();

    std::optional<ParticleContact> Sweep(Vector3 from, Vector3 to, float radius) const override;

private:
    struct Plane {
        Vector3 normal;
        float offset;  // m along the normal from the origin
    };
    struct Box {
        Vector3 min, max;
    };
    /// Contact and its fraction along from→to.
    struct Hit {
        ParticleContact contact;
        float fraction;
    };
    static void Keep(Hit& first, const Hit& hit) {
        if (hit.fraction < first.fraction) first = hit;
    }
    /// Each replaces `first` when it finds an earlier contact.
    static void SweepPlane(const Plane& plane, Vector3 from, Vector3 to, float radius, Hit& first);
    static void SweepBox(const Box& box, Vector3 from, Vector3 to, float radius, Hit& first);

    std::vector<Plane> _planes;
    std::vector<Box> _boxes;
};

}  // namespace runtime::particles
