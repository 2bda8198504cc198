// Registration of the render module's components (Camera, Light,
// MeshRenderer, ParticleSystem, TrailRenderer, BlurEffect, RenderEnvironment)
// with their published fields, and the built-in assets: the meshes and the
// "white" and "particleSoft" textures.
// Depends on: engine/core (type_builder.h).
#pragma once

namespace engine {

/// Registers the render components and the built-in meshes; call once at start-up.
void RegisterRenderTypes();

}  // namespace engine
