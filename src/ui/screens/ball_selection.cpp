// BallSelection: see the header. The operations run in the order the player
// meets them: start-up, opening, the frame step, a tap, the set and random
// controls, OK and the close.
#include "src/ui/screens/ball_selection.h"

#include <cmath>
#include <string>

#include "engine/core/content_error.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/math/smooth_damp.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "src/game/camera_rig.h"
#include "src/game/court.h"
#include "src/game/debug_log.h"
#include "src/game/game_constants.h"
#include "src/game/game_context.h"
#include "src/game/scene_lookup.h"
#include "src/ui/components/extension_methods.h"
#include "src/ui/screens/ball_selection_rules.h"

namespace game {

namespace {

using Rules = BallSelectionRules;

constexpr const char* kRing = "BallSelectionParent/ballSelection";
constexpr const char* kScreen = "Canvas/AllParent/BallSelect/";
/// Smoothing time of the ring's turn (s).
constexpr float kRingSmoothTime = 0.3f;
/// The marker hides while the ring turns faster than this (degrees/s) and
/// shows again below the lower value, so it does not flicker at the edge.
constexpr float kMarkerHideSpeed = 3.1f, kMarkerShowSpeed = 3.0f;
/// The chosen ball's spin: degrees per second per unit of its random rate.
constexpr float kSpinDegrees = 50.0f;
/// Length of the tap's ray from the carousel camera.
constexpr float kTapRayLength = 100.0f;

}  // namespace

void BallSelection::Wire(GameContext& context, CameraRig& cameraRig, Court& theCourt) {
    ctx = &context;
    camera = &cameraRig;
    court = &theCourt;
}

void BallSelection::BallSelectionInit() {
    // The carousel is content: without it the ball button does nothing, the game plays on.
    off = !RunStartStep("BallSelection", [&] { FindObjectsAndWire(); });
    if (off) return;
    HideBallSelection();
    ballSelectedObj->SetActive(false);
    ballSelectionParentObj->SetActive(false);
    court->SetBallForPlayer();
}

void BallSelection::FindObjectsAndWire() {
    const std::string screen = kScreen;
    ballSelectionParentObj = ObjectAt("BallSelectionParent");
    ballSelectionObj = ObjectAt(kRing);
    ballSelectedObj = ObjectAt(screen + "BallsParent/Selected");
    ballSelBallRotateSpeed = RandomSpinSpeed();
    for (int i = 0; i < GameConstants::TOTAL_SEL_BALLS_IN_SCENE; ++i) {
        const std::string ball = std::string(kRing) + "/ball" + std::to_string(i);
        ballSelBallsTransArray[i] = ObjectAt(ball)->transform();
        ballSelBallsTransArray[i]->SetLocalEulerAngles({static_cast<float>(engine::Random::Range(0, 360)),
                                                        static_cast<float>(engine::Random::Range(0, 360)),
                                                        static_cast<float>(engine::Random::Range(0, 360))});
        ballSelInnerBallsRend[i] = ComponentAt<engine::MeshRenderer>(ball + "/mesh");
    }
    randomBallToggleComponent = ComponentAt<engine::Toggle>(screen + "RandomToggle");
    ballSelectLeftArrow = ObjectAt(screen + "ArrowsParent/LeftArrow");
    ballSelectRightArrow = ObjectAt(screen + "ArrowsParent/RightArrow");
    ballSelectOkBtnText = ComponentAt<engine::Text>(screen + "OkBtn/Text");
    ballSelectSetTitleText = ComponentAt<engine::Text>(screen + "SetTitle");
    ballsLockedObj = ObjectAt("BallSelectionParent/ballsLocked");
    ballsSelHelpHandObj = ObjectAt(screen + "HelpHand");
    ballSelRawImgRectTrans = RectAt(screen + "BallsParent/BallsRawImage");
    ballSelRawImage = ComponentAt<engine::RawImage>(screen + "BallsParent/BallsRawImage");
    // The carousel camera, as the camera rig found it.
    engine::Require(camera->CarouselCamera(), "Camera on BallSelectionParent/cameraBallSelect");
    if (static_cast<int>(court->Designs().size()) < Rules::kDesigns) {
        throw engine::ContentError("MainScript.ballsTextures holds " + std::to_string(court->Designs().size()) +
                                   " of the " + std::to_string(Rules::kDesigns) + " ball designs");
    }

    // The controls, wired once everything they drive was found.
    ComponentAt<engine::Button>("Canvas/AllParent/InGame/SelectBallBtn")->onClick.AddListener(ctx->host.get(), [this] {
        OnClickSelectBall();
    });
    ExtensionMethods::AddEventTrigger(ballSelRawImgRectTrans->gameObject, engine::EventTriggerType::PointerClick,
                                      [this](const engine::PointerEventData& e) { BallSelBallsClick(e.position); });
    ComponentAt<engine::Button>(screen + "OkBtn")->onClick.AddListener(ctx->host.get(), [this] { OnClickBallSelectOk(); });
    randomBallToggleComponent->onValueChanged.AddListener(ctx->host.get(), [this](bool value) { OnRandomBallToggle(value); });
    ComponentAt<engine::Button>(screen + "ArrowsParent/LeftArrow")->onClick.AddListener(ctx->host.get(), [this] {
        OnClickBallSelectArrow(-1);
    });
    ComponentAt<engine::Button>(screen + "ArrowsParent/RightArrow")->onClick.AddListener(ctx->host.get(), [this] {
        OnClickBallSelectArrow(1);
    });
}

engine::Vector3 BallSelection::RandomSpinSpeed() {
    const float x = engine::Random::Range(0.5f, 1.5f);
    const float y = engine::Random::Range(0.5f, 1.5f);
    const float z = engine::Random::Range(0.5f, 1.5f);
    return {x, y, z};
}

void BallSelection::OnClickSelectBall() {
    if (off) {
        DebugLog("the ball selection is not available (its scene objects are missing)", "error");
        return;
    }
    ctx->SwitchScreen(SCREENS::BallSelect);
    ctx->DoThisAfterAnim("ShowBallSelection");
    // From now on only the carousel step runs, and pausing is refused.
    ctx->bBallSelectionActive = true;
    pressBeganHere = false;
}

void BallSelection::ShowBallSelection() {
    int& chosen = ctx->saveData.curSelectedBall;
    if (chosen < 0 || chosen >= Rules::kDesigns) {
        DebugLog("saved ball design " + std::to_string(chosen) + " does not exist; design 0 shown", "error");
        chosen = 0;
    }
    ballSelRotationTarget = Rules::RotationTargetFor(chosen);
    ballSelectionParentObj->SetActive(true);
    SwitchBallSelectSet(chosen);
    const float spinIn = Rules::SpinInAngle(ballSelRotationTarget, Rules::HalfTurn(engine::Random::Range(1, 3)));
    ExtensionMethods::SetLocalEulerAnglesY(ballSelectionObj->transform(), spinIn);
    randomBallToggleComponent->SetIsOn(ctx->saveData.randomBallEnabled == 1);
    ctx->Invoke("OnBallSelectionActive", 0.5f);
}

void BallSelection::OnBallSelectionActive() {
    court->ShowArena(false);
    // The screen's backdrop now covers the game view all over: the game camera
    // stops drawing what nobody sees, so the carousel costs no more than play.
    camera->SetGameCameraDrawing(false);
}

void BallSelection::SwitchBallSelectSet(int val) {
    ctx->saveData.curSelectedBall = val;
    ballSelectLeftArrow->SetActive(true);
    ballSelectRightArrow->SetActive(true);
    if (val <= 7) ballSelectLeftArrow->SetActive(false);
    if (val >= 8) ballSelectRightArrow->SetActive(false);
    const int first = Rules::SetOf(val) * Rules::kPerSet;
    for (int i = 0; i < Rules::kPerSet; ++i) {
        ballSelInnerBallsRend[i]->material()->SetMainTexture(court->Designs()[static_cast<size_t>(first + i)]);
    }
    ballsLockedObj->SetActive(false);
    ballSelectSetTitleText->SetText(Rules::SetTitle(val));
    ballSelectOkBtnText->SetText("OK");
}

void BallSelection::OnClickBallSelectArrow(int val) {
    SwitchBallSelectSet(ctx->saveData.curSelectedBall + Rules::kPerSet * val);
}

void BallSelection::OnRandomBallToggle(bool val) {
    ctx->saveData.randomBallEnabled = val ? 1 : 0;
}

void BallSelection::RandomOff() {
    randomBallToggleComponent->SetIsOn(false);
    ctx->saveData.randomBallEnabled = 0;
}

void BallSelection::BallSelectionUpdate() {
    // Swipe: one step per 40 reference pixels since the press began or last stepped.
    if (engine::Input::touchBegan()) {
        ballSelSwiped = false;
        prevX = engine::Input::touchPosition().x;
        pressBeganHere = true;
    }
    // A press that began before the selection opened (the ball button's own)
    // has no starting point here and turns nothing.
    if (engine::Input::touchHeld() && pressBeganHere) {
        curX = engine::Input::touchPosition().x;
        const int direction = Rules::SwipeDirection((curX - prevX) / ctx->screenMul);
        if (direction != 0) {
            ballSelectedObj->SetActive(false);
            // A finger moving right brings the next ball round from the left.
            ballSelRotationTarget -= Rules::kStepDegrees * static_cast<float>(direction);
            ctx->saveData.curSelectedBall = Rules::SwipeStep(ctx->saveData.curSelectedBall, direction);
            prevX = curX;
            ballSelBallRotateSpeed = RandomSpinSpeed();
            RandomOff();
            if (showBallSelectHelp) {
                ballsSelHelpHandObj->SetActive(false);
                showBallSelectHelp = false;
            }
            ballSelSwiped = true;
        }
    }

    // Ring: eased onto its target; the target is never wrapped, the easing takes the shorter way.
    engine::Transform* ring = ballSelectionObj->transform();
    const float angle = engine::SmoothDampAngle(ring->localEulerAngles().y, ballSelRotationTarget, ballSelRotationVel,
                                                kRingSmoothTime, engine::kUnlimitedSpeed, engine::Time::deltaTime);
    ExtensionMethods::SetLocalEulerAnglesY(ring, angle);

    // Marker, with hysteresis on the ring's angular speed.
    const float speed = std::fabs(ballSelRotationVel);
    if (ballSelectedObj->activeSelf() && speed > kMarkerHideSpeed) {
        ballSelectedObj->SetActive(false);
    } else if (!ballSelectedObj->activeSelf() && speed < kMarkerShowSpeed) {
        ballSelectedObj->SetActive(true);
    }

    // The chosen ball turns about its own axes.
    engine::Transform* chosen = ballSelBallsTransArray[static_cast<size_t>(Rules::PositionOf(ctx->saveData.curSelectedBall))];
    chosen->Rotate(ballSelBallRotateSpeed * (engine::Time::unscaledDeltaTime * kSpinDegrees));
}

void BallSelection::BallSelBallsClick(const engine::Vector2& screenPoint) {
    if (ballSelSwiped) return;  // this press turned the carousel
    // The picture is seen through its canvas's camera: the UI camera for a
    // canvas in front of one, none for an overlay canvas.
    const engine::Canvas* canvas = ballSelRawImage->canvas();
    const engine::Camera* uiCamera = canvas ? canvas->LayoutCamera() : nullptr;
    engine::Vector2 local{0};
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(ballSelRawImgRectTrans, screenPoint, uiCamera,
                                                                          local)) {
        return;
    }
    const engine::Vector2 viewport = Rules::ViewportPoint(local, ballSelRawImgRectTrans->rect().size());
    engine::RaycastHit hit;
    const engine::Ray ray = camera->CarouselCamera()->ViewportPointToRay({viewport.x, viewport.y, 0});
    if (!engine::Physics::Raycast(ray, hit, kTapRayLength, ~0)) return;
    const int position = Rules::PositionFromName(hit.gameObject()->name);
    if (position < 0) {
        DebugLog("tap on the carousel hit \"" + hit.gameObject()->name + "\", which is no carousel ball; ignored",
                             "error");
        return;
    }
    ctx->saveData.curSelectedBall = Rules::TapChoice(position, ctx->saveData.curSelectedBall);
    ballSelRotationTarget = Rules::RotationTargetFor(ctx->saveData.curSelectedBall);
    RandomOff();
    if (showBallSelectHelp) {
        ballsSelHelpHandObj->SetActive(false);
        showBallSelectHelp = false;
        engine::PlayerPrefs::SetInt("ballChangedTimes", engine::PlayerPrefs::GetInt("ballChangedTimes", 0) + 1);
    }
}

void BallSelection::OnClickBallSelectOk() {
    ctx->SwitchScreen(SCREENS::InGame);
    ctx->DoThisAfterAnim("HideBallSelection");
    // The ring spins half a turn away while the screen hides.
    ballSelRotationTarget += Rules::HalfTurn(engine::Random::Range(1, 3));
    ctx->CancelInvoke("OnBallSelectionActive");
    camera->SetGameCameraDrawing(true);
    court->ShowArena(true);
    court->SetGameLights(true);
    ctx->Save();
    court->SetBallForPlayer();
}

void BallSelection::HideBallSelection() {
    ctx->bBallSelectionActive = false;
    ballSelectionParentObj->SetActive(false);
}

}  // namespace game
