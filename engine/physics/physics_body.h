// PhysicsBody: the back-end state of one collider in a Bullet world — its
// shape, its btRigidBody and what was last synced between the body and the
// object's transform. Internal to engine/physics (it includes Bullet);
// game code never sees it.
// Depends on: Bullet, engine/core (Handle), collider.h, rigidbody.h, collider_shape.h.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/math/math_types.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_shape.h"
#include "engine/physics/rigidbody.h"

namespace engine {

class Collider;
class Rigidbody;

/// Tag in btCollisionObject::getUserIndex() saying user indices 2 and 3 hold a Collider's handle.
inline constexpr int kColliderUserIndex = 0x5357;

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}

/// Links a Bullet object to its collider by the collider's handle.
inline void LinkCollider(btCollisionObject& o, const Collider& c) {
    o.setUserIndex(kColliderUserIndex);
    o.setUserIndex2(static_cast<int>(c.handleId().index));
    o.setUserIndex3(static_cast<int>(c.handleId().generation));
}
/// The Collider a Bullet object belongs to, or null for a foreign object or a collider that is gone.
inline Collider* ColliderOf(const btCollisionObject* o) {
    if (!o || o->getUserIndex() != kColliderUserIndex) return nullptr;
    Handle<Collider> h;
    h.id = {static_cast<uint32_t>(o->getUserIndex2()), static_cast<uint32_t>(o->getUserIndex3())};
    return h.Get();
}

struct PhysicsBody {
    /// How the body moves.
    enum class Mode {
        Static,     ///< never moved so far
        Moved,      ///< a static collider whose transform code moves: follows it kinematically
        Kinematic,  ///< on a kinematic Rigidbody: follows its transform
        Dynamic,    ///< simulated; written back to its transform
        Follower,   ///< a further collider on a Rigidbody's object: follows the transform
    };

    Collider* collider = nullptr;  ///< the owner: the body lives only while the collider is in the world
    Handle<Rigidbody> rigidbody;   ///< the driving Rigidbody (Dynamic, Kinematic); null once it is gone
    Mode mode = Mode::Static;
    HandleId id;      ///< this body's slot in its world; contact pairs are keyed by it
    size_t slot = 0;  ///< position in the world's body list

    ColliderShape shapeDesc;                                ///< what the shape was built from
    std::vector<std::unique_ptr<btCollisionShape>> shapes;  ///< shapes.front() is the body's
    std::unique_ptr<btTriangleMesh> mesh;
    std::unique_ptr<btRigidBody> body;
    btDiscreteDynamicsWorld* ownerWorld = nullptr;  ///< the Bullet world it belongs to

    // What the world last agreed with the transform (exact copies, so any
    // write by code shows as a difference).
    Vector3 syncedPosition{0};
    Quaternion syncedRotation{1, 0, 0, 0};
    int layer = 0;
    bool isTrigger = false;
    bool inWorld = false;

    // Rigidbody settings as last applied (Dynamic only), to touch Bullet only on change.
    float appliedMass = -1;
    float appliedDrag = -1, appliedAngularDrag = -1;
    float appliedDt = -1;
    bool appliedFreeze = false;
    bool appliedKinematic = false;
    bool appliedContinuous = false;

    /// Velocity before the step (for relativeVelocity of contacts).
    Vector3 preStepVelocity{0};
    /// AddForce calls since the last step, applied with the mass in force at the step.
    Vector3 pendingForce{0};         ///< newtons
    Vector3 pendingAcceleration{0};  ///< units/s²
    Vector3 pendingImpulse{0};       ///< newton-seconds
};

}  // namespace engine
