// Mathf: scalar helpers and the engine's Euler-angle convention.
// Euler angles are degrees applied z, then x, then y about the parent's axes
// (rotation = Ry · Rx · Rz); read back each in [0, 360).
// Depends on: math_types.h.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/math/math_types.h"

namespace engine {

inline constexpr float kDeg2Rad = 0.017453292519943295f;
inline constexpr float kRad2Deg = 57.29577951308232f;

inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

/// t wrapped into [0, length).
inline float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
/// Rises from 0 to length and back once every 2 × length of t.
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}
/// The shortest signed difference target − current in degrees, in [−180, 180].
inline float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

/// Rotation from Euler angles in degrees (z first, then x, then y).
Quaternion EulerToQuaternion(const Vector3& eulerDegrees);
/// Euler angles in degrees, each in [0, 360), of a rotation; at ±90° pitch
/// the roll is folded into the yaw (z reads 0).
Vector3 QuaternionToEuler(const Quaternion& q);
/// Rotation of `degrees` about `axis` (need not be unit length).
Quaternion AngleAxis(float degrees, const Vector3& axis);
/// Rotation whose forward (+z) looks along `forward` with `up` as close to up as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = axis::up);
/// Rotation turning direction `from` onto direction `to`.
Quaternion FromToRotation(const Vector3& from, const Vector3& to);

}  // namespace engine
