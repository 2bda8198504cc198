// ThrowInput: grab, drag and release.
// Depends on: engine/input, engine/physics, engine/render (Camera), game/PlayRules.
#include "src/game/throw_input.h"

#include <algorithm>

#include "engine/core/checked_number.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "src/game/camera_rig.h"
#include "src/game/court.h"
#include "src/game/game_constants.h"
#include "src/game/play_rules.h"
#include "src/game/scoring.h"

namespace game {

namespace {

/// Depth in front of the camera of the plane a held ball moves in.
constexpr float kDragDepth = 20.0f;
/// Height added to the point under the finger, so the ball rides above it.
const engine::Vector3 kDragLift{0, 1.7f, 0};
/// Balls waiting for the player lie nearer than this.
constexpr float kWaitingBallMaxZ = -15.0f;

// The lift is added after the conversion, so it is in world units: a point at height 3 becomes
// 4.7. Dragging and releasing both use this function, so the lift cancels out when their positions
// are compared.
engine::Vector3 PointUnderFinger(const engine::Camera* camera, engine::Vector2 touch) {
    return camera->ScreenToWorldPoint({touch.x, touch.y, kDragDepth}) + kDragLift;
}

}  // namespace

ThrowInput::ThrowInput() {
    const engine::Display* display = engine::Display::Current();
    // The square scales with the screen: a width of 1280 gives 200 pixels, and the fallback of 540
    // gives about 84.
    pauseBtnSize = (display ? static_cast<float>(display->Width()) : 540.0f) / 6.4f;
}

void ThrowInput::Wire(GameContext& context, Court& c, CameraRig& cam, Scoring& s) {
    ctx = &context;
    court = &c;
    camera = &cam;
    scoring = &s;
}

// Drops the ball without a throw: no velocity is set and nothing is counted. Gravity has to come
// back here because grabbing switched it off.
void ThrowInput::ReleaseHeldBall() {
    if (ballToThrow == NO_BALL) return;
    if (ballToThrow >= 0 && ballToThrow < GameConstants::TOTAL_INGAME_BALLS) {
        if (engine::Rigidbody* body = court->Bodies()[static_cast<size_t>(ballToThrow)])
            body->useGravity = true;
    }
    ballToThrow = NO_BALL;
}

// The three phases are separate tests in the order begin, hold, end, so a ball grabbed in this
// step can be moved in the same step, and the release works on the slot that the earlier phases
// left.
void ThrowInput::ThrowTouchStep() {
    engine::Camera* const cameraObjCamera = camera->GameCamera();
    const auto& ballsRigidbodyArray = court->Bodies();
    const auto& ballsTransformArray = court->Balls();
    if (!cameraObjCamera) return;
    // The slot is a published field that scripts can reach, so it is checked before the code below
    // uses it as an array index.
    if (ballToThrow != NO_BALL && (ballToThrow < 0 || ballToThrow >= GameConstants::TOTAL_INGAME_BALLS)) {
        DebugLog("held ball slot " + std::to_string(ballToThrow) + " is no ball; released", "error");
        ballToThrow = NO_BALL;
    }
    const engine::Vector2 touch = engine::Input::touchPosition();
    if (engine::Input::touchBegan()) {
        // Both coordinates must lie within the square for the pause button to claim the touch; one
        // at x 50, y 300 can still grab a ball when the side is 84.
        if (!(touch.x <= pauseBtnSize && touch.y <= pauseBtnSize)) {
            engine::RaycastHit hit;
            const engine::Ray ray = cameraObjCamera->ScreenPointToRay({touch.x, touch.y, 0});
            // The ray tests only the balls' layer, up to 100 units away. Touching empty space
            // clears the held slot, so the later phases do nothing.
            if (!engine::Physics::Raycast(ray, hit, 100.0f, layerMaskBalls)) {
                ballToThrow = NO_BALL;
            } else if (hit.transform()->position().z < kWaitingBallMaxZ) {
                const int ball = PlayRules::BallIndexFromName(hit.gameObject()->name);
                if (ball < 0) {
                    DebugLog("touch hit \"" + hit.gameObject()->name +
                                 "\" on the balls' layer, which is not a ball index",
                             "error");
                } else {
                    ballToThrow = ball;
                    // Gravity stays off while the finger carries the ball; the release below or
                    // ReleaseHeldBall turns it back on.
                    ballsRigidbodyArray[static_cast<size_t>(ball)]->useGravity = false;
                }
            }
        }
    }
    if (engine::Input::touchHeld() && ballToThrow != NO_BALL) {
        engine::Rigidbody* body = ballsRigidbodyArray[static_cast<size_t>(ballToThrow)];
        // Must be read before the ball is moved below: it keeps the position from before this
        // step, which ThrowTheBall hands to ComputeThrow as the start of the last movement.
        prevBallPos = ballsTransformArray[static_cast<size_t>(ballToThrow)]->position();
        engine::Vector3 p = PointUnderFinger(cameraObjCamera, touch);
        // Only x and y are limited, so the ball stops at the edge while the finger moves on; z
        // stays as the drag plane gives it.
        p.x =
            std::clamp(p.x, GameConstants::BALL_GRABBED_LIMIT_LEFT, GameConstants::BALL_GRABBED_LIMIT_RIGHT);
        p.y =
            std::clamp(p.y, GameConstants::BALL_GRABBED_LIMIT_BOTTOM, GameConstants::BALL_GRABBED_LIMIT_TOP);
        body->SetPosition(p);
        // Cleared on every held step, so no earlier motion carries the ball away from the finger.
        body->SetVelocity(engine::Vector3(0));
    }
    if (engine::Input::touchEnded() && ballToThrow != NO_BALL) {
        // The release point is taken straight from the finger, without the limits that apply to
        // the held ball.
        endBallPos = PointUnderFinger(cameraObjCamera, touch);
        ballsRigidbodyArray[static_cast<size_t>(ballToThrow)]->useGravity = true;
        ThrowTheBall();
        // Reset only after ThrowTheBall, which reads the slot to know which ball to launch.
        ballToThrow = NO_BALL;
    }
}

void ThrowInput::ThrowTheBall() {
    if (ballToThrow == NO_BALL) return;
    if (ballToThrow < 0 || ballToThrow >= GameConstants::TOTAL_INGAME_BALLS) {
        DebugLog("throw of ball slot " + std::to_string(ballToThrow) + " ignored", "error");
        return;
    }
    const auto slot = static_cast<size_t>(ballToThrow);
    const GAME_MODE gameMode = ctx->gameMode;
    // Counts every release outside practice, before the throw is judged, so totalThrows also
    // includes the invalid ones that throwCount leaves out.
    if (gameMode != GAME_MODE::PRACTICE) ctx->saveData.totalThrows = engine::SaturatingAdd(ctx->saveData.totalThrows, 1);
    const engine::Vector3 ballPos = court->Balls()[slot]->position();
    const PlayRules::Throw t = PlayRules::ComputeThrow(prevBallPos, endBallPos, ballPos, camera->BasketX(),
                                                       camera->BasketMoves(), engine::Time::deltaTime);
    // Applied even when the throw is invalid: the ball still moves, but it is not counted and
    // cannot become a miss.
    court->Bodies()[slot]->SetVelocity(t.velocity);
    if (!t.valid) return;
    // Practice throws raise this count too; only the miss mark and the basket flip are kept from
    // them.
    const int validThrows = ++ctx->throwCount;
    if (gameMode == GAME_MODE::PRACTICE) return;
    // Opens the throw in Scoring; a basket or the ball's landing closes it again.
    scoring->MarkThrown(ballToThrow);
    // True at 10, 20, 30 valid throws; the count is at least 1 here, so zero cannot trigger a
    // flip.
    if (validThrows % 10 == 0) camera->ScheduleBasketFlip();
}

}  // namespace game
