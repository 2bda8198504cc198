// Ray and Plane: half-lines for picking and ray casts, planes for reflections.
// Depends on: math_types.h.
#pragma once

#include <cmath>

#include "engine/math/math_types.h"

namespace engine {

/// A half-line from `origin` along the unit vector `direction`.
struct Ray {
    Vector3 origin{0};
    Vector3 direction{0, 0, 1};
    Ray() = default;
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(glm::length(d) > 0 ? glm::normalize(d) : d) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// The plane of points p with dot(normal, p) + distance = 0; `normal` is unit length.
struct Plane {
    Vector3 normal{0, 1, 0};
    float distance = 0;
    Plane() = default;
    /// The plane through `point` facing `n`.
    Plane(const Vector3& n, const Vector3& point) : normal(glm::normalize(n)), distance(-glm::dot(normal, point)) {}
    float GetDistanceToPoint(const Vector3& p) const { return glm::dot(normal, p) + distance; }
    /// Distance along the ray to the plane; false when parallel or behind the origin.
    bool Raycast(const Ray& ray, float& enter) const {
        const float denom = glm::dot(ray.direction, normal);
        if (std::fabs(denom) < 1e-9f) {
            enter = 0;
            return false;
        }
        enter = -GetDistanceToPoint(ray.origin) / denom;
        return enter > 0;
    }
};

}  // namespace engine
