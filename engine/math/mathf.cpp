// Mathf: Euler conversions and rotation builders in the engine's convention.
#include "engine/math/mathf.h"

namespace engine {
namespace {

// std::fmod keeps the sign of its argument, so a negative remainder is lifted by one turn: -30
// gives 330.
float Wrap360(float deg) {
    float w = std::fmod(deg, 360.0f);
    if (w < 0) w += 360.0f;
    if (w >= 360.0f) w -= 360.0f;  // fmod of tiny negatives rounds up to 360
    return w;
}

}  // namespace

Quaternion AngleAxis(float degrees, const Vector3& a) {
    float len = glm::length(a);
    // An axis of no length has no direction, and the division below would yield NaN.
    if (len < 1e-12f) return IdentityRotation();
    return glm::angleAxis(degrees * kDeg2Rad, a / len);
}

Quaternion EulerToQuaternion(const Vector3& e) {
    return AngleAxis(e.y, axis::up) * AngleAxis(e.x, axis::right) * AngleAxis(e.z, axis::forward);
}

Vector3 QuaternionToEuler(const Quaternion& q) {
    // M = Ry · Rx · Rz; GLM matrices are column-major: m[col][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto at = [&](int row, int col) { return m[col][row]; };
    // Row 1, column 2 of the product is -sin x. Rounding can carry it just past ±1, where asin
    // returns NaN, hence the clamp.
    const float sx = Clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Both atan2 arguments carry a factor cos x, which cancels while x is clear of ±90° but leaves
    // only rounding noise close to it.
    if (std::fabs(sx) < 0.9999995f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Here only y - z (at +90°) or y + z (at -90°) can be recovered, so z is set to 0 and y
        // takes it all: x 90, y 50, z 20 reads back as 90, 30, 0.
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0;
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    float len = glm::length(forward);
    if (len < 1e-9f) return IdentityRotation();
    Vector3 f = forward / len;
    Vector3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) r = glm::cross(std::fabs(f.y) < 0.9f ? axis::up : axis::right, f);
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: the rotated x, y, z axes
    return glm::normalize(glm::quat_cast(m));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    float lf = glm::length(from), lt = glm::length(to);
    if (lf < 1e-9f || lt < 1e-9f) return IdentityRotation();
    Vector3 a = from / lf, b = to / lt;
    float d = Clamp(glm::dot(a, b), -1.0f, 1.0f);
    if (d > 0.999999f) return IdentityRotation();
    // Opposite directions have a vanishing cross product, so a half turn is made about some axis
    // perpendicular to a; the x axis fails to supply one when a lies along it.
    if (d < -0.999999f) {
        Vector3 ortho = glm::cross(axis::right, a);
        if (glm::length(ortho) < 1e-6f) ortho = glm::cross(axis::up, a);
        return glm::angleAxis(3.14159265f, glm::normalize(ortho));
    }
    return glm::angleAxis(std::acos(d), glm::normalize(glm::cross(a, b)));
}

}  // namespace engine
