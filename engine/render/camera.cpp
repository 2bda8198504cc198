// Camera: projection and view maths, screen/viewport/world conversions.
#include "engine/render/camera.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/display.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/render_registry.h"
#include "engine/render/render_system.h"

namespace engine {

namespace {
// Unlike std::copysign, this gives 0 for 0.
float Sign(float v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; }
}  // namespace

// OnDisable and OnDestroy remove the camera too, so Remove must accept one that has already gone.
// The registry lists raw pointers, and an entry left behind would dangle.
Camera::~Camera() { RenderRegistry::Remove(this); }

void Camera::OnEnable() {
    RenderRegistry::Add(this);
    // A scene with cameras but no canvas still has to be drawn.
    if (gameObject && gameObject->scene) gameObject->scene->GetSystem<RenderSystem>();
}
void Camera::OnDisable() { RenderRegistry::Remove(this); }
void Camera::OnDestroy() { RenderRegistry::Remove(this); }

Vector2 Camera::TargetSize() const {
    // A target texture wins over the display. With neither, or with a display of zero size, the
    // fixed size below keeps aspect and pixel maths usable.
    if (targetTexture) return {static_cast<float>(targetTexture->width()), static_cast<float>(targetTexture->height())};
    if (const Display* d = Display::Current()) {
        if (d->Width() > 0 && d->Height() > 0) return {static_cast<float>(d->Width()), static_cast<float>(d->Height())};
    }
    return {540, 960};
}

Vector4 Camera::pixelRect() const {
    const Vector2 size = TargetSize();
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    // The far edges are clamped, not the size, so a rect hanging over the border is cut off there.
    // On a target 800 wide, x 0.75 with width 0.5 ends at 1 instead of 1.25, giving 200 pixels
    // from x = 600.
    const float x1 = std::clamp(rect.x + rect.z, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.w, 0.0f, 1.0f);
    return {x0 * size.x, y0 * size.y, std::max(x1 - x0, 0.0f) * size.x, std::max(y1 - y0, 0.0f) * size.y};
}

// Rounded to nearest, so a float result just below a whole number does not lose a pixel.
int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().z)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().w)); }

float Camera::aspect() const {
    if (aspectOverride > 0) return aspectOverride;
    const Vector4 r = pixelRect();
    // A viewport without height counts as square, which avoids dividing by zero.
    return r.w > 0 ? r.z / r.w : 1.0f;
}

Matrix4x4 Camera::projectionMatrix() const {
    // An override replaces everything, including the clip planes, field of view and aspect.
    if (projectionOverride) return *projectionOverride;
    const float n = nearClipPlane, f = farClipPlane;
    if (orthographic) {
        // orthographicSize is half the height: size 5 at aspect 0.5 shows 10 units vertically and
        // 5 across.
        const float h = orthographicSize, w = orthographicSize * aspect();
        return glm::ortho(-w, w, -h, h, n, f);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect(), n, f);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    if (viewOverride) return *viewOverride;
    Matrix4x4 flip(1);
    // The camera's transform looks along +z while the GL projection looks along -z. The flip is
    // applied after the inverse, so a point 5 units ahead at local z = 5 lands at camera z = -5.
    flip[2][2] = -1;
    const Matrix4x4 l2w = transform() ? transform()->localToWorldMatrix() : Matrix4x4(1);
    return flip * glm::inverse(l2w);
}

bool Camera::IsBoxVisible(const Vector3& min, const Vector3& max) const {
    // The six planes of the clip volume (-w <= x, y, z <= w) in world space,
    // read off the rows of projection × view; the box is outside when its
    // corner furthest along a plane's normal is still behind that plane.
    const Matrix4x4 m = projectionMatrix() * worldToCameraMatrix();
    // GLM indexes m[column][row], so each row is gathered across the four columns.
    const Vector4 row[4] = {{m[0][0], m[1][0], m[2][0], m[3][0]},
                            {m[0][1], m[1][1], m[2][1], m[3][1]},
                            {m[0][2], m[1][2], m[2][2], m[3][2]},
                            {m[0][3], m[1][3], m[2][3], m[3][3]}};
    for (int axis = 0; axis < 3; ++axis) {
        for (const float side : {1.0f, -1.0f}) {
            // Adding the x row gives the plane x >= -w, subtracting it gives x <= w; y and z work
            // the same way.
            const Vector4 plane = row[3] + side * row[axis];
            const Vector3 far(plane.x >= 0 ? max.x : min.x, plane.y >= 0 ? max.y : min.y,
                              plane.z >= 0 ? max.z : min.z);
            // Only the sign is used, so the planes need no normalising.
            if (glm::dot(Vector3(plane), far) + plane.w < 0) return false;
        }
    }
    // Not being behind any single plane does not prove overlap: a box near a frustum corner can
    // pass while outside. The test errs towards drawing.
    return true;
}

