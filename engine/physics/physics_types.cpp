// Registration of the physics components and their scene-file fields.
#include "engine/physics/physics_types.h"

#include "engine/core/type_builder.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/torus_collider.h"

namespace engine {

// Binds each component's scene-file names to its members, plain data through member pointers and
// velocities through accessor pairs. The strings are the names scenes are matched by, so renaming
// one breaks the link to saved data.
void RegisterPhysicsTypes() {
    // Plain fields suffice for settings that the world compares or reads again before each step;
    // velocities use setters because a simulated body's live value sits in Bullet.
    RegisterType<Rigidbody>()
        .Field("mass", &Rigidbody::mass)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("freezeRotation", &Rigidbody::freezeRotation)
        .Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode)
        .Property("velocity", &Rigidbody::velocity, &Rigidbody::SetVelocity)
        .Property("angularVelocity", &Rigidbody::angularVelocity, &Rigidbody::SetAngularVelocity);
    // In a contact friction averages and the larger bounciness wins: 0.2 against 0.8 gives 0.5 and
    // 0.8.
    RegisterType<Collider>()
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("bounciness", &Collider::bounciness)
        .Field("friction", &Collider::friction);
    RegisterType<SphereCollider>().Field("radius", &SphereCollider::radius);
    RegisterType<BoxCollider>().Field("size", &BoxCollider::size);
    // The shape builder subtracts both caps from the height: height 2 with radius 0.5 leaves a
    // cylinder of 1. Direction 0 is x, 2 is z, anything else y.
    RegisterType<CapsuleCollider>()
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
    // Every three indices form one triangle; one with an index out of range is logged and skipped.
    RegisterType<MeshCollider>()
        .Field("vertices", &MeshCollider::vertices)
        .Field("triangles", &MeshCollider::triangles);
    // Fewer than 3 segments are built as 3.
    RegisterType<TorusCollider>()
        .Field("majorRadius", &TorusCollider::majorRadius)
        .Field("minorRadius", &TorusCollider::minorRadius)
        .Field("segments", &TorusCollider::segments);
}

}  // namespace engine
