// CameraRig: the camera and its two mounts, the field of view (wider in a
// game on screens taller than 16:9), the swaying basket and the two
// decorative rings, and the blur behind menus over a running game.
// Depends on: engine/core (Transform, Time), engine/math (SmoothDamp),
// engine/render (Camera, BlurEffect), engine/ui (Toggle), game/GameContext.
#pragma once

#include "engine/math/math_types.h"
#include "src/game/game_constants.h"
#include "src/game/game_context.h"

namespace engine {
class Camera;
class Toggle;
class Transform;
}  // namespace engine

namespace game {

class CameraRig {
public:
    /// The game's camera, the ball selection's carousel camera (found at start-up).
    engine::Camera* GameCamera() const { return cameraObjCamera; }
    engine::Camera* CarouselCamera() const { return cameraBallSelectCamera; }
    /// The basket sways (the player's setting).
    bool BasketMoves() const { return bMoveBasket; }

    void Wire(GameContext& context) { ctx = &context; }
    /// Start-up: the cameras, the mounts, the rings and the basket mount.
    void Init();
    /// Start-up: the in-game move-basket toggle (with the UI lookups).
    void InitToggle();
    /// Start-up: remembers the menu mount and hangs the camera on it at (0, 3, -9).
    void MountCamera();
    /// Start-up: sets bIsLongDevice from the screen's proportions.
    void LongScreenTest();
    /// Start-up on long screens: the field of view that keeps the horizontal view.
    void CalculateFovForLongDevices();
    /// Frame step part A: field of view, basket sway, decorative rings.
    void CameraFovBasketAndRingsStep();
    /// Frame step part B: camera glide into its mount and the menu drift.
    void CameraGlideStep();
    void StartStopMoveBasket(bool val);
    void SetCameraLocalRotSmooth(float timeVal);
    void OnMoveBasketToggle(bool val);
    /// Asks for the sway to flip when the next thrown ball lands.
    void ScheduleBasketFlip() { basketMoveScheduled = true; }
    /// A thrown ball reached the floor: a scheduled flip of the sway happens now.
    void OnBallLanded();
    /// The camera onto the in-game mount (wider view on long screens) or back to the menu's.
    void MountInGame();
    void MountMainMenu();
    /// A new game: the sway stops and no flip is pending.
    void ResetForNewGame();
    /// The move-basket toggle shows in practice only, set to the sway's state.
    void ShowMoveBasketToggle(bool practice);
    /// The blur behind menus over a running game.
    void BlurGameView(bool val);
    /// The game camera draws, or not while a screen covers its whole view.
    void SetGameCameraDrawing(bool on);
    /// Where the basket is across the court (0 when unknown).
    float BasketX() const;

    /// Calls `visit(name, field)` for every field this subsystem publishes on
    /// the controller, under the names scenes and scripts use.
    template <class Visit>
    static void EachField(Visit&& visit) {
        visit("cameraObjCamera", &CameraRig::cameraObjCamera);
        visit("cameraFXCamera", &CameraRig::cameraFXCamera);
        visit("cameraUICamera", &CameraRig::cameraUICamera);
        visit("cameraBallSelectCamera", &CameraRig::cameraBallSelectCamera);
        visit("cameraObjTransform", &CameraRig::cameraObjTransform);
        visit("camParentObjMainMenuTransform", &CameraRig::camParentObjMainMenuTransform);
        visit("camParentObjInGameTransform", &CameraRig::camParentObjInGameTransform);
        visit("camLocalPosVel", &CameraRig::camLocalPosVel);
        visit("camLocalRotVel", &CameraRig::camLocalRotVel);
        visit("cameraAnimSpeed", &CameraRig::cameraAnimSpeed);
        visit("CAM_MENU_PARENT_DEFAULT_POS", &CameraRig::CAM_MENU_PARENT_DEFAULT_POS);
        visit("CAM_MENU_PARENT_DEFAULT_ROT", &CameraRig::CAM_MENU_PARENT_DEFAULT_ROT);
        visit("calculatedFovForLongDevices", &CameraRig::calculatedFovForLongDevices);
        visit("targetCameraFOV", &CameraRig::targetCameraFOV);
        visit("camFovAnimVel", &CameraRig::camFovAnimVel);
        visit("basketParentTrans", &CameraRig::basketParentTrans);
        visit("bMoveBasket", &CameraRig::bMoveBasket);
        visit("moveBasketSpeed", &CameraRig::moveBasketSpeed);
        visit("moveBasketVel", &CameraRig::moveBasketVel);
        visit("basketMoveScheduled", &CameraRig::basketMoveScheduled);
        visit("rotateRingTrans1", &CameraRig::rotateRingTrans1);
        visit("rotateRingTrans2", &CameraRig::rotateRingTrans2);
        visit("igMoveBasketToggle", &CameraRig::igMoveBasketToggle);
    }

private:
    engine::Camera *cameraObjCamera = nullptr, *cameraFXCamera = nullptr, *cameraUICamera = nullptr,
                   *cameraBallSelectCamera = nullptr;
    engine::Transform *cameraObjTransform = nullptr, *camParentObjMainMenuTransform = nullptr,
                      *camParentObjInGameTransform = nullptr;
    engine::Vector3 camLocalPosVel{0}, camLocalRotVel{0};
    float cameraAnimSpeed = 0;
    engine::Vector3 CAM_MENU_PARENT_DEFAULT_POS{0}, CAM_MENU_PARENT_DEFAULT_ROT{0};
    float calculatedFovForLongDevices = 45, targetCameraFOV = 45, camFovAnimVel = 0;
    engine::Transform* basketParentTrans = nullptr;
    bool bMoveBasket = false;
    float moveBasketSpeed = 0, moveBasketVel = 0;
    /// Every tenth valid throw asks for the sway to flip once the ball lands.
    bool basketMoveScheduled = false;
    engine::Transform *rotateRingTrans1 = nullptr, *rotateRingTrans2 = nullptr;
    engine::Toggle* igMoveBasketToggle = nullptr;
    /// A camera, mount or arena object was missing at start-up: the rig stands still.
    bool off = false;

    Peer<GameContext> ctx;
};

}  // namespace game
