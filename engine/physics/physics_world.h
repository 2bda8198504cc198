// PhysicsWorld: one scene's Bullet discrete dynamics world. Each fixed step
// it syncs transforms moved by code into their bodies, runs exactly one
// Bullet step of the scene's fixed time step, writes dynamic bodies back
// into their transforms, then reports contacts and trigger entries that
// began in that step (once per begin per collider pair, on both objects).
// Made on first use: scene->GetSystem<PhysicsWorld>().
// Depends on: core (scene, component), collider.h, rigidbody.h, raycast_hit.h.
#pragma once

#include <memory>

#include "engine/core/scene.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;

/// The physics of one scene.
class PhysicsWorld : public SceneSystem {
public:
    explicit PhysicsWorld(Scene& owner);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// One physics step of `dt` seconds, then the contact callbacks.
    void FixedStep(float dt) override;
    /// Physics runs before the other systems' fixed steps.
    int Order() const override { return -100; }

    /// The closest non-trigger hit within `maxDistance` on a layer of `layerMask`.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                 RaycastHit& hit);

    /// Puts an enabled collider's body into the world (Collider::OnEnable).
    void AddCollider(Collider* collider);
    /// Takes a collider's body out at once; it never calls back again.
    void RemoveCollider(Collider* collider);
    /// Takes a collider out without looking at its object (which is being torn down).
    void ForgetCollider(Collider* collider);
    /// Rebuilds the bodies of an object after its Rigidbody came or went.
    void RefreshObject(GameObject* object);

    /// Bodies in the world (for tests and diagnostics).
    int bodyCount() const;
    /// Fixed steps run so far.
    long long stepCount() const;

    struct Impl;

private:
    Scene& scene;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
