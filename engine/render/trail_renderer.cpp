// TrailRenderer: point history and the camera-facing strip.
#include "engine/render/trail_renderer.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/gl_camera_pass.h"

namespace engine {

namespace {
// Keys are evenly spaced over t = 0..1. With three keys, t = 0.75 gives x = 1.5, so i = 1 and f =
// 0.5: halfway between the second and third. At t = 1 the cap holds i at 1 with f = 1, which
// yields the last key without reading past it. With no keys the colour is white, fading out.
Color Gradient(const std::vector<Color>& keys, float t) {
    if (keys.empty()) return Color(1, 1, 1, 1 - t);
    if (keys.size() == 1) return keys[0];
    const float x = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(keys.size() - 1);
    const size_t i = std::min(static_cast<size_t>(x), keys.size() - 2);
    const float f = x - static_cast<float>(i);
    const Color& a = keys[i];
    const Color& b = keys[i + 1];
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}
}  // namespace

void TrailRenderer::Clear() { points.clear(); }

// Old points are dropped so that no strip stretches from where the object was when it was
// disabled.
void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    points.clear();
}

void TrailRenderer::LateUpdate() {
    const double now = Time::time;
    // Runs even when not emitting, so an existing trail still dies away. remove_if keeps the
    // order, oldest first, which the strip relies on.
    points.erase(std::remove_if(points.begin(), points.end(), [&](const Point& p) { return now - p.born > time; }),
                 points.end());
    if (!emitting) return;
    const Vector3 here = transform()->position();
    if (points.empty() || glm::length(here - points.back().position) >= minVertexDistance) {
        points.push_back({here, now});
    } else {
        points.back().born = now;  // the head follows the object while it rests
        points.back().position = here;
    }
}

Vector3 TrailRenderer::SortPoint() const {
    return points.empty() ? transform()->position() : points[points.size() / 2].position;
}

// The strip faces one camera, so it is rebuilt for each view and must be prepared before
// DrawGeometry is called for that view.
void TrailRenderer::PrepareForCamera(const CameraView& ctx) {
    if (sharedMaterials.empty() || !sharedMaterials[0]) {
        if (!defaultMaterial) defaultMaterial = std::make_shared<Material>("UnlitTransparent", "trail");
        sharedMaterials.assign(1, defaultMaterial);
    }
    if (!strip) {
        strip = std::make_shared<Mesh>("trail");
        strip->dynamic = true;
    }
    Mesh& m = *strip;
    // Emptied before the early return, so a trail of fewer than two points leaves nothing to draw.
    m.Clear();
    const size_t n = points.size();
    if (n < 2) return;
    const double now = Time::time;
    for (size_t i = 0; i < n; ++i) {
        const Vector3 p = points[i].position;
        // Neighbours are clamped at the ends: of four points, the first uses points 0 and 1, the
        // last 2 and 3.
        const Vector3 prev = points[i > 0 ? i - 1 : 0].position, next = points[std::min(i + 1, n - 1)].position;
        Vector3 along = next - prev;
        if (glm::length(along) < 1e-6f) along = ctx.cameraRight;
        const Vector3 toCamera = ctx.cameraPosition - p;
        // Perpendicular to both the trail and the line of sight. When those are parallel the
        // product vanishes and cannot be normalised, hence the fallback to the camera's up.
        Vector3 side = glm::cross(along, toCamera);
        side = glm::length(side) > 1e-6f ? glm::normalize(side) : ctx.cameraUp;
        // Age fraction: 0 at the newest point, 1 where points drop off.
        const float age = time > 0 ? static_cast<float>(std::clamp((now - points[i].born) / time, 0.0, 1.0)) : 1.0f;
        // Half the width goes to each side: from 0.2 to 0 at age 0.5 the width is 0.1, so `half`
        // is 0.05.
        const float half = 0.5f * (startWidth + (endWidth - startWidth) * age);
        const Color c = Gradient(colorGradient, age);
        m.vertices.push_back(p - side * half);
        m.vertices.push_back(p + side * half);
        // Runs from 0 at the oldest point to 1 at the newest, by point count and not by distance.
        // The divisor is at least 1 because n ≥ 2 here.
        const float v = static_cast<float>(i) / static_cast<float>(n - 1);
        m.uv.push_back({v, 0});
        m.uv.push_back({v, 1});
        m.colors.push_back(c);
        m.colors.push_back(c);
        const Vector3 nrm = glm::length(toCamera) > 1e-6f ? glm::normalize(toCamera) : -ctx.cameraForward;
        m.normals.push_back(nrm);
        m.normals.push_back(nrm);
    }
    for (uint32_t i = 0; i + 1 < n; ++i) {
        // Each point owns two consecutive vertices, so a, b belong to point i and c, d to the
        // next. Three points give two quads, the second using vertices 2 to 5.
        const uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
        // Wind each triangle to face the camera (cull-back shaders draw it).
        auto tri = [&](uint32_t x, uint32_t y, uint32_t z) {
            const Vector3 f = glm::cross(m.vertices[y] - m.vertices[x], m.vertices[z] - m.vertices[x]);
            if (glm::dot(f, ctx.cameraPosition - m.vertices[x]) < 0) std::swap(y, z);
            m.indices.insert(m.indices.end(), {x, y, z});
        };
        tri(a, b, d);
        tri(a, d, c);
    }
    m.MarkDirty();
}

void TrailRenderer::DrawGeometry(DrawContext& ctx, size_t) {
    // The vertices are already in world space, so the matrix is the identity; the object's own
    // transform would move them twice.
    if (strip && !strip->indices.empty()) ctx.DrawMesh(*strip, Matrix4x4(1));
}

}  // namespace engine
