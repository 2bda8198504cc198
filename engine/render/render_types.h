// Registration of the render module's components (Camera, Light,
// MeshRenderer, ParticleSystem, TrailRenderer, BlurEffect) with their
// published fields, and the built-in mesh assets.
// Depends on: engine/core (type_builder.h).
#pragma once

namespace engine {

/// Registers the render components and the built-in meshes; call once at start-up.
void RegisterRenderTypes();

}  // namespace engine
