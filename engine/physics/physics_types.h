// Registers the physics components and their scene-file fields.
// Depends on: core (type registry).
#pragma once

namespace engine {

/// Registers Rigidbody and the colliders; call once at start-up, after RegisterCoreTypes().
void RegisterPhysicsTypes();

}  // namespace engine
