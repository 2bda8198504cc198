// RaycastHit: accessors through the collider.
#include "engine/physics/raycast_hit.h"

#include "engine/physics/collider.h"

namespace engine {

GameObject* RaycastHit::gameObject() const {
    return collider ? collider->gameObject : nullptr;
}

Transform* RaycastHit::transform() const {
    return collider ? collider->transform() : nullptr;
}

}  // namespace engine
