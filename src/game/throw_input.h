// ThrowInput: the swipe throw. A touch grabs a waiting ball (one lying in
// front of the player, z below -15), the drag carries it in a plane 20 units
// in front of the camera within fixed limits, and the release gives it a
// velocity from the last frame's movement. A valid throw counts for the
// game, and outside practice the ball is a miss until it scores; every tenth
// valid throw asks the camera rig to flip the basket's sway.
// Depends on: engine/input, engine/physics, engine/render (Camera),
// game/PlayRules, game/GameContext, game/Court, game/CameraRig, game/Scoring.
#pragma once

#include "engine/math/math_types.h"
#include "src/game/game_context.h"

namespace game {

class CameraRig;
class Court;
class Scoring;

class ThrowInput {
public:
    ThrowInput();

    /// ballToThrow when no ball is held (scripts read the number).
    static constexpr int NO_BALL = 99;

    void Wire(GameContext& context, Court& court, CameraRig& camera, Scoring& scoring);
    /// The touch handling, one step per frame while a game is on screen.
    void ThrowTouchStep();
    void ThrowTheBall();
    /// A held ball falls again (the game ended under the finger).
    void ReleaseHeldBall();

    /// Calls `visit(name, field)` for every field this subsystem publishes on
    /// the controller, under the names scenes and scripts use.
    template <class Visit>
    static void EachField(Visit&& visit) {
        visit("ballToThrow", &ThrowInput::ballToThrow);
        visit("prevBallPos", &ThrowInput::prevBallPos);
        visit("endBallPos", &ThrowInput::endBallPos);
        visit("pauseBtnSize", &ThrowInput::pauseBtnSize);
        visit("layerMaskBalls", &ThrowInput::layerMaskBalls);
    }

private:
    /// The ball held (0..4), or NO_BALL.
    int ballToThrow = NO_BALL;
    engine::Vector3 prevBallPos{0}, endBallPos{0};
    /// Touches in the square of this side at the lower left are the pause button's, not a throw (pixels).
    float pauseBtnSize = 0;
    /// Set in the scene: the physics layer mask of the five balls.
    int layerMaskBalls = 0;

    Peer<GameContext> ctx;
    Peer<Court> court;
    Peer<CameraRig> camera;
    Peer<Scoring> scoring;
};

}  // namespace game
