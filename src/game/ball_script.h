// BallScript: one of the five play balls. Draws the ball's ground shadow
// (faded and widened with height), spins the visible mesh as the ball moves,
// and asks the controller for bounce and ring sounds on contact.
// Depends on: engine/core, engine/physics, engine/render, game/PlayHost.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/math/math_types.h"

namespace engine {
class Renderer;
class Rigidbody;
}  // namespace engine

namespace game {

class PlayHost;

/// On each ball object "0".."4" under "BallsParent".
class BallScript : public engine::Behaviour {
    ENGINE_COMPONENT(BallScript, engine::Behaviour)
public:
    BallScript() = default;

    /// Layers the shadow ray hits (set in the scene).
    int layerMaskGround = 0;
    /// The ball's own rigid body.
    engine::Rigidbody* thisRigidbody = nullptr;
    /// The visible mesh, child "ballMesh".
    engine::Transform* innerMeshTransform = nullptr;
    /// "shadow" + the ball's name, beside the ball.
    engine::Transform* thisBallShadowTrans = nullptr;
    /// The renderer of the shadow's mesh "ballShadowMesh".
    engine::Renderer* thisBallShadowRend = nullptr;
    /// The shadow's own colour as found at start; faded copies are set on its own material.
    engine::Color thisBallShadowColor{0, 0, 0, 1};
    /// The controller on "MainScriptObj".
    PlayHost* mainScriptComp = nullptr;

    /// Finds the body, mesh, shadow and controller; turns the mesh to a random orientation.
    void Start() override;
    /// Places, fades and widens the shadow under the ball.
    void Update() override;
    /// Rolls the visible mesh with the ball's velocity.
    void FixedUpdate() override;
    /// Floor bounces and ring contacts ask for a sound.
    void OnCollisionEnter(const engine::Collision& collision) override;

    /// Shadow fade and widening k (0..0.8) for a ground hit `distance` units below the ball.
    static float ShadowSpread(float distance);

    /// Publishes every field under its own name.
    static void Reflect();
};

}  // namespace game
