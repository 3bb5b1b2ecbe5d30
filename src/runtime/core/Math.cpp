/*
 * Implements the shared rotation conventions and interpolation helpers on top of glm. Euler and
 * EulerAngles are inverses that both rely on the order Ry * Rx * Rz, so a change to one needs the
 * matching change in the other. The functions that build a rotation from vectors return identity
 * for a near-zero vector, where normalizing would divide by almost nothing.
 */
#include "runtime/core/Math.h"

#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace runtime {

Quaternion Euler(Vector3 degrees) {
    const Vector3 r = degrees * Deg2Rad;
    const Quaternion qx = glm::angleAxis(r.x, Vector3(1, 0, 0));
    const Quaternion qy = glm::angleAxis(r.y, Vector3(0, 1, 0));
    const Quaternion qz = glm::angleAxis(r.z, Vector3(0, 0, 1));
    return qy * qx * qz;
}

static float WrapDegrees(float deg) {
    float d = std::fmod(deg, 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative angle such as -1e-6 rounds to exactly 360 when 360 is added, which would
    // break the half-open range.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

Vector3 EulerAngles(Quaternion q) {
    // Inverse of R = Ry * Rx * Rz, read off the rotation matrix (column-major glm).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // This element is -sin x. Rounding can push it slightly past 1, where asin returns NaN, hence
    // the clamp.
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    // Within about 0.8 degrees of x = ±90, cos x is so small that both atan2 calls would work on
    // little more than rounding noise.
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // gimbal lock: put the whole turn into y
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {WrapDegrees(x * Rad2Deg), WrapDegrees(y * Rad2Deg), WrapDegrees(z * Rad2Deg)};
}

Quaternion AngleAxis(float degrees, Vector3 axis) {
    const float len = glm::length(axis);
    if (len < 1e-9f) return Quaternion(1, 0, 0, 0);
    return glm::angleAxis(degrees * Deg2Rad, axis / len);
}

Quaternion FromToRotation(Vector3 from, Vector3 to) {
    const float lf = glm::length(from), lt = glm::length(to);
    if (lf < 1e-9f || lt < 1e-9f) return Quaternion(1, 0, 0, 0);
    return glm::rotation(from / lf, to / lt);
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    const float len = glm::length(forward);
    if (len < 1e-9f) return Quaternion(1, 0, 0, 0);
    const Vector3 f = forward / len;
    Vector3 r = glm::cross(up, f);
    // When up is parallel to forward the cross product vanishes, so another axis stands in: y, or
    // x if forward itself is close to vertical.
    if (glm::length(r) < 1e-6f) r = glm::cross(std::abs(f.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0), f);
    r = glm::normalize(r);
    const Vector3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

float Angle(Quaternion a, Quaternion b) {
    // q and -q are the same rotation, hence the abs; the min keeps rounding from taking acos out
    // of its domain. Identity against a quarter turn gives a dot of 0.7071 and so 90 degrees.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return 2.0f * std::acos(d) * Rad2Deg;
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

Quaternion Slerp(Quaternion a, Quaternion b, float t) {
    if (glm::dot(a, b) < 0) b = -b;
    return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Clamp01(t); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself prevents overshoot: from 9 towards 10 by 3 gives 10, not 12.
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace runtime
