#pragma once
// Vector and rotation types shared by the whole game. World +y is up; Euler angles are in
// degrees and apply about z, then x, then y.
#include <glm/ext/matrix_transform.hpp>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace runtime {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
};

inline constexpr float Deg2Rad = 0.017453292f;
inline constexpr float Rad2Deg = 57.29578f;

/// Rotation from Euler angles in degrees: about z first, then x, then y.
Quaternion Euler(Vector3 degrees);
/// Euler angles in degrees (each in [0, 360)) that Euler() turns back into q.
Vector3 EulerAngles(Quaternion q);
/// Rotation of `degrees` about `axis` (need not be unit length).
Quaternion AngleAxis(float degrees, Vector3 axis);
/// Rotation that turns `from` onto `to` by the shortest arc.
Quaternion FromToRotation(Vector3 from, Vector3 to);
/// Rotation whose forward (+z) looks along `forward` with +y as close to `up` as possible.
Quaternion LookRotation(Vector3 forward, Vector3 up = {0, 1, 0});
/// Angle between two rotations in degrees, in [0, 180].
float Angle(Quaternion a, Quaternion b);
/// Spherical interpolation along the shorter arc; t clamped to [0, 1].
Quaternion Slerp(Quaternion a, Quaternion b, float t);
/// Linear interpolation; t clamped to [0, 1].
Vector3 Lerp(Vector3 a, Vector3 b, float t);
float Lerp(float a, float b, float t);
float Clamp01(float v);
/// Moves `current` toward `target` by at most `maxDelta`.
float MoveTowards(float current, float target, float maxDelta);

}  // namespace runtime
