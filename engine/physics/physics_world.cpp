// PhysicsWorld: the Bullet back end of a scene — bodies for colliders,
// transform sync around each step, layer filtering, contact and trigger
// begin detection, and ray casts.
// Depends on: Bullet, core (scene, game object, log), the physics components.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {

using Mode = PhysicsBody::Mode;

/// Shapes at most this far apart (units) touch: a trigger is entered, a
/// solid pair begins. A solid pair also begins when Bullet's solver pushed
/// on one of its points (it acts on points a little apart and on the
/// predicted contacts of swept bodies), which is the step of the impact.
/// Points merely near (a ball passing 1 cm from the ring) do not count.
/// A touching pair stays touching while Bullet keeps any point.
constexpr float kTouchDistance = 0.005f;
/// Rays longer than this are cut here (Bullet needs a finite end point).
constexpr float kMaxRayLength = 1e5f;

// Pair materials as a game expects them: friction averages, bounciness takes the larger.
btScalar CombineFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar CombineRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return std::max(a->getRestitution(), b->getRestitution());
}

/// Bullet's group test, then the layer-pair matrix; colliders of one object never meet.
class LayerFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
            (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0)
            return false;
        const Collider* a = ColliderOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const Collider* b = ColliderOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (!a || !b || !a->body || !b->body) return true;
        if (a->gameObject == b->gameObject) return false;
        return (Physics::LayerCollisionMask(a->body->layer) >> b->body->layer) & 1u;
    }
};

/// Closest non-trigger hit on the layers of a mask.
class MaskedClosestRay : public btCollisionWorld::ClosestRayResultCallback {
public:
    MaskedClosestRay(const btVector3& from, const btVector3& to, unsigned mask)
        : ClosestRayResultCallback(from, to), layerMask(mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const Collider* c = ColliderOf(o);
        if (!c || !c->body || c->isTrigger || !o->hasContactResponse()) return false;
        const int layer = c->gameObject->layer;  // the current layer, even before the next step
        return layer >= 0 && layer < 32 && ((layerMask >> layer) & 1u);
    }
    unsigned layerMask;
};

/// Damping Bullet applies as v *= (1 - d)^dt, chosen so that each step divides v by (1 + drag·dt).
btScalar DampingFor(float drag, float dt) {
    if (drag <= 0 || dt <= 0) return 0;
    const double d = 1.0 - std::pow(1.0 + static_cast<double>(drag) * dt, -1.0 / dt);
    return static_cast<btScalar>(std::clamp(d, 0.0, 1.0));
}

bool IsKinematicMode(Mode m) {
    return m == Mode::Moved || m == Mode::Kinematic || m == Mode::Follower;
}

