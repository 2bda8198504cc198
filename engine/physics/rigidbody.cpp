// Rigidbody: reads and writes of the simulated body; the world does the rest.
#include "engine/physics/rigidbody.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

// Null for a missing body, an empty one, or a body in another mode, so callers need one test
// before they write to Bullet.
btRigidBody* DynamicBody(PhysicsBody* b) {
    return b && b->body && b->mode == PhysicsBody::Mode::Dynamic ? b->body.get() : nullptr;
}

/// Puts the body where its transform now is, as an agreed placement (no "moved by code" next step).
void Teleport(PhysicsBody* b) {
    btRigidBody* body = DynamicBody(b);
    if (!body) return;  // kinematic bodies follow their transform at the next step
    Transform* t = b->collider->transform();
    // The synced pose is the transform's own, without the collider offset added below.
    b->syncedPosition = t->position();
    b->syncedRotation = t->rotation();
    Vector3 offset(0);
    // The centre is in local units, so it is scaled and then rotated into the world: centre (0, 1,
    // 0) at scale 2 with no rotation puts the body 2 units above the transform.
    if (b->collider->center != Vector3(0))
        offset = b->syncedRotation * (b->collider->center * t->lossyScale());
    const btTransform tr(ToBt(b->syncedRotation), ToBt(b->syncedPosition + offset));
    body->setWorldTransform(tr);
    // Bullet keeps this pose separately from the world transform; left alone, it would still hold
    // the old place.
    body->setInterpolationWorldTransform(tr);
    body->activate(true);
    // Bullet's broadphase finds bodies by their boxes, so a query made before the next step would
    // otherwise use the old one.
    if (b->ownerWorld && b->inWorld) b->ownerWorld->updateSingleAabb(body);
}

}  // namespace

void Rigidbody::OnEnable() {
    if (gameObject && gameObject->scene)
        gameObject->scene->GetSystem<PhysicsWorld>()->RefreshObject(gameObject);
}

void Rigidbody::OnDisable() {
    if (gameObject && gameObject->scene) {
        // FindSystem may give null, and then there is no body to refresh; OnEnable uses GetSystem
        // because it needs the world to exist.
        if (PhysicsWorld* w = gameObject->scene->FindSystem<PhysicsWorld>()) w->RefreshObject(gameObject);
    }
    // Cleared after the refresh, so nothing it leaves here survives and a re-enabled body starts
    // at rest.
    storedVelocity = Vector3(0);
    storedAngularVelocity = Vector3(0);
}

Vector3 Rigidbody::position() const {
    return transform()->position();
}

void Rigidbody::SetPosition(Vector3 worldPosition) {
    transform()->SetPosition(worldPosition);
    // The transform has to be written first, because Teleport reads the pose back from it.
    Teleport(body);
}

Quaternion Rigidbody::rotation() const {
    return transform()->rotation();
}

void Rigidbody::SetRotation(Quaternion worldRotation) {
    transform()->SetRotation(worldRotation);
    Teleport(body);
}

Vector3 Rigidbody::velocity() const {
    // A live body answers in any mode; the stored value serves only while there is none.
    if (body && body->body) return FromBt(body->body->getLinearVelocity());
    return storedVelocity;
}

void Rigidbody::SetVelocity(Vector3 value) {
    // Stored before the body is looked at, so a value set while disabled or kinematic is kept.
    storedVelocity = value;
    if (btRigidBody* b = DynamicBody(body)) {
        b->setLinearVelocity(ToBt(value));
        b->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (body && body->body) return FromBt(body->body->getAngularVelocity());
    return storedAngularVelocity;
}

void Rigidbody::SetAngularVelocity(Vector3 value) {
    storedAngularVelocity = value;
    if (btRigidBody* b = DynamicBody(body)) {
        // With freezeRotation the body gets zero while the stored value keeps what was asked for.
        b->setAngularVelocity(ToBt(freezeRotation ? Vector3(0) : value));
        b->activate(true);
    }
}

float Rigidbody::speed() const {
    return glm::length(velocity());
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    btRigidBody* b = DynamicBody(body);
    if (!b) return;  // kinematic or out of the world: forces do nothing
    switch (mode) {
        case ForceMode::Force:
            // Pending sums add up between steps: (1, 0, 0) and then (2, 0, 0) leave (3, 0, 0).
            // Only VelocityChange alters the body here, so only it shows in velocity() at once.
            body->pendingForce += force;
            break;
        case ForceMode::Acceleration:
            body->pendingAcceleration += force;
            break;
        case ForceMode::Impulse:
            body->pendingImpulse += force;
            break;
        case ForceMode::VelocityChange:
            b->setLinearVelocity(b->getLinearVelocity() + ToBt(force));
            storedVelocity = FromBt(b->getLinearVelocity());
            break;
    }
    b->activate(true);
}

}  // namespace engine
