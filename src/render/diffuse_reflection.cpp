// DiffuseReflection: the planar mirror pass, in the order the parts depend on
// each other (texture, matrices, camera, render, restore).
#include "src/render/diffuse_reflection.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/view_signature.h"
#include "src/game/scene_lookup.h"

namespace game {

namespace {
// Draws the scene as seen in a flat mirror into a texture and hands that texture to the mirror's
// reflective materials. Each pass first decides whether the last picture can stay, then sets up
// the reflection camera from the viewing camera, and renders only if the view signature changed.
// Every instance looks up the same "cameraReflection" object, so a pass must set that camera up
// again and cannot rely on what the previous one left. The pixel light count, inverted culling and
// s_InsideRendering are shared beyond the instance and must be put back before the pass ends.
int nextInstanceNumber = 1;
}  // namespace

// The instance number goes into the texture's name, so each mirror's texture can be told apart.
void DiffuseReflection::Awake() {
    // A clone starts without a texture of its own.
    instanceNumber = nextInstanceNumber++;
    m_ReflectionTexture.reset();
    m_OldReflectionTextureSize = 0;
    drawnComplete = false;
    thisRenderer = gameObject->GetComponent<engine::Renderer>();
    cameraReflection = ComponentAt<engine::Camera>("cameraReflection");
}

void DiffuseReflection::OnWillRenderObject(engine::Camera* camera) {
    if (!isActiveAndEnabled() || !thisRenderer || !thisRenderer->sharedMaterial() || !thisRenderer->isActiveAndEnabled())
        return;
    curCamera = camera;
    // Rendering the reflection camera can bring another mirror, or this one, back into this
    // method; the static flag ends such nested calls at once.
    if (!curCamera || !cameraReflection || s_InsideRendering) return;
    s_InsideRendering = true;

    // The mirror redraws at most every reflectionInterval frames (the quality ladder's lower steps).
    const int interval = std::max(1, static_cast<int>(engine::QualitySettings::reflectionInterval));
    // With an interval of 3 and a pass at frame 100, frames 101 and 102 keep the picture and frame
    // 103 runs again. A different camera or texture size ends the wait early, and an interval of 1
    // never waits.
    const bool kept = interval > 1 && m_ReflectionTexture && TextureSize() == m_OldReflectionTextureSize &&
                      drawnFor == curCamera && engine::Time::frameCount < drawnAtFrame + static_cast<unsigned long long>(interval);
    if (kept) {
        // Without this reset on the early way out, no mirror would draw again.
        s_InsideRendering = false;
        return;
    }
    // Counts from the last pass that got this far, even if the signature check below then finds
    // nothing to redraw.
    drawnAtFrame = engine::Time::frameCount;
    // Must come before drawnFor is updated and before CreateMirrorObjects stores the new size;
    // afterwards both comparisons would match and an empty new texture would pass as drawn.
    if (drawnFor != curCamera || TextureSize() != m_OldReflectionTextureSize) drawnComplete = false;
    drawnFor = curCamera;
    CreateMirrorObjects();
    const engine::Vector3 pos = transform()->position();
    const engine::Vector3 normal = glm::normalize(transform()->up());

    const int oldPixelLightCount = engine::QualitySettings::pixelLightCount;
    if (m_DisablePixelLights) engine::QualitySettings::pixelLightCount = 0;

    UpdateCameraModes(curCamera, cameraReflection);

    // The plane is stored as normal and distance, with dot(normal, x) + w = 0. A mirror at height
    // 2 facing up, with offset 0, gives (0, 1, 0, -2); a positive offset moves the plane along the
    // normal, to the same place CameraSpacePlane uses.
    const engine::Vector4 reflectionPlane(normal, -glm::dot(normal, pos) - m_ClipPlaneOffset);
    engine::Matrix4x4 reflection(0);
    CalculateReflectionMatrix(reflection, reflectionPlane);
    const engine::Vector3 oldpos = curCamera->transform()->position();
    const engine::Vector4 mirrored = reflection * engine::Vector4(oldpos, 1);
    const engine::Vector3 newpos = engine::Vector3(mirrored) / mirrored.w;
    // Read from right to left: a world point is mirrored first and then taken through the viewer's
    // own view.
    cameraReflection->SetWorldToCameraMatrix(curCamera->worldToCameraMatrix() * reflection);

    // Reads the reflection camera's view matrix, so it has to follow the line that sets it.
    const engine::Vector4 clipPlane = CameraSpacePlane(cameraReflection, pos, normal, 1.0f);
    // The oblique projection uses the mirror plane as its near plane, which keeps things behind
    // the mirror out of the picture.
    cameraReflection->SetProjectionMatrix(curCamera->CalculateObliqueMatrix(clipPlane));
    // The excluded layer is cleared even if m_ReflectLayers contains it.
    cameraReflection->cullingMask = m_ReflectLayers & ~(1 << kNeverReflectedLayer);
    cameraReflection->targetTexture = m_ReflectionTexture;

    // The last picture stays while nothing the mirror shows moved.
    const uint64_t signature = engine::ViewSignature(*cameraReflection);
    if (signature != drawnSignature || !drawnComplete) {
        drawnSignature = signature;
        drawnComplete = true;
        // The mirrored view turns every triangle's winding round.
        engine::Renderer::SetInvertCulling(true);
        engine::Transform* mirror = cameraReflection->transform();
        mirror->SetPosition(newpos);
        const engine::Vector3 euler = curCamera->transform()->eulerAngles();
        mirror->SetEulerAngles(engine::Vector3(0, euler.y, euler.z));
        cameraReflection->Render();
        mirror->SetPosition(oldpos);
        // The switch is global; left on, everything drawn afterwards would show its back faces.
        engine::Renderer::SetInvertCulling(false);
    }

    // Also runs when the picture was kept, since another mirror using the same material may have
    // put its own texture there.
    for (const auto& material : thisRenderer->sharedMaterials) {
        if (material && material->shader()->reflective) material->SetTexture("_ReflectionTex", m_ReflectionTexture);
    }
    if (m_DisablePixelLights) engine::QualitySettings::pixelLightCount = oldPixelLightCount;
    s_InsideRendering = false;
}

// A size of 512 with divisor 2 gives 256, and 20 with divisor 4 gives 5, raised to the minimum of
// 16. Divisors below 1 count as 1, which also rules out a division by zero.
int DiffuseReflection::TextureSize() const {
    return std::max(16, m_TextureSize / std::max(1, static_cast<int>(engine::QualitySettings::reflectionDivisor)));
}

void DiffuseReflection::CreateMirrorObjects() {
    const int size = TextureSize();
    if (m_ReflectionTexture && size == m_OldReflectionTextureSize) return;
    // Drops this component's reference before the new texture is allocated, so the two need not
    // exist side by side on its account.
    m_ReflectionTexture.reset();
    m_ReflectionTexture = std::make_shared<engine::RenderTexture>(size, size, 16,
                                                                  "__MirrorReflection" + std::to_string(instanceNumber));
    m_OldReflectionTextureSize = size;
}

// Copies the lens settings only; the caller sets the view and projection matrices itself
// afterwards.
void DiffuseReflection::UpdateCameraModes(engine::Camera* src, engine::Camera* dest) {
    if (!dest) return;
    dest->farClipPlane = src->farClipPlane;
    dest->nearClipPlane = src->nearClipPlane;
    dest->orthographic = src->orthographic;
    dest->fieldOfView = src->fieldOfView;
    dest->SetAspect(src->aspect());
    dest->orthographicSize = src->orthographicSize;
}

// Valid only for a plane with a unit normal, which is why the caller normalizes it. For (0, 1, 0,
// -2) the second row becomes (0, -1, 0, 4), so a point at height 5 lands at -5 + 4 = -1, as far
// below the mirror as it was above. The last row leaves w at 1.
void DiffuseReflection::CalculateReflectionMatrix(engine::Matrix4x4& reflectionMat, const engine::Vector4& plane) {
    // m[column][row]: the element of row R, column C is m[C][R].
    auto m = [&reflectionMat](int row, int col) -> float& { return reflectionMat[col][row]; };
    const float p0 = plane.x, p1 = plane.y, p2 = plane.z, p3 = plane.w;
    m(0, 0) = 1 - 2 * p0 * p0;
    m(0, 1) = -2 * p0 * p1;
    m(0, 2) = -2 * p0 * p2;
    m(0, 3) = -2 * p3 * p0;
    m(1, 0) = -2 * p1 * p0;
    m(1, 1) = 1 - 2 * p1 * p1;
    m(1, 2) = -2 * p1 * p2;
    m(1, 3) = -2 * p3 * p1;
    m(2, 0) = -2 * p2 * p0;
    m(2, 1) = -2 * p2 * p1;
    m(2, 2) = 1 - 2 * p2 * p2;
    m(2, 3) = -2 * p3 * p2;
    m(3, 0) = 0;
    m(3, 1) = 0;
    m(3, 2) = 0;
    m(3, 3) = 1;
}

engine::Vector4 DiffuseReflection::CameraSpacePlane(const engine::Camera* cam, const engine::Vector3& pos,
                                                    const engine::Vector3& normal, float sideSign) const {
    const engine::Vector3 offsetPos = pos + normal * m_ClipPlaneOffset;
    const engine::Matrix4x4 W = cam->worldToCameraMatrix();
    const engine::Vector4 p = W * engine::Vector4(offsetPos, 1);
    const engine::Vector3 cpos = engine::Vector3(p) / p.w;
    // The 3x3 part leaves out the translation, which must not affect a direction. A sideSign of -1
    // would turn the plane to face the other way.
    const engine::Vector3 cnormal = glm::normalize(glm::mat3(W) * normal) * sideSign;
    return {cnormal, -glm::dot(cpos, cnormal)};
}

// Clearing the size and the flag along with the texture makes the next pass create a new texture
// and draw it, whatever the signature says.
void DiffuseReflection::Release() {
    m_ReflectionTexture.reset();
    m_OldReflectionTextureSize = 0;
    drawnComplete = false;
}

void DiffuseReflection::OnDisable() { Release(); }

void DiffuseReflection::OnDestroy() { Release(); }

// The bookkeeping for the redraw decision, such as drawnFor and drawnSignature, is not registered
// here.
void DiffuseReflection::Reflect() {
    engine::RegisterType<DiffuseReflection>()
        .Field("m_DisablePixelLights", &DiffuseReflection::m_DisablePixelLights)
        .Field("m_TextureSize", &DiffuseReflection::m_TextureSize)
        .Field("m_ClipPlaneOffset", &DiffuseReflection::m_ClipPlaneOffset)
        .Field("m_ReflectLayers", &DiffuseReflection::m_ReflectLayers)
        .Field("thisRenderer", &DiffuseReflection::thisRenderer)
        .Field("cameraReflection", &DiffuseReflection::cameraReflection)
        .Field("curCamera", &DiffuseReflection::curCamera)
        .Field("m_ReflectionTexture", &DiffuseReflection::m_ReflectionTexture)
        .Field("m_OldReflectionTextureSize", &DiffuseReflection::m_OldReflectionTextureSize)
        .Static("s_InsideRendering", DiffuseReflection::s_InsideRendering);
}

}  // namespace game
