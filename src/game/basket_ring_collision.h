// BasketRingCollision: on the ring's collider; records that a ball touched
// the ring, which tells a dunk from a perfect dunk.
// Depends on: engine/core, game/PlayHost.
#pragma once

#include "engine/core/behaviour.h"

namespace game {

class PlayHost;

/// On "BasketRingJoint/basketRing".
class BasketRingCollision : public engine::Behaviour {
    ENGINE_COMPONENT(BasketRingCollision, engine::Behaviour)
public:
    BasketRingCollision() = default;

    /// The controller on "MainScriptObj".
    PlayHost* mainScriptComp = nullptr;

    /// Finds the controller on "MainScriptObj".
    void Start() override;
    /// A ball (tag "ballTag", named by its index) touching the ring is recorded.
    void OnCollisionEnter(const engine::Collision& collision) override;

    /// Publishes the field under its own name.
    static void Reflect();
};

}  // namespace game
