// CameraRig: the camera rig and the swaying basket. The camera hangs on one
// of two mounts ("cameraParentMainMenu", "cameraParentInGame"); re-parenting
// keeps its world placement and its local offset then glides to zero. The
// menu mount drifts on a slow figure-of-eight; on screens taller than 16:9
// the in-game field of view widens so the horizontal view stays the same.
// The basket mount sways sideways while bMoveBasket is set and glides back
// to the middle otherwise; two decorative rings turn slowly.
// Depends on: engine/core (Transform, Time, Log), engine/math (smooth-damp),
// engine/render (Camera).
#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/smooth_damp.h"
#include "src/game/camera_rig.h"

#include "engine/core/game_object.h"
#include "engine/render/blur_effect.h"
#include "engine/render/camera.h"
#include "engine/ui/toggle.h"
#include "src/game/scene_lookup.h"

namespace game {

namespace {

/// Half the sway's width, world units: the basket moves between x = -2.6 and 2.6.
constexpr float kBasketSwayHalfWidth = 2.6f;
/// tan(FIXED_HORIZONTAL_FOV / 2): the horizontal half-view kept on long screens.
constexpr float kHalfHorizontalTan = 0.2330017f;
constexpr float kRadToDeg = 57.29578f;
/// Decorative rings turn this many degrees per second about their own z axis.
constexpr float kRingDegreesPerSecond = -5.0f;
/// The menu drift starts this long after the scene loaded (seconds).
constexpr double kMenuDriftDelay = 1.5;

float DampAngle(float current, float target, float& velocity, float smoothTime) {
    return engine::SmoothDampAngle(current, target, velocity, smoothTime, engine::kUnlimitedSpeed,
                                   engine::Time::deltaTime);
}

}  // namespace

void CameraRig::Init() {
    off = !RunStartStep("CameraRig", [&] {
        cameraObjCamera = ComponentAt<engine::Camera>("Camera");
        cameraObjTransform = cameraObjCamera->transform();
        cameraFXCamera = ComponentAt<engine::Camera>("Camera/CameraFX");
        cameraUICamera = ComponentAt<engine::Camera>("UICamera");
        cameraBallSelectCamera = ComponentAt<engine::Camera>("BallSelectionParent/cameraBallSelect");
        camParentObjMainMenuTransform = ObjectAt("cameraParentMainMenu")->transform();
        camParentObjInGameTransform = ObjectAt("cameraParentInGame")->transform();
        rotateRingTrans1 = ObjectAt("LevelParent/rotateRing1")->transform();
        rotateRingTrans2 = ObjectAt("LevelParent/rotateRing2")->transform();
        basketParentTrans = ObjectAt("BasketRingJoint")->transform();
    });
}

void CameraRig::InitToggle() {
    if (!RunStartStep("CameraRig", [&] {
            igMoveBasketToggle = ComponentAt<engine::Toggle>("Canvas/AllParent/InGame/MoveBasketToggle");
        })) {
        off = true;
    }
}

void CameraRig::MountCamera() {
    if (off) return;
    CAM_MENU_PARENT_DEFAULT_POS = camParentObjMainMenuTransform->position();
    CAM_MENU_PARENT_DEFAULT_ROT = camParentObjMainMenuTransform->eulerAngles();
    cameraObjTransform->SetPosition({0, 3, -9});
    cameraObjTransform->SetRotation(engine::IdentityRotation());
    cameraObjTransform->SetParent(camParentObjMainMenuTransform, true);
}

void CameraRig::LongScreenTest() {
    const float screenWidth = GameContext::screenWidth, screenHeight = GameContext::screenHeight;
    if (screenWidth <= 0) {
        DebugLog("screen width " + std::to_string(screenWidth) + " pixels: long-screen test skipped",
                 "error");
        return;
    }
    // 16:9 portrait gives 177 and is not long; 18:9 gives 200 and is.
    if (std::floor(screenHeight / screenWidth * 100.0f) > 177.0f) {
        ctx->bIsLongDevice = true;
        DebugLog("Long device...", "normal");
    }
}

void CameraRig::CalculateFovForLongDevices() {
    if (off) return;
    const float a = cameraObjCamera->aspect();
    if (!(a > 0)) {
        DebugLog("camera aspect " + std::to_string(a) + ": in-game field of view stays 45", "error");
        return;
    }
    calculatedFovForLongDevices = 2.0f * std::atan(kHalfHorizontalTan / a) * kRadToDeg;
}

void CameraRig::CameraFovBasketAndRingsStep() {
    if (off) return;
    const float dt = engine::Time::deltaTime;
    // Both cameras share one smoothing velocity, so the effects camera follows
    // on a slightly different curve.
    cameraObjCamera->fieldOfView = engine::SmoothDamp(cameraObjCamera->fieldOfView, targetCameraFOV,
                                                      camFovAnimVel, 0.7f, engine::kUnlimitedSpeed, dt);
    cameraFXCamera->fieldOfView = engine::SmoothDamp(cameraFXCamera->fieldOfView, targetCameraFOV,
                                                     camFovAnimVel, 0.7f, engine::kUnlimitedSpeed, dt);

    engine::Vector3 basket = basketParentTrans->position();
    if (bMoveBasket) {
        basket.x = std::sin(moveBasketSpeed) * kBasketSwayHalfWidth;
        moveBasketSpeed += dt;
    } else {
        basket.x = engine::SmoothDamp(basket.x, 0.0f, moveBasketVel, 0.3f, engine::kUnlimitedSpeed,
                                      engine::Time::unscaledDeltaTime);
    }
    basketParentTrans->SetPosition(basket);

    rotateRingTrans1->Rotate(engine::Vector3(0, 0, kRingDegreesPerSecond * dt));
    rotateRingTrans2->Rotate(engine::Vector3(0, 0, kRingDegreesPerSecond * dt));
}

void CameraRig::StartStopMoveBasket(bool val) {
    bMoveBasket = val;
    // The sway's phase starts near the basket's present place.
    if (basketParentTrans) moveBasketSpeed = basketParentTrans->position().x / kBasketSwayHalfWidth;
}

void CameraRig::OnBallLanded() {
    if (!basketMoveScheduled) return;
    StartStopMoveBasket(!bMoveBasket);
    basketMoveScheduled = false;
}

void CameraRig::MountInGame() {
    if (off) return;
    cameraObjTransform->SetParent(camParentObjInGameTransform, true);
    targetCameraFOV = calculatedFovForLongDevices;
}

void CameraRig::MountMainMenu() {
    if (off) return;
    cameraObjTransform->SetParent(camParentObjMainMenuTransform, true);
    targetCameraFOV = GameConstants::FIXED_VERTICAL_FOV;
}

void CameraRig::ResetForNewGame() {
    basketMoveScheduled = false;
    StartStopMoveBasket(false);
}

void CameraRig::ShowMoveBasketToggle(bool practice) {
    if (!igMoveBasketToggle) return;
    igMoveBasketToggle->gameObject->SetActive(practice);
    if (practice) igMoveBasketToggle->SetIsOn(bMoveBasket);
}

void CameraRig::BlurGameView(bool val) {
    engine::Require(cameraObjTransform, "Camera (game camera transform)");
    engine::BlurEffect* blur =
        engine::Require(cameraObjTransform->gameObject->GetComponent<engine::BlurEffect>(),
                        "BlurEffect on " + cameraObjTransform->GetPath());
    blur->SetEnabled(val);
}

void CameraRig::SetGameCameraDrawing(bool on) {
    if (cameraObjCamera) cameraObjCamera->SetEnabled(on);
}

float CameraRig::BasketX() const {
    return basketParentTrans ? basketParentTrans->position().x : 0.0f;
}

void CameraRig::OnMoveBasketToggle(bool val) {
    StartStopMoveBasket(val);
}

void CameraRig::CameraGlideStep() {
    if (off) return;
    const engine::Transform* parent = cameraObjTransform->parent();
    const float dt = engine::Time::deltaTime;
    if (parent == camParentObjMainMenuTransform) {
        cameraObjTransform->localPosition =
            engine::SmoothDamp(cameraObjTransform->localPosition, engine::Vector3(0), camLocalPosVel, 1.7f,
                               engine::kUnlimitedSpeed, dt);
        SetCameraLocalRotSmooth(0.8f);
        if (engine::Time::timeSinceLevelLoad > kMenuDriftDelay) {
            const float t = cameraAnimSpeed;
            const float h = 1.1f * std::sin(t);
            const float l = h * 1.1f * std::cos(t);
            camParentObjMainMenuTransform->SetPosition(CAM_MENU_PARENT_DEFAULT_POS +
                                                       engine::Vector3(0.8f * h, 0, 1.2f * l));
            camParentObjMainMenuTransform->SetEulerAngles(CAM_MENU_PARENT_DEFAULT_ROT +
                                                          engine::Vector3(0.2f * h, 0.8f * l, l));
            cameraAnimSpeed += dt * 0.4f;
        }
    } else if (parent == camParentObjInGameTransform) {
        cameraObjTransform->localPosition =
            engine::SmoothDamp(cameraObjTransform->localPosition, engine::Vector3(0), camLocalPosVel, 0.3f,
                               engine::kUnlimitedSpeed, dt);
        SetCameraLocalRotSmooth(0.4f);
    }
}

void CameraRig::SetCameraLocalRotSmooth(float timeVal) {
    engine::Vector3 e = cameraObjTransform->localEulerAngles();
    // Each angle turns the short way to (almost) zero; 359.9 goes up to 360.
    if (e.x > 0.0001f) e.x = DampAngle(e.x, 0.00001f, camLocalRotVel.x, timeVal);
    if (e.y > 0.0001f) e.y = DampAngle(e.y, 0.00001f, camLocalRotVel.y, timeVal);
    if (e.z > 0.0001f) e.z = DampAngle(e.z, 0.00001f, camLocalRotVel.z, timeVal);
    cameraObjTransform->SetLocalEulerAngles(e);
}

}  // namespace game
