/*
 * Finds the earliest contact of a moving sphere by testing its centre against every plane and box,
 * each pushed outward by the radius. All tests share one running Hit, which Keep replaces only for
 * a strictly smaller fraction, so on a tie the shape tested first wins, planes before boxes. A
 * sphere that starts inside a shape and ends inside it reports fraction 0 and an end point moved
 * out to the surface.
 */
#include "runtime/particles/StaticParticleColliders.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace runtime::particles {

void StaticParticleColliders::AddPlane(Vector3 normal, Vector3 point) {
    const Vector3 n = glm::normalize(normal);
    _planes.push_back({n, glm::dot(n, point)});
}

// Sorting the corners per component lets callers pass any two opposite ones; SweepBox relies on
// min not exceeding max.
void StaticParticleColliders::AddBox(Vector3 min, Vector3 max) { _boxes.push_back({glm::min(min, max), glm::max(min, max)}); }

void StaticParticleColliders::Clear() {
    _planes.clear();
    _boxes.clear();
}

std::optional<ParticleContact> StaticParticleColliders::Sweep(Vector3 from, Vector3 to, float radius) const {
    Hit first{{}, 2};  // fractions run 0..1: 2 is no hit yet
    for (const Plane& plane : _planes) SweepPlane(plane, from, to, radius, first);
    for (const Box& box : _boxes) SweepBox(box, from, to, radius, first);
    if (first.fraction > 1) return std::nullopt;
    return first.contact;
}

void StaticParticleColliders::SweepPlane(const Plane& plane, Vector3 from, Vector3 to, float radius, Hit& first) {
    const float start = glm::dot(plane.normal, from) - plane.offset - radius;
    const float end = glm::dot(plane.normal, to) - plane.offset - radius;
    if (end >= 0) return;
    if (start <= 0)  // already touching or sunk in: lift the end point onto the surface
        return Keep(first, {{to - plane.normal * end, plane.normal}, 0});
    const float fraction = start / (start - end);
    Keep(first, {{from + (to - from) * fraction, plane.normal}, fraction});
}

void StaticParticleColliders::SweepBox(const Box& box, Vector3 from, Vector3 to, float radius, Hit& first) {
    // The sphere against the box is the centre against the box grown by the radius.
    const Vector3 lo = box.min - Vector3(radius), hi = box.max + Vector3(radius);
    const Vector3 delta = to - from;
    float enter = -std::numeric_limits<float>::infinity(), exit = std::numeric_limits<float>::infinity();
    Vector3 normal{0, 0, 0};
    for (int axis = 0; axis < 3; ++axis) {
        // Motion this small along an axis would make the divisions below blow up; the centre is
        // either between the two faces for the whole path or misses the box.
        if (std::abs(delta[axis]) < 1e-9f) {
            if (from[axis] < lo[axis] || from[axis] > hi[axis]) return;
            continue;
        }
        float t1 = (lo[axis] - from[axis]) / delta[axis], t2 = (hi[axis] - from[axis]) / delta[axis];
        const float side = t1 < t2 ? -1.0f : 1.0f;  // the face entered first
        if (t1 > t2) std::swap(t1, t2);
        // The path is inside the box only once it has entered on all axes, so the latest entry
        // counts and its face supplies the normal.
        if (t1 > enter) {
            enter = t1;
            normal = Vector3(0);
            normal[axis] = side;
        }
        exit = std::min(exit, t2);
    }
    // These are a miss, a box left behind before the start, and a box beyond the end of the path.
    if (enter > exit || exit < 0 || enter > 1) return;
    if (enter >= 0) return Keep(first, {{from + delta * enter, normal}, enter});

    // Started inside: push the end point out through the nearest face, if it stays inside.
    if (glm::any(glm::lessThan(to, lo)) || glm::any(glm::greaterThan(to, hi))) return;
    float nearest = std::numeric_limits<float>::infinity();
    Vector3 out = to;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            const float face = side < 0 ? lo[axis] : hi[axis];
            const float depth = std::abs(face - to[axis]);
            if (depth < nearest) {
                nearest = depth;
                out = to;
                out[axis] = face;
                normal = Vector3(0);
                normal[axis] = side;
            }
        }
    Keep(first, {{out, normal}, 0});
}

}  // namespace runtime::particles
