// BoxCollider: an oriented box of `size` (full edge lengths) around `center`.
// Depends on: collider.h.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

/// A box aligned with the object's axes; each edge follows its axis' scale.
class BoxCollider : public Collider {
    ENGINE_COMPONENT(BoxCollider, Collider)
public:
    BoxCollider() = default;

    /// Full edge lengths in the object's local units.
    Vector3 size{1};

    ColliderShape DescribeShape() const override;
};

}  // namespace engine
