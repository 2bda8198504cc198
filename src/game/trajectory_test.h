// TrajectoryTest: aims a projectile of fixed launch speed at a target under a
// custom gravity, draws the predicted path as diagnostic lines every physics
// step, and fires when a touch ends. It sits on the launcher of the
// trajectory test scene ("targetObj", "projectile") and takes no part in a game.
// Depends on: engine/core, engine/physics (Rigidbody), engine/render (Debug,
// TrailRenderer), engine/input; game/DebugLog.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/math/math_types.h"

namespace engine {
class Rigidbody;
}  // namespace engine

namespace game {

class TrajectoryTest : public engine::Behaviour {
    ENGINE_COMPONENT(TrajectoryTest, engine::Behaviour)
public:
    TrajectoryTest() = default;
    TrajectoryTest(const TrajectoryTest&) = default;

    /// The launcher; the launch point is its world position.
    engine::Transform* thisTransform = nullptr;
    /// The target, "targetObj".
    engine::Transform* targetTrans = nullptr;
    /// The projectile, "projectile" (with a trail).
    engine::Rigidbody* projectileBody = nullptr;
    /// Launch speed, units per second.
    float speed = 50;
    /// Gravity applied to the projectile, units per second squared.
    engine::Vector3 gravityVal{0, -39.81f, 0};

    /// The high-arc solution for a target at `D` from the launch point: the
    /// launch velocity `v` and flight time `T`. False when the target is out of reach.
    static bool SolveHighArc(const engine::Vector3& D, const engine::Vector3& g, float speed, engine::Vector3& v,
                             float& T);

    /// Finds the launcher, the target and the projectile.
    void Start() override;
    /// A touch that ends clears the trail and fires.
    void Update() override;
    /// Resets a fallen projectile, applies the custom gravity, redraws the path.
    void FixedUpdate() override;
    /// Computes and draws the path; with `fire`, launches the projectile along it.
    void shoot(bool fire);
    /// The predicted position `t` seconds after a launch at `launchVelocity`.
    engine::Vector3 getPosition(const engine::Vector3& launchVelocity, float t) const;

    static void Reflect();
};

}  // namespace game
