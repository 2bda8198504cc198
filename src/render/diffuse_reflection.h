// DiffuseReflection: the floor's mirror. Each time a camera is about to draw
// the floor, the scene's "cameraReflection" renders the scene mirrored in the
// floor's plane — seen from the viewer's mirror image, with an oblique near
// plane on the floor so nothing below it is drawn, and the winding inverted —
// into a square texture that the floor's materials sample as "_ReflectionTex"
// at each pixel's screen position. Layer 4 is never reflected. The quality in
// force may halve the texture and redraw it only every other frame; it is
// redrawn only when the camera or something the mirror shows moved.
// Depends on: engine/core, engine/render (Camera, Renderer, RenderTexture, QualitySettings).
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/engine_context.h"
#include "engine/math/math_types.h"

namespace engine {
class Camera;
class Renderer;
class RenderTexture;
}  // namespace engine

namespace game {

/// A floor is rendering its reflection (an engine context service).
struct ReflectionPass {
    bool s_InsideRendering = false;
};

class DiffuseReflection : public engine::Behaviour {
    ENGINE_COMPONENT(DiffuseReflection, engine::Behaviour)
public:
    DiffuseReflection() = default;
    DiffuseReflection(const DiffuseReflection&) = default;

    /// Per-pixel lights are switched off while the reflection renders.
    bool m_DisablePixelLights = true;
    /// Width and height of the square reflection texture, in pixels.
    int m_TextureSize = 256;
    /// How far above the floor's surface, along its up direction, the mirror and clip plane lie (world units).
    float m_ClipPlaneOffset = 0.07f;
    /// Layers drawn into the reflection (bit n for layer n); layer 4 is always left out.
    int m_ReflectLayers = -1;
    /// The floor's own renderer.
    engine::Renderer* thisRenderer = nullptr;
    /// The camera of "cameraReflection", which draws the mirrored view.
    engine::Camera* cameraReflection = nullptr;
    /// The camera about to draw the floor.
    engine::Camera* curCamera = nullptr;
    /// The reflection target, owned here; made at the first pass, freed on disable.
    std::shared_ptr<engine::RenderTexture> m_ReflectionTexture;
    /// The size m_ReflectionTexture was made with.
    int m_OldReflectionTextureSize = 0;
    /// True while any floor renders its reflection: the recursion guard.
    static constexpr engine::ServiceField<ReflectionPass, &ReflectionPass::s_InsideRendering>
        s_InsideRendering{};

    /// The layer never reflected.
    static constexpr int kNeverReflectedLayer = 4;

    void Awake() override;
    /// The reflection pass.
    void OnWillRenderObject(engine::Camera* camera) override;
    void OnDisable() override;
    void OnDestroy() override;
    void RemapReferences(const engine::ReferenceMap& map) override {
        map.Remap(thisRenderer);
        map.Remap(cameraReflection);
    }

    /// The texture's size in force: m_TextureSize, divided as the quality in force says.
    int TextureSize() const;
    /// Makes the reflection texture when there is none or its size changed.
    void CreateMirrorObjects();
    /// Copies the projection settings of `src` to `dest`.
    static void UpdateCameraModes(engine::Camera* src, engine::Camera* dest);
    /// Writes into `reflectionMat` the reflection about `plane` (a, b, c, d: a·x + b·y + c·z + d = 0).
    static void CalculateReflectionMatrix(engine::Matrix4x4& reflectionMat, const engine::Vector4& plane);
    /// The plane through pos + normal × m_ClipPlaneOffset, in `cam`'s camera space.
    engine::Vector4 CameraSpacePlane(const engine::Camera* cam, const engine::Vector3& pos,
                                     const engine::Vector3& normal, float sideSign) const;

    static void Reflect();

private:
    void Release();
    /// Numbers the behaviours, for the texture's name.
    int instanceNumber = 0;
    /// The frame the texture was last drawn in.
    unsigned long long drawnAtFrame = 0;
    /// The camera it was drawn for (compared, never followed).
    const engine::Camera* drawnFor = nullptr;
    /// What the texture shows (engine::ViewSignature), valid while drawnComplete.
    uint64_t drawnSignature = 0;
    bool drawnComplete = false;
};

}  // namespace game