/// The smallest rotation taking +y to `dir` (unit).
btQuaternion RotationFromUp(const btVector3& dir) {
    const btVector3 up(0, 1, 0);
    const btScalar c = up.dot(dir);
    if (c < btScalar(-0.999999)) return btQuaternion(btVector3(1, 0, 0), SIMD_PI);
    const btVector3 axis = up.cross(dir);
    btQuaternion q(axis.x(), axis.y(), axis.z(), 1 + c);
    return q.normalize();
}

}  // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    LayerFilter filter;

    /// Bodies in the order they joined; a removed body leaves a null until the next step closes the gap.
    std::vector<std::unique_ptr<PhysicsBody>> bodies;
    size_t gaps = 0;
    /// The slots of the bodies: a pair of them is named by their ids, so a body
    /// that leaves ends its pairs without any list being searched, and one that
    /// (re)joins, wherever it sits in memory, starts new ones.
    HandleTable<PhysicsBody> bodyIds;
    /// Enabled colliders without a usable shape yet, with the description that failed.
    std::vector<std::pair<Collider*, ColliderShape>> waiting;
    using PairKey = std::pair<uint64_t, uint64_t>;  ///< the two bodies' ids, lower first
    std::vector<PairKey> touching;                  ///< pairs touching after the last step, sorted
    unsigned layerVersion = 0;
    long long steps = 0;
    float lastDt = 0.02f;

    struct Begin {
        Collider* a;
        Collider* b;
        Vector3 point;
        Vector3 normal;  ///< from b towards a
        bool trigger;
    };
    std::vector<Begin> begins;         // reused between steps
    std::vector<PairKey> nowTouching;  // reused between steps

    Impl() {
        world.getPairCache()->setOverlapFilterCallback(&filter);
        gCalculateCombinedFrictionCallback = &CombineFriction;
        gCalculateCombinedRestitutionCallback = &CombineRestitution;
        layerVersion = Physics::LayerMatrixVersion();
    }

    ~Impl() {
        for (auto& b : bodies) {
            if (!b) continue;
            if (b->inWorld) world.removeRigidBody(b->body.get());
            b->collider->body = nullptr;
            b->collider->world = nullptr;
            if (Rigidbody* rb = b->rigidbody.Get(); rb && rb->body == b.get()) rb->body = nullptr;
        }
        bodies.clear();
        for (auto& w : waiting) w.first->world = nullptr;
        waiting.clear();
    }

    static uint64_t Key(const PhysicsBody& b) {
        return (static_cast<uint64_t>(b.id.index) << 32) | b.id.generation;
    }

    /// Closes the gaps removed bodies left, keeping the order of the rest.
    void CloseGaps() {
        if (gaps == 0) return;
        std::erase_if(bodies, [](const std::unique_ptr<PhysicsBody>& p) { return !p; });
        for (size_t i = 0; i < bodies.size(); ++i) bodies[i]->slot = i;
        gaps = 0;
    }

    static Vector3 CenterOffset(const Collider* c, const Transform* t, const Quaternion& rot) {
        if (c->center == Vector3(0)) return Vector3(0);
        return rot * (c->center * t->lossyScale());
    }

    static btTransform Placement(const Collider* c, const Vector3& pos, const Quaternion& rot) {
        const Vector3 origin = pos + CenterOffset(c, c->transform(), rot);
        return btTransform(ToBt(rot), ToBt(origin));
    }

    /// Builds b.shapes from a description; false when it describes nothing usable.
    bool BuildShape(PhysicsBody& b, const ColliderShape& d) {
        b.shapes.clear();
        b.mesh.reset();
        b.shapeDesc = d;
        constexpr float kMin = 1e-4f;
        switch (d.kind) {
            case ColliderShape::Kind::None:
                return false;
            case ColliderShape::Kind::Sphere:
                b.shapes.push_back(std::make_unique<btSphereShape>(std::max(d.radius, kMin)));
                return true;
            case ColliderShape::Kind::Box: {
                const Vector3 h = glm::max(d.halfExtents, Vector3(kMin));
                auto box = std::make_unique<btBoxShape>(ToBt(h));
                // Bullet rounds boxes by their margin: keep it well inside thin boxes.
                box->setMargin(std::min(btScalar(0.04), btScalar(0.25) * std::min({h.x, h.y, h.z})));
                b.shapes.push_back(std::move(box));
                return true;
            }
            case ColliderShape::Kind::Capsule: {
                const float r = std::max(d.radius, kMin);
                const float cylinder = std::max(0.0f, d.height - 2 * r);
                if (d.direction == 0) {
                    b.shapes.push_back(std::make_unique<btCapsuleShapeX>(r, cylinder));
                } else if (d.direction == 2) {
                    b.shapes.push_back(std::make_unique<btCapsuleShapeZ>(r, cylinder));
                } else {
                    b.shapes.push_back(std::make_unique<btCapsuleShape>(r, cylinder));
                }
                return true;
            }
            case ColliderShape::Kind::Torus: {
                const int n = std::max(3, d.segments);
                const float major = std::max(d.majorRadius, kMin);
                const float minor = std::max(d.minorRadius, kMin);
                auto compound = std::make_unique<btCompoundShape>(true, n);
                // Each capsule's straight part spans one chord; the round caps
                // of neighbours overlap at the joints, so the tube has no seams.
                const float chord = 2 * major * std::sin(static_cast<float>(SIMD_PI) / n);
                std::vector<std::unique_ptr<btCollisionShape>> parts;
                for (int i = 0; i < n; ++i) {
                    const float a0 = 2 * static_cast<float>(SIMD_PI) * i / n;
                    const float a1 = 2 * static_cast<float>(SIMD_PI) * (i + 1) / n;
                    const btVector3 p0(major * std::cos(a0), 0, major * std::sin(a0));
                    const btVector3 p1(major * std::cos(a1), 0, major * std::sin(a1));
                    auto capsule = std::make_unique<btCapsuleShape>(minor, chord);
                    compound->addChildShape(
                        btTransform(RotationFromUp((p1 - p0).normalized()), (p0 + p1) * 0.5f), capsule.get());
                    parts.push_back(std::move(capsule));
                }
                b.shapes.push_back(std::move(compound));
                for (auto& p : parts) b.shapes.push_back(std::move(p));
                return true;
            }
            case ColliderShape::Kind::Mesh: {
                if (!d.vertices || !d.triangles || d.triangles->size() < 3) return false;
                const auto& v = *d.vertices;
                const auto& tri = *d.triangles;
                auto mesh = std::make_unique<btTriangleMesh>();
                for (size_t i = 0; i + 2 < tri.size(); i += 3) {
                    const int i0 = tri[i], i1 = tri[i + 1], i2 = tri[i + 2];
                    const int count = static_cast<int>(v.size());
                    if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= count || i1 >= count || i2 >= count) {
                        Log::Error("MeshCollider on " + b.collider->transform()->GetPath() + ": triangle " +
                                   std::to_string(i / 3) + " has an index outside the " +
                                   std::to_string(count) + " vertices; the triangle is left out");
                        continue;
                    }
                    mesh->addTriangle(ToBt(v[static_cast<size_t>(i0)] * d.meshScale),
                                      ToBt(v[static_cast<size_t>(i1)] * d.meshScale),
                                      ToBt(v[static_cast<size_t>(i2)] * d.meshScale));
                }
                if (mesh->getNumTriangles() == 0) return false;
                b.shapes.push_back(std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true));
                b.mesh = std::move(mesh);
                return true;
            }
        }
        return false;
    }

    /// The mode a collider's body should have now, and its driving Rigidbody.
    static Mode WantedMode(const Collider* c, const ColliderShape& d, Rigidbody*& driver,
                           const PhysicsBody* current) {
        driver = nullptr;
        Rigidbody* rb = c->attachedRigidbody();
        if (!rb) return current && current->mode == Mode::Moved ? Mode::Moved : Mode::Static;
        if (rb->body && rb->body->collider != c) return Mode::Follower;
        driver = rb;
        if (rb->isKinematic || d.kind == ColliderShape::Kind::Mesh) return Mode::Kinematic;
        return Mode::Dynamic;
    }

    void SetKinematicFlags(btRigidBody* body) {
        body->setCollisionFlags((body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                btCollisionObject::CF_KINEMATIC_OBJECT);
        body->forceActivationState(DISABLE_DEACTIVATION);
    }

    /// Mass, drag, rotation lock and sweeps of a dynamic body from its Rigidbody.
    void ApplyRigidbody(PhysicsBody& b, float dt) {
        Rigidbody* rb = b.rigidbody.Get();
        btRigidBody* body = b.body.get();
        if (!rb || b.mode != Mode::Dynamic) return;
        const float mass = rb->mass > 0 ? rb->mass : 1e-4f;
        if (mass != b.appliedMass) {
            btVector3 inertia(0, 0, 0);
            b.shapes.front()->calculateLocalInertia(mass, inertia);
            body->setMassProps(mass, inertia);
            body->updateInertiaTensor();
            b.appliedMass = mass;
        }
        if (rb->drag != b.appliedDrag || rb->angularDrag != b.appliedAngularDrag || dt != b.appliedDt) {
            body->setDamping(DampingFor(rb->drag, dt), DampingFor(rb->angularDrag, dt));
            b.appliedDrag = rb->drag;
            b.appliedAngularDrag = rb->angularDrag;
            b.appliedDt = dt;
        }
        const bool continuous = rb->collisionDetectionMode == CollisionDetectionMode::Continuous;
        if (continuous != b.appliedContinuous) {
            b.appliedContinuous = continuous;
            SetupSweep(b);
        }
        if (rb->freezeRotation != b.appliedFreeze) {
            body->setAngularFactor(rb->freezeRotation ? 0 : 1);
            if (rb->freezeRotation) body->setAngularVelocity(btVector3(0, 0, 0));
            b.appliedFreeze = rb->freezeRotation;
        }
    }

    /// Continuous detection: a body that moves more than half its smallest
    /// radius in a step sweeps a slightly smaller sphere along its path.
    static void SetupSweep(PhysicsBody& b) {
        btRigidBody* body = b.body.get();
        float r = 0;
        const ColliderShape& d = b.shapeDesc;
        const bool continuous =
            b.rigidbody && b.rigidbody->collisionDetectionMode == CollisionDetectionMode::Continuous;
        if (d.kind == ColliderShape::Kind::Sphere) {
            r = d.radius;
        } else if (continuous && d.kind == ColliderShape::Kind::Box) {
            r = std::min({d.halfExtents.x, d.halfExtents.y, d.halfExtents.z});
        } else if (continuous && d.kind == ColliderShape::Kind::Capsule) {
            r = d.radius;
        }
        if (b.mode == Mode::Dynamic && r > 0) {
            body->setCcdMotionThreshold(r * 0.5f);
            body->setCcdSweptSphereRadius(r * 0.9f);
        } else {
            body->setCcdMotionThreshold(0);
            body->setCcdSweptSphereRadius(0);
        }
    }

    void AddToWorld(PhysicsBody& b) {
        if (b.inWorld) return;
        b.layer = std::clamp(b.collider->gameObject->layer, 0, 31);
        world.addRigidBody(b.body.get());
        b.inWorld = true;
    }
    void RemoveFromWorld(PhysicsBody& b) {
        if (!b.inWorld) return;
        world.removeRigidBody(b.body.get());
        b.inWorld = false;
    }

    /// Makes the btRigidBody for b in its current mode at the transform's placement.
    void CreateBody(PhysicsBody& b, const Vector3& velocity, const Vector3& angular) {
        Collider* c = b.collider;
        Transform* t = c->transform();
        b.syncedPosition = t->position();
        b.syncedRotation = t->rotation();
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, b.shapes.front().get());
        info.m_startWorldTransform = Placement(c, b.syncedPosition, b.syncedRotation);
        info.m_friction = c->friction;
        info.m_restitution = c->bounciness;
        b.body = std::make_unique<btRigidBody>(info);
        LinkCollider(*b.body, *c);
        b.ownerWorld = &world;
        ConfigureMode(b, velocity, angular);
    }

    /// Flags, mass and velocities for b's mode (the body is out of the world).
    void ConfigureMode(PhysicsBody& b, const Vector3& velocity, const Vector3& angular) {
        btRigidBody* body = b.body.get();
        b.appliedMass = -1;
        b.appliedDrag = b.appliedAngularDrag = b.appliedDt = -1;
        b.appliedFreeze = false;
        b.appliedContinuous =
            b.rigidbody && b.rigidbody->collisionDetectionMode == CollisionDetectionMode::Continuous;
        body->setAngularFactor(1);
        body->setDamping(0, 0);
        int flags = body->getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (b.collider->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        b.isTrigger = b.collider->isTrigger;
        body->setCollisionFlags(flags);
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        if (b.mode == Mode::Dynamic) {
            ApplyRigidbody(b, lastDt);
            body->forceActivationState(DISABLE_DEACTIVATION);
            body->setLinearVelocity(ToBt(velocity));
            if (!b.rigidbody->freezeRotation) body->setAngularVelocity(ToBt(angular));
            b.appliedKinematic = false;
        } else {
            body->setMassProps(0, btVector3(0, 0, 0));
            body->updateInertiaTensor();
            if (IsKinematicMode(b.mode)) {
                SetKinematicFlags(body);
            } else {
                body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
            }
            b.appliedKinematic = b.mode == Mode::Kinematic;
        }
        body->setInterpolationWorldTransform(body->getWorldTransform());
        body->setInterpolationLinearVelocity(body->getLinearVelocity());
        body->setInterpolationAngularVelocity(body->getAngularVelocity());
        SetupSweep(b);
    }

    PhysicsBody* Add(Collider* c) {
        const ColliderShape d = c->DescribeShape();
        auto b = std::make_unique<PhysicsBody>();
        b->collider = c;
        if (!BuildShape(*b, d)) {
            if (d.kind == ColliderShape::Kind::None && c->GetTypeInfo() == TypeSlot<Collider>()) {
                Log::Warning("Collider on " + c->transform()->GetPath() +
                             " has no shape; use a SphereCollider, "
                             "BoxCollider, CapsuleCollider, MeshCollider or TorusCollider");
            } else if (d.kind == ColliderShape::Kind::Mesh) {
                Log::Warning("MeshCollider on " + c->transform()->GetPath() +
                             " has no triangles; it collides with nothing until it gets some");
            }
            waiting.emplace_back(c, d);
            return nullptr;
        }
        Rigidbody* driver = nullptr;
        b->mode = WantedMode(c, d, driver, nullptr);
        b->rigidbody = driver;
        Vector3 v(0), w(0);
        if (driver) {
            driver->body = b.get();
            v = driver->storedVelocity;
            w = driver->storedAngularVelocity;
        }
        CreateBody(*b, v, w);
        c->body = b.get();
        AddToWorld(*b);
        b->id = bodyIds.Insert(b.get());
        b->slot = bodies.size();
        bodies.push_back(std::move(b));
        return bodies.back().get();
    }

    /// Takes b out of the world and forgets it; its pairs end silently.
    void Remove(Collider* c) {
        if (!waiting.empty()) std::erase_if(waiting, [c](const auto& w) { return w.first == c; });
        PhysicsBody* b = c->body;
        if (!b) return;
        RemoveFromWorld(*b);
        if (Rigidbody* rb = b->rigidbody.Get(); rb && rb->body == b) {
            rb->body = nullptr;
            rb->storedVelocity = Vector3(0);
            rb->storedAngularVelocity = Vector3(0);
        }
        // Its pairs end with its id; the touching list forgets them at the next step.
        bodyIds.Erase(b->id);
        c->body = nullptr;
        bodies[b->slot].reset();
        ++gaps;
    }

    /// Puts a body in a new mode (rigidbody switched kinematic, came or went).
    void ChangeMode(PhysicsBody& b, Mode mode, Rigidbody* driver) {
        const Vector3 v = FromBt(b.body->getLinearVelocity());
        const Vector3 w = FromBt(b.body->getAngularVelocity());
        const bool wasDriven = b.mode == Mode::Dynamic || b.mode == Mode::Kinematic;
        RemoveFromWorld(b);
        if (Rigidbody* rb = b.rigidbody.Get(); rb && rb != driver && rb->body == &b) rb->body = nullptr;
        b.rigidbody = driver;
        if (driver) driver->body = &b;
        b.mode = mode;
        // A body keeps its velocity across a kinematic switch; a newly driven one starts from the stored
        // value.
        const Vector3 startV = wasDriven ? v : (driver ? driver->storedVelocity : Vector3(0));
        const Vector3 startW = wasDriven ? w : (driver ? driver->storedAngularVelocity : Vector3(0));
        b.body->setWorldTransform(
            Placement(b.collider, b.collider->transform()->position(), b.collider->transform()->rotation()));
        b.syncedPosition = b.collider->transform()->position();
        b.syncedRotation = b.collider->transform()->rotation();
        ConfigureMode(b, startV, startW);
        AddToWorld(b);
    }

    /// Before a step: bring every body in line with its components and transform.
    void SyncIn(const Vector3& gravity, float dt) {
        const btVector3 g = ToBt(gravity);
        if (!waiting.empty()) RetryWaiting();
        CloseGaps();
        const bool refilter = layerVersion != Physics::LayerMatrixVersion();
        layerVersion = Physics::LayerMatrixVersion();
        // Shapes, modes, flags and layers first; placements after, once every body has its final mode.
        for (size_t i = 0; i < bodies.size(); ++i) {
            PhysicsBody& b = *bodies[i];
            Collider* c = b.collider;
            const ColliderShape d = c->DescribeShape();
            if (!(d == b.shapeDesc)) {
                RebuildShape(b, d);
                if (!c->body) continue;  // removed: its place is a gap now
            }
            Rigidbody* driver = nullptr;
            const Mode wanted = WantedMode(c, b.shapeDesc, driver, &b);
            if (wanted != b.mode || driver != b.rigidbody.Get()) ChangeMode(b, wanted, driver);
            if (c->isTrigger != b.isTrigger) {
                b.isTrigger = c->isTrigger;
                b.body->setCollisionFlags(
                    c->isTrigger ? b.body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE
                                 : b.body->getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE);
            }
            if (refilter || c->gameObject->layer != b.layer) {
                RemoveFromWorld(b);
                AddToWorld(b);
            }
            b.body->setFriction(c->friction);
            b.body->setRestitution(c->bounciness);
        }
        for (auto& bp : bodies) {
            if (!bp) continue;
            PhysicsBody& b = *bp;
            Collider* c = b.collider;
            Transform* t = c->transform();
            const Vector3 pos = t->position();
            const Quaternion rot = t->rotation();
            const bool moved = pos != b.syncedPosition || rot != b.syncedRotation;
            switch (b.mode) {
                case Mode::Static:
                    if (!moved) break;
                    // Code moved a static collider: from now on it is driven kinematically,
                    // with the velocity of its motion, so it pushes what it meets.
                    b.mode = Mode::Moved;
                    SetKinematicFlags(b.body.get());
                    [[fallthrough]];
                case Mode::Moved:
                case Mode::Kinematic:
                case Mode::Follower:
                    b.body->setWorldTransform(Placement(c, pos, rot));
                    b.syncedPosition = pos;
                    b.syncedRotation = rot;
                    break;
                case Mode::Dynamic: {
                    btRigidBody* body = b.body.get();
                    if (moved) {
                        // Moved by code: teleport, keeping the velocity.
                        const btTransform tr = Placement(c, pos, rot);
                        body->setWorldTransform(tr);
                        body->setInterpolationWorldTransform(tr);
                        b.syncedPosition = pos;
                        b.syncedRotation = rot;
                    }
                    ApplyRigidbody(b, dt);
                    const Rigidbody* rb = b.rigidbody.Get();
                    body->setGravity(rb && rb->useGravity ? g : btVector3(0, 0, 0));
                    if (b.pendingForce != Vector3(0) || b.pendingAcceleration != Vector3(0) ||
                        b.pendingImpulse != Vector3(0)) {
                        const float mass = b.appliedMass;
                        body->applyCentralForce(ToBt(b.pendingForce + b.pendingAcceleration * mass));
                        body->applyCentralImpulse(ToBt(b.pendingImpulse));
                        b.pendingForce = b.pendingAcceleration = b.pendingImpulse = Vector3(0);
                    }
                    b.preStepVelocity = FromBt(body->getLinearVelocity());
                    break;
                }
            }
        }
    }

    /// Colliders whose shape was unusable get another try once their description changes.
    void RetryWaiting() {
        std::vector<std::pair<Collider*, ColliderShape>> retry;
        for (auto& [c, failed] : waiting) {
            if (!(c->DescribeShape() == failed)) retry.emplace_back(c, failed);
        }
        for (auto& [c, failed] : retry) {
            std::erase_if(waiting, [c = c](const auto& w) { return w.first == c; });
            Add(c);
        }
    }

    void RebuildShape(PhysicsBody& b, const ColliderShape& d) {
        Collider* c = b.collider;
        RemoveFromWorld(b);
        std::vector<std::unique_ptr<btCollisionShape>> oldShapes = std::move(b.shapes);
        std::unique_ptr<btTriangleMesh> oldMesh = std::move(b.mesh);
        if (!BuildShape(b, d)) {
            Log::Warning(c->TypeName() + " on " + c->transform()->GetPath() +
                         " has no usable shape any more; it is out of the world");
            b.shapes = std::move(oldShapes);
            b.mesh = std::move(oldMesh);
            Remove(c);
            waiting.emplace_back(c, d);
            return;
        }
        b.body->setCollisionShape(b.shapes.front().get());
        b.appliedMass = -1;  // inertia follows the new shape
        const Vector3 v = FromBt(b.body->getLinearVelocity());
        const Vector3 w = FromBt(b.body->getAngularVelocity());
        Rigidbody* driver = nullptr;
        b.mode = WantedMode(c, d, driver, &b);
        if (Rigidbody* rb = b.rigidbody.Get(); rb && rb != driver && rb->body == &b) rb->body = nullptr;
        b.rigidbody = driver;
        if (driver) driver->body = &b;
        ConfigureMode(b, v, w);
        AddToWorld(b);
    }

    /// After a step: dynamic bodies move their transforms and tell their Rigidbodies their velocity.
    void SyncOut() {
        for (auto& bp : bodies) {
            if (!bp || bp->mode != Mode::Dynamic) continue;
            PhysicsBody& b = *bp;
            Collider* c = b.collider;
            Transform* t = c->transform();
            const btTransform& tr = b.body->getWorldTransform();
            const Quaternion rot = glm::normalize(FromBt(tr.getRotation()));
            const Vector3 pos = FromBt(tr.getOrigin()) - CenterOffset(c, t, rot);
            t->SetRotation(rot);
            t->SetPosition(pos);
            b.syncedPosition = t->position();
            b.syncedRotation = t->rotation();
            if (Rigidbody* rb = b.rigidbody.Get()) {
                // What a copy of the Rigidbody starts with.
                rb->storedVelocity = FromBt(b.body->getLinearVelocity());
                rb->storedAngularVelocity = FromBt(b.body->getAngularVelocity());
            }
        }
    }

    static Vector3 VelocityOf(const PhysicsBody& b) {
        return b.mode == Mode::Dynamic ? b.preStepVelocity : FromBt(b.body->getLinearVelocity());
    }

    /// Pairs touching now; the ones not touching before become begins.
    void FindBegins() {
        nowTouching.clear();
        begins.clear();
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const int points = m->getNumContacts();
            if (points == 0) continue;
            Collider* a = ColliderOf(m->getBody0());
            Collider* b = ColliderOf(m->getBody1());
            if (!a || !b || !a->body || !b->body) continue;
            const uint64_t ka = Key(*a->body), kb = Key(*b->body);
            const PairKey key = ka < kb ? PairKey{ka, kb} : PairKey{kb, ka};
            const bool wasTouching = std::binary_search(touching.begin(), touching.end(), key);
            const bool trigger = a->isTrigger || b->isTrigger;
            int deepest = -1;
            for (int p = 0; p < points; ++p) {
                const btManifoldPoint& cp = m->getContactPoint(p);
                const float dist = cp.getDistance();
                const bool counts = dist <= kTouchDistance || (!trigger && cp.getAppliedImpulse() > 0);
                if (counts && (deepest < 0 || dist < m->getContactPoint(deepest).getDistance())) deepest = p;
            }
            if (!wasTouching && deepest < 0) continue;  // near, not touching
            nowTouching.push_back(key);
            if (wasTouching || (a->isTrigger && b->isTrigger)) continue;
            const bool seen = std::any_of(begins.begin(), begins.end(), [&](const Begin& e) {
                return (e.a == a && e.b == b) || (e.a == b && e.b == a);
            });
            if (seen) continue;
            const btManifoldPoint& cp = m->getContactPoint(deepest);
            begins.push_back({a, b, FromBt((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f),
                              FromBt(cp.m_normalWorldOnB), trigger});
        }
        std::sort(nowTouching.begin(), nowTouching.end());
        nowTouching.erase(std::unique(nowTouching.begin(), nowTouching.end()), nowTouching.end());
        touching.swap(nowTouching);
    }

    /// Calls `hook` on the components of `self`'s object while both colliders stay in the world.
    template <class Fn>
    static void Deliver(Collider* self, Collider* other, unsigned hookBit, const char* hookName, Fn&& fn) {
        GameObject* go = self->gameObject;
        std::vector<Component*> comps;
        for (auto& c : go->GetAllComponents()) {
            const TypeInfo* t = c->GetTypeInfo();
            if (!t || (t->hooks & hookBit)) comps.push_back(c.get());
        }
        for (Component* c : comps) {
            if (!self->body || !other->body) return;  // a callback took one of them out
            if (c->destroyed) continue;
            Scene::SafeCall(c, hookName, [&] { fn(c); });
        }
    }

    void CallBack() {
        if (begins.empty()) return;
        const std::vector<Begin> events = begins;  // callbacks may step nothing, but stay safe
        for (const Begin& e : events) {
            if (!e.a->body || !e.b->body) continue;
            if (e.trigger) {
                Deliver(e.a, e.b, kHookOnTriggerEnter, "OnTriggerEnter",
                        [&](Component* c) { c->OnTriggerEnter(e.b); });
                Deliver(e.b, e.a, kHookOnTriggerEnter, "OnTriggerEnter",
                        [&](Component* c) { c->OnTriggerEnter(e.a); });
                continue;
            }
            const Vector3 va = VelocityOf(*e.a->body), vb = VelocityOf(*e.b->body);
            Collision forA{e.b->gameObject, e.b, vb - va, e.point, e.normal};
            Collision forB{e.a->gameObject, e.a, va - vb, e.point, -e.normal};
            Deliver(e.a, e.b, kHookOnCollisionEnter, "OnCollisionEnter",
                    [&](Component* c) { c->OnCollisionEnter(forA); });
            Deliver(e.b, e.a, kHookOnCollisionEnter, "OnCollisionEnter",
                    [&](Component* c) { c->OnCollisionEnter(forB); });
        }
    }
};

