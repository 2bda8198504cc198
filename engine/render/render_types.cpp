// Render type registration.
#include "engine/render/render_types.h"

#include "engine/core/type_builder.h"
#include "engine/render/blur_effect.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_environment.h"
#include "engine/render/trail_renderer.h"

namespace engine {

// Publishes the render components to the type system and puts the built-in assets in the registry.
// The meshes and the two textures come first, then one RegisterType chain per component ties a
// published name to a member or to a getter and setter pair. Those strings are the names data
// uses, so renaming a C++ member leaves them valid, while changing a string breaks data that still
// holds the old one. Nothing is kept here; the results live in the asset and type registries.
void RegisterRenderTypes() {
    RegisterBuiltinMeshes();
    // The lookup comes first so that a texture already registered under the name is kept, and a
    // second one is not made. The same holds for the soft sprite below.
    if (!AssetRegistry::Find<Texture>("white")) AssetRegistry::Add(Texture::White());
    if (!AssetRegistry::Find<Texture>("particleSoft")) AssetRegistry::Add(Texture::SoftSprite());
    // Field takes a pointer to the member, so the member's own type decides what kind of value the
    // name accepts.
    RegisterType<Camera>()
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth)
        .Field("rect", &Camera::rect)
        .Field("targetTexture", &Camera::targetTexture);
    // The published name is "lightType", the same as the member; "range" is the distance that the
    // shaders turn into 1 / range² for their falloff.
    RegisterType<Light>()
        .Field("lightType", &Light::lightType)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range);
    // These are properties because writing them has side effects. Setting "color" or "mainTexture"
    // goes through material(), which gives the renderer its own copy of the first material, so
    // other users of the shared one keep their look. "color" may come before or after "materials":
    // SetSharedMaterials applies a remembered colour again to the new list.
    RegisterType<Renderer>()
        .Property("materials", &Renderer::GetSharedMaterials, &Renderer::SetSharedMaterials)
        .Property("color", &Renderer::GetColor, &Renderer::SetColorOverride)
        .Property("mainTexture", &Renderer::GetMainTexture, &Renderer::SetMainTextureOverride);
    RegisterType<MeshRenderer>().Field("mesh", &MeshRenderer::mesh);
    // "preset" goes through its setter because choosing one runs code in the component; the other
    // entries name plain members.
    RegisterType<ParticleSystem>()
        .Property("preset", &ParticleSystem::GetPreset, &ParticleSystem::SetPreset)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("loop", &ParticleSystem::loop)
        .Field("duration", &ParticleSystem::duration)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("randomSeed", &ParticleSystem::randomSeed)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("scalingMode", &ParticleSystem::scalingMode)
        .Field("blend", &ParticleSystem::blend)
        .Field("sprite", &ParticleSystem::sprite)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startRotation", &ParticleSystem::startRotation)
        .Field("angularVelocity", &ParticleSystem::angularVelocity)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("startColors", &ParticleSystem::startColors)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("drag", &ParticleSystem::drag)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .Field("blinkRate", &ParticleSystem::blinkRate)
        .Field("shape", &ParticleSystem::shape)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("shapeBox", &ParticleSystem::shapeBox);
    RegisterType<TrailRenderer>()
        .Field("time", &TrailRenderer::time)
        .Field("startWidth", &TrailRenderer::startWidth)
        .Field("endWidth", &TrailRenderer::endWidth)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Field("colorGradient", &TrailRenderer::colorGradient)
        .Field("emitting", &TrailRenderer::emitting);
    // These names match the members of RenderLighting, the scene-wide values behind
    // RenderSettings, but here they belong to a component and so can be given per scene object.
    RegisterType<RenderEnvironment>()
        .Field("ambientLight", &RenderEnvironment::ambientLight)
        .Field("fog", &RenderEnvironment::fog)
        .Field("fogColor", &RenderEnvironment::fogColor)
        .Field("fogStartDistance", &RenderEnvironment::fogStartDistance)
        .Field("fogEndDistance", &RenderEnvironment::fogEndDistance);
    RegisterType<BlurEffect>()
        .Field("strength", &BlurEffect::strength)
        .Field("iterations", &BlurEffect::iterations)
        .Field("downsample", &BlurEffect::downsample)
        .Field("holdStill", &BlurEffect::holdStill);
}

}  // namespace engine
