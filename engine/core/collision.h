// Collision: what a contact callback receives.
// Depends on: math.
#pragma once

#include "engine/math/math_types.h"

namespace engine {

class GameObject;
class Collider;

/// A contact pair that began touching in the last physics step, seen from one side.
struct Collision {
    GameObject* gameObject = nullptr;  ///< the other object
    Collider* collider = nullptr;      ///< the other collider
    Vector3 relativeVelocity{0};       ///< other's velocity minus ours at the moment contact began
    Vector3 point{0};                  ///< a contact point in world space
    Vector3 normal{0, 1, 0};           ///< contact normal pointing from the other object to us
};

}  // namespace engine
