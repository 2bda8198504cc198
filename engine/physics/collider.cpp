// Collider: joins and leaves the scene's physics world with its object.
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

Collider::~Collider() {
    // Siblings (the transform among them) may already be gone: no refresh of the object.
    if (world) world->ForgetCollider(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (!gameObject) return nullptr;
    Rigidbody* rb = gameObject->GetComponent<Rigidbody>();
    return rb && rb->isActiveAndEnabled() ? rb : nullptr;
}

void Collider::OnEnable() {
    if (!gameObject || !gameObject->scene) return;
    gameObject->scene->GetSystem<PhysicsWorld>()->AddCollider(this);
}

void Collider::OnDisable() {
    if (world) world->RemoveCollider(this);
}

}  // namespace engine