Matrix4x4 Camera::CalculateObliqueMatrix(const Vector4& clipPlane) const {
    // Replace the projection's near plane by `clipPlane` (camera space) and
    // keep the far plane as close as the shear allows.
    Matrix4x4 p = projectionMatrix();
    // The clip-space corner opposite the new plane, taken back into camera space; the far plane
    // will pass through it.
    const Vector4 q = glm::inverse(p) * Vector4(Sign(clipPlane.x), Sign(clipPlane.y), 1.0f, 1.0f);
    // Scaled so that c · q = 2. The fourth row gives 1 at q, so the new third row gives 2 − 1 = 1
    // there, which is z = w, the far plane. On the clip plane itself c gives 0, so z = −w, the
    // near plane.
    const Vector4 c = clipPlane * (2.0f / glm::dot(clipPlane, q));
    // Third row = c − fourth row (GLM is column-major: m[col][row]).
    for (int col = 0; col < 4; ++col) p[col][2] = c[col] - p[col][3];
    return p;
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    const Vector4 r = pixelRect();
    // Measured from the viewport's corner, not the target's: with the viewport at x = 600 and 200
    // wide, pixel 650 becomes 0.25. An empty viewport gives 0, and z passes through unchanged.
    return {r.z > 0 ? (s.x - r.x) / r.z : 0.0f, r.w > 0 ? (s.y - r.y) / r.w : 0.0f, s.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    const Vector4 r = pixelRect();
    return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

Ray Camera::ViewportPointToRay(const Vector3& v) const {
    const Matrix4x4 inv = glm::inverse(projectionMatrix() * worldToCameraMatrix());
    // Viewport 0..1 becomes clip -1..1, so 0.5 is the centre at 0.
    const float nx = v.x * 2 - 1, ny = v.y * 2 - 1;
    Vector4 a = inv * Vector4(nx, ny, -1, 1);
    Vector4 b = inv * Vector4(nx, ny, 1, 1);
    const Vector3 nearPoint = Vector3(a) / a.w, farPoint = Vector3(b) / b.w;
    // The ray starts on the near plane, not at the camera's position, which also suits
    // orthographic views, where rays run parallel.
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(const Vector3& s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    // Unproject the near and far points into camera space and walk the line
    // to camera-space z = −distance: right for any projection, oblique included.
    const Matrix4x4 invP = glm::inverse(projectionMatrix());
    const float nx = v.x * 2 - 1, ny = v.y * 2 - 1;
    Vector4 a = invP * Vector4(nx, ny, -1, 1);
    Vector4 b = invP * Vector4(nx, ny, 1, 1);
    const Vector3 pa = Vector3(a) / a.w, pb = Vector3(b) / b.w;
    const float dz = pb.z - pa.z;
    // v.z is depth along the view axis, not length along the ray. With the near point at z = -1,
    // the far one at -101 and v.z = 11, t = (-11 + 1) / -100 = 0.1. If both share one depth, the
    // near point is used.
    const float t = std::fabs(dz) > 1e-12f ? (-v.z - pa.z) / dz : 0.0f;
    const Vector3 camPoint = pa + (pb - pa) * t;
    return Vector3(cameraToWorldMatrix() * Vector4(camPoint, 1));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Vector3 Camera::WorldToViewportPoint(const Vector3& w) const {
    const Vector4 cam = worldToCameraMatrix() * Vector4(w, 1);
    const Vector4 clip = projectionMatrix() * cam;
    // A point in the camera's own plane has w near 0 under perspective; it lands at the viewport
    // centre, 0.5, instead of dividing by zero.
    const float iw = std::fabs(clip.w) > 1e-20f ? 1.0f / clip.w : 0.0f;
    // z is the distance ahead, as ViewportToWorldPoint expects it, and negative behind the camera.
    // In perspective, points behind come out mirrored in x and y, so check z before using them.
    return {(clip.x * iw + 1) * 0.5f, (clip.y * iw + 1) * 0.5f, -cam.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& w) const { return ViewportToScreenPoint(WorldToViewportPoint(w)); }

void Camera::Render() { RenderPipeline::RenderCamera(*this); }

Camera* Camera::main() {
    Scene* active = SceneManager::ActiveScene();
    for (Camera* c : RenderRegistry::List<Camera>()) {
        if (!c->isActiveAndEnabled() || !c->gameObject->CompareTag("MainCamera")) continue;
        // With no active scene, a tagged camera from any scene will do. Among several matches, the
        // first in registry order wins.
        if (active && c->gameObject->scene != active) continue;
        return c;
    }
    return nullptr;
}

Camera* Camera::current() { return RenderPipeline::CurrentCamera(); }

// Returned by reference, and enabling or disabling a camera changes the registry, so copy the list
// before a loop that does either.
const std::vector<Camera*>& Camera::allCameras() { return RenderRegistry::List<Camera>(); }

}  // namespace engine
