// MainScript: the swipe throw. A touch grabs a waiting ball (one lying in
// front of the player, z below -15), the drag carries it in a plane 20 units
// in front of the camera within fixed limits, and the release gives it a
// velocity from the last frame's movement.
// Depends on: engine/input, engine/physics, engine/render (Camera), game/PlayRules.
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "src/game/main_script.h"
#include "src/game/play_rules.h"

namespace game {

namespace {

/// Depth in front of the camera of the plane a held ball moves in.
constexpr float kDragDepth = 20.0f;
/// Height added to the point under the finger, so the ball rides above it.
const engine::Vector3 kDragLift{0, 1.7f, 0};
/// Balls waiting for the player lie nearer than this.
constexpr float kWaitingBallMaxZ = -15.0f;

engine::Vector3 PointUnderFinger(const engine::Camera* camera, engine::Vector2 touch) {
    return camera->ScreenToWorldPoint({touch.x, touch.y, kDragDepth}) + kDragLift;
}

}  // namespace

void MainScript::ThrowTouchStep() {
    if (ballToThrow != 99 && (ballToThrow < 0 || ballToThrow >= TOTAL_INGAME_BALLS)) {
        DebugLog("held ball slot " + std::to_string(ballToThrow) + " is no ball; released", "error");
        ballToThrow = 99;
    }
    const engine::Vector2 touch = engine::Input::touchPosition();
    if (engine::Input::touchBegan()) {
        if (!(touch.x <= pauseBtnSize && touch.y <= pauseBtnSize)) {
            engine::RaycastHit hit;
            const engine::Ray ray = cameraObjCamera->ScreenPointToRay({touch.x, touch.y, 0});
            if (!engine::Physics::Raycast(ray, hit, 100.0f, layerMaskBalls)) {
                ballToThrow = 99;
            } else if (hit.transform()->position().z < kWaitingBallMaxZ) {
                const int ball = PlayRules::BallIndexFromName(hit.gameObject()->name);
                if (ball < 0) {
                    DebugLog("touch hit \"" + hit.gameObject()->name +
                                 "\" on the balls' layer, which is not a ball index",
                             "error");
                } else {
                    ballToThrow = ball;
                    ballsRigidbodyArray[static_cast<size_t>(ball)]->useGravity = false;
                }
            }
        }
    }
    if (engine::Input::touchHeld() && ballToThrow != 99) {
        engine::Rigidbody* body = ballsRigidbodyArray[static_cast<size_t>(ballToThrow)];
        prevBallPos = ballsTransformArray[static_cast<size_t>(ballToThrow)]->position();
        engine::Vector3 p = PointUnderFinger(cameraObjCamera, touch);
        p.x = std::clamp(p.x, BALL_GRABBED_LIMIT_LEFT, BALL_GRABBED_LIMIT_RIGHT);
        p.y = std::clamp(p.y, BALL_GRABBED_LIMIT_BOTTOM, BALL_GRABBED_LIMIT_TOP);
        body->SetPosition(p);
        body->SetVelocity(engine::Vector3(0));
    }
    if (engine::Input::touchEnded() && ballToThrow != 99) {
        endBallPos = PointUnderFinger(cameraObjCamera, touch);
        ballsRigidbodyArray[static_cast<size_t>(ballToThrow)]->useGravity = true;
        ThrowTheBall();
        ballToThrow = 99;
    }
}

void MainScript::ThrowTheBall() {
    if (ballToThrow == 99) return;
    if (ballToThrow < 0 || ballToThrow >= TOTAL_INGAME_BALLS) {
        DebugLog("throw of ball slot " + std::to_string(ballToThrow) + " ignored", "error");
        return;
    }
    const auto slot = static_cast<size_t>(ballToThrow);
    if (gameMode != GAME_MODE::PRACTICE) saveData.totalThrows += 1;
    const engine::Vector3 ballPos = ballsTransformArray[slot]->position();
    const float basketX = basketParentTrans ? basketParentTrans->position().x : 0.0f;
    const PlayRules::Throw t = PlayRules::ComputeThrow(prevBallPos, endBallPos, ballPos, basketX, bMoveBasket,
                                                       engine::Time::deltaTime);
    ballsRigidbodyArray[slot]->SetVelocity(t.velocity);
    if (!t.valid) return;
    throwCount += 1;
    if (gameMode == GAME_MODE::PRACTICE) return;
    ballMissedCheckArray[slot] = 1;
    if (throwCount % 10 == 0) basketMoveScheduled = true;
}

}  // namespace game
