// Render type registration.
#include "engine/render/render_types.h"

#include "engine/core/type_builder.h"
#include "engine/render/blur_effect.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

void RegisterRenderTypes() {
    RegisterBuiltinMeshes();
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
    RegisterType<Light>()
        .Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range);
    RegisterType<Renderer>()
        .Property("materials", &Renderer::GetSharedMaterials, &Renderer::SetSharedMaterials)
        .Property("color", &Renderer::GetColor, &Renderer::SetColorOverride);
    RegisterType<MeshRenderer>().Field("mesh", &MeshRenderer::mesh);
    RegisterType<BlurEffect>()
        .Field("strength", &BlurEffect::strength)
        .Field("iterations", &BlurEffect::iterations)
        .Field("downsample", &BlurEffect::downsample);
}

}  // namespace engine
