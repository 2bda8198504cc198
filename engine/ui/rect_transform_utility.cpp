// RectTransformUtility: screen point to rectangle plane.
#include "engine/ui/rect_transform_utility.h"

#include <cmath>

#include "engine/render/camera.h"

namespace engine {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect,
                                                              const Vector2& screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
    if (!rect) return false;
    const Matrix4x4 m = rect->localToWorldMatrix();
    if (camera) {
        // The camera's ray through the pixel, met with the rectangle's plane.
        const Ray ray = camera->ScreenPointToRay(Vector3(screenPoint, 0));
        const Vector3 normal = glm::cross(Vector3(m[0]), Vector3(m[1]));
        const float denom = glm::dot(ray.direction, normal);
        if (std::abs(denom) < 1e-12f) return false;
        const float t = glm::dot(Vector3(m[3]) - ray.origin, normal) / denom;
        if (t < 0) return false;
        const Vector4 local = glm::inverse(m) * Vector4(ray.GetPoint(t), 1);
        localPoint = Vector2(local.x, local.y);
        return true;
    }
    // The rectangle's plane in world space: origin and the two in-plane axes.
    const Vector3 origin(m[3]);
    const Vector3 ax(m[0]), ay(m[1]);
    const Vector3 normal = glm::cross(ax, ay);
    if (std::abs(normal.z) < 1e-12f) return false;
    // Ray (x, y, 0) + t·(0, 0, 1) meets the plane where (p − origin)·n = 0.
    const Vector3 start(screenPoint, 0);
    const float t = glm::dot(origin - start, normal) / normal.z;
    const Vector3 hit = start + Vector3(0, 0, t);
    const Vector4 local = glm::inverse(m) * Vector4(hit, 1);
    localPoint = Vector2(local.x, local.y);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint,
                                                        const Camera* camera) {
    Vector2 local;
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) &&
           rect->rect().Contains(local);
}

}  // namespace engine
