// Camera: a view of the scene — projection, placement, viewport and target.
// Camera space looks down −z as in OpenGL: worldToCameraMatrix =
// diag(1, 1, −1, 1) × inverse(localToWorld), and projections are
// OpenGL-style (clip z from −1 to 1). Screen points are pixels of the
// camera's target with the origin at the bottom-left; viewport points are
// 0..1 over the camera's rect; the z of a screen or viewport point is the
// distance along the camera's forward axis. All maths works without GL.
// Depends on: engine/core (Component), render_texture.h, math.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/math/math_types.h"
#include "engine/math/ray.h"
#include "engine/render/render_texture.h"

namespace engine {

/// What a camera clears before drawing. Skybox clears to the background colour.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

template <>
struct EnumNames<CameraClearFlags> {
    static constexpr std::array<const char*, 4> names{"Skybox", "SolidColor", "Depth", "Nothing"};
};

class Camera : public Component {
    ENGINE_COMPONENT(Camera, Component)
public:
    Camera() = default;
    ~Camera() override;

    /// Vertical field of view in degrees (perspective).
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    /// Half the view's height in world units (orthographic).
    float orthographicSize = 5;
    /// Layers drawn: bit n for layer n.
    int cullingMask = -1;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    /// Draw order: lower draws first.
    float depth = 0;
    /// Normalized viewport on the target: x, y, width, height.
    Vector4 rect{0, 0, 1, 1};
    /// Draws into this texture instead of the display when set.
    std::shared_ptr<RenderTexture> targetTexture;

    /// Width / height of the viewport on the target (or the set override).
    float aspect() const;
    void SetAspect(float value) { aspectOverride = value; }
    void ResetAspect() { aspectOverride = 0; }
    /// The viewport in target pixels: x, y, width, height.
    Vector4 pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    Matrix4x4 projectionMatrix() const;
    /// Uses `m` instead of the computed projection until ResetProjectionMatrix.
    void SetProjectionMatrix(const Matrix4x4& m) { projectionOverride = m; }
    void ResetProjectionMatrix() { projectionOverride.reset(); }
    Matrix4x4 worldToCameraMatrix() const;
    /// Uses `m` instead of the transform's until ResetWorldToCameraMatrix.
    void SetWorldToCameraMatrix(const Matrix4x4& m) { viewOverride = m; }
    void ResetWorldToCameraMatrix() { viewOverride.reset(); }
    Matrix4x4 cameraToWorldMatrix() const { return glm::inverse(worldToCameraMatrix()); }
    /// The projection whose near plane is `clipPlane` (camera space: xyz the
    /// normal, w the offset; points p with dot(xyz, p) + w < 0 are clipped).
    Matrix4x4 CalculateObliqueMatrix(const Vector4& clipPlane) const;

    /// Whether any part of the world box from `min` to `max` may lie in the
    /// camera's view volume (projection × view, overrides included). A box
    /// close to a corner of the volume can pass without being seen; a box
    /// that fails is certainly outside.
    bool IsBoxVisible(const Vector3& min, const Vector3& max) const;

    Ray ScreenPointToRay(const Vector3& screenPoint) const;
    Ray ViewportPointToRay(const Vector3& viewportPoint) const;
    /// The world point at screen (x, y) and distance z along forward.
    Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewportPoint) const;
    /// Screen pixels, z = distance along forward.
    Vector3 WorldToScreenPoint(const Vector3& worldPoint) const;
    Vector3 WorldToViewportPoint(const Vector3& worldPoint) const;
    Vector3 ScreenToViewportPoint(const Vector3& screenPoint) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewportPoint) const;

    /// Draws the camera now (also when disabled), into its target.
    void Render();

    /// The first enabled camera tagged "MainCamera" in the active scene.
    static Camera* main();
    /// The camera drawing right now (null outside a draw).
    static Camera* current();
    /// Every enabled camera on an active object, in the order enabled.
    static const std::vector<Camera*>& allCameras();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float aspectOverride = 0;
    Fresh<std::optional<Matrix4x4>> projectionOverride;
    Fresh<std::optional<Matrix4x4>> viewOverride;
    /// Target size in pixels (render texture or display; 540 × 960 without either).
    Vector2 TargetSize() const;
};

}  // namespace engine