PhysicsWorld::PhysicsWorld(Scene& owner) : scene(owner), impl(std::make_unique<Impl>()) {
    impl->world.setGravity(ToBt(scene.settings.gravity));
    impl->lastDt = scene.settings.fixedTimestep > 0 ? scene.settings.fixedTimestep : 0.02f;
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(float dt) {
    if (dt <= 0) return;
    impl->lastDt = dt;
    impl->world.setGravity(ToBt(scene.settings.gravity));
    impl->SyncIn(scene.settings.gravity, dt);
    impl->world.stepSimulation(dt, 0);  // exactly one internal step of dt, no interpolation
    ++impl->steps;
    impl->SyncOut();
    impl->FindBegins();
    impl->CallBack();
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                           RaycastHit& hit) {
    hit = RaycastHit{};
    const float len = glm::length(direction);
    if (!(len > 0) || !(maxDistance > 0)) return false;
    const float reach = std::min(maxDistance, kMaxRayLength);
    const Vector3 dir = direction / len;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
    MaskedClosestRay cb(from, to, static_cast<unsigned>(layerMask));
    impl->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    Collider* c = ColliderOf(cb.m_collisionObject);
    if (!c) return false;
    hit.collider = c;
    hit.rigidbody = c->attachedRigidbody();
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = glm::normalize(FromBt(cb.m_hitNormalWorld));
    hit.distance = cb.m_closestHitFraction * reach;
    return true;
}

void PhysicsWorld::AddCollider(Collider* collider) {
    if (collider->body) return;
    collider->world = this;
    impl->Add(collider);
}

void PhysicsWorld::RemoveCollider(Collider* collider) {
    GameObject* go = collider->gameObject;
    const bool wasPrimary = collider->body && collider->body->rigidbody;
    impl->Remove(collider);
    collider->world = nullptr;
    // Another collider on the object may now carry its Rigidbody.
    if (wasPrimary && go && go->activeInHierarchy()) RefreshObject(go);
}

void PhysicsWorld::ForgetCollider(Collider* collider) {
    impl->Remove(collider);
    collider->world = nullptr;
}

void PhysicsWorld::RefreshObject(GameObject* object) {
    for (Collider* c : object->GetComponents<Collider>()) {
        PhysicsBody* b = c->body;
        if (!b) continue;
        if (!c->isActiveAndEnabled()) {
            impl->Remove(c);
            continue;
        }
        Rigidbody* driver = nullptr;
        const Mode wanted = Impl::WantedMode(c, b->shapeDesc, driver, b);
        if (wanted != b->mode || driver != b->rigidbody.Get()) impl->ChangeMode(*b, wanted, driver);
    }
}

int PhysicsWorld::bodyCount() const {
    return static_cast<int>(impl->bodyIds.size());
}

long long PhysicsWorld::stepCount() const {
    return impl->steps;
}

}  // namespace engine
