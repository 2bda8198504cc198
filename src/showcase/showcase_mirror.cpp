// ShowcaseMirror: planar reflection through an oblique mirror camera.
#include "src/showcase/showcase_mirror.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_pipeline.h"

namespace game {

using namespace engine;

namespace {
/// The world matrix that mirrors points in the plane n·p + d = 0.
Matrix4x4 ReflectionMatrix(const Vector3& n, float d) {
    Matrix4x4 m(1);
    m[0][0] = 1 - 2 * n.x * n.x;
    m[1][0] = -2 * n.x * n.y;
    m[2][0] = -2 * n.x * n.z;
    m[3][0] = -2 * d * n.x;
    m[0][1] = -2 * n.y * n.x;
    m[1][1] = 1 - 2 * n.y * n.y;
    m[2][1] = -2 * n.y * n.z;
    m[3][1] = -2 * d * n.y;
    m[0][2] = -2 * n.z * n.x;
    m[1][2] = -2 * n.z * n.y;
    m[2][2] = 1 - 2 * n.z * n.z;
    m[3][2] = -2 * d * n.z;
    return m;
}
}  // namespace

void ShowcaseMirror::OnWillRenderObject(Camera* viewer) {
    // The mirror camera sees the floor too (unless masked): never recurse.
    if (insideReflection || !viewer || !mirrorCamera || viewer == mirrorCamera) return;
    auto* floorRenderer = gameObject->GetComponent<MeshRenderer>();
    if (!floorRenderer) return;
    insideReflection = true;

    // Relative to the pixels the viewer really draws (fewer at a render scale below 1).
    const Vector4 drawn = RenderPipeline::DrawnPixelRect(*viewer);
    const int w = std::max(16, static_cast<int>(std::lround(drawn.z * resolutionScale)));
    const int h = std::max(16, static_cast<int>(std::lround(drawn.w * resolutionScale)));
    if (!texture) texture = std::make_shared<RenderTexture>(w, h, 16, gameObject->name + " reflection");
    texture->SetSize(w, h);

    const Vector3 n = glm::normalize(transform()->up());
    const Vector3 p = transform()->position();
    const float d = -glm::dot(n, p);
    const Matrix4x4 view = viewer->worldToCameraMatrix() * ReflectionMatrix(n, d);

    // The floor plane in the mirror camera's space (planes map by the inverse
    // transpose); world points above the floor are kept, the rest clipped.
    const Vector4 worldPlane(n, -glm::dot(n, p + n * clipPlaneOffset));
    Vector4 clip = glm::transpose(glm::inverse(view)) * worldPlane;
    clip /= glm::length(Vector3(clip));

    mirrorCamera->targetTexture = texture;
    mirrorCamera->cullingMask = reflectLayers & viewer->cullingMask;
    mirrorCamera->clearFlags = CameraClearFlags::SolidColor;
    mirrorCamera->backgroundColor = viewer->backgroundColor;
    mirrorCamera->SetWorldToCameraMatrix(view);
    mirrorCamera->SetProjectionMatrix(viewer->CalculateObliqueMatrix(clip));
    // Mirroring turns the winding inside out.
    const int pixelLights = QualitySettings::pixelLightCount;
    if (disablePixelLights) QualitySettings::pixelLightCount = 0;
    Renderer::SetInvertCulling(true);
    mirrorCamera->Render();
    Renderer::SetInvertCulling(false);
    QualitySettings::pixelLightCount = pixelLights;
    floorRenderer->material()->SetTexture("_ReflectionTex", texture);
    insideReflection = false;
}

}  // namespace game
