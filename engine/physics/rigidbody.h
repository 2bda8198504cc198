// Rigidbody: makes its object's collider a simulated body. Position and
// velocity writes take effect at the next physics step; a body never sleeps
// through them. After each step the body's placement is written back to the
// object's transform; a transform moved by code is picked up before the
// next step (the body teleports there, keeping its velocity).
// The body uses the first collider enabled on the same object; further
// colliders on that object follow it.
// Depends on: core (component, field codec), math.
#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/math/math_types.h"

namespace engine {

struct PhysicsBody;

/// How AddForce interprets its vector.
enum class ForceMode {
    Force,           ///< newtons, applied over the next step (mass matters)
    Acceleration,    ///< units/s², applied over the next step (mass ignored)
    Impulse,         ///< newton-seconds, an instant change of momentum
    VelocityChange,  ///< units/s, an instant change of velocity (mass ignored)
};

/// Whether a fast body sweeps its motion so that it cannot pass through thin walls.
enum class CollisionDetectionMode { Discrete, Continuous };

template <>
struct EnumNames<CollisionDetectionMode> {
    static constexpr std::array<const char*, 2> names{"Discrete", "Continuous"};
};

/// A simulated body.
class Rigidbody : public Component {
    ENGINE_COMPONENT(Rigidbody, Component)
public:
    Rigidbody() = default;

    /// Mass in kilograms (> 0).
    float mass = 1;
    /// Gravity pulls this body; may be switched at any time, mid-flight too.
    bool useGravity = true;
    /// Moved by its transform only; pushes dynamic bodies but is not pushed.
    bool isKinematic = false;
    /// Linear drag per second: each step the velocity is divided by (1 + drag × dt).
    float drag = 0;
    /// Angular drag per second, like `drag`.
    float angularDrag = 0.05f;
    /// Contacts never turn the body.
    bool freezeRotation = false;
    /// Continuous sweeps for fast bodies; spheres always sweep.
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;

    /// World position of the object.
    Vector3 position() const;
    /// Teleports the body (and its transform) to a world position.
    void SetPosition(Vector3 worldPosition);
    /// World rotation of the object.
    Quaternion rotation() const;
    /// Teleports the body (and its transform) to a world rotation.
    void SetRotation(Quaternion worldRotation);
    /// Velocity in units per second.
    Vector3 velocity() const;
    /// Sets the velocity; it takes effect at the next step.
    void SetVelocity(Vector3 value);
    /// Angular velocity in radians per second (world axes).
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 value);
    /// |velocity|.
    float speed() const;
    /// Adds a force, acceleration, impulse or velocity change (see ForceMode).
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// True while the body is simulated (enabled, on an active object with a collider).
    bool isSimulated() const { return body != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

    /// The simulated body, while in the world (engine side: a copy has none until enabled).
    Fresh<PhysicsBody*> body;
    /// The velocity as of the last physics step or the last write: what a copy
    /// starts with, and the body when it (re)enters the world.
    Vector3 storedVelocity{0};
    Vector3 storedAngularVelocity{0};
};

}  // namespace engine
