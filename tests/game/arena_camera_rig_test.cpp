// The camera rig and the swaying basket: the long-screen test and its field
// of view, the sway's phase and its glide back to the middle, the turning
// rings, the camera's glide into a mount and the menu drift.
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/ui/toggle.h"
#include "tests/game/play_fixture.h"

namespace playtest {
namespace {

// Builds just the parts of the rig that the camera code touches, on top of the play fixture. The
// effects camera hangs under the main one and so follows its moves, both start at a field of view
// of 45, and tests drive time by hand through Step.
class CameraRig : public PlayTest {
protected:
    Transform *menuMount = nullptr, *gameMount = nullptr;

    void SetUp() override {
        PlayTest::SetUp();
        main->camera.cameraObjCamera = GameObject::Create("Camera", nullptr, scene)->AddComponent<Camera>();
        main->camera.cameraObjTransform = main->camera.cameraObjCamera->transform();
        main->camera.cameraFXCamera = GameObject::Create("CameraFX", main->camera.cameraObjTransform, scene)->AddComponent<Camera>();
        main->camera.cameraObjCamera->fieldOfView = main->camera.cameraFXCamera->fieldOfView = 45;
        menuMount = main->camera.camParentObjMainMenuTransform = GameObject::Create("cameraParentMainMenu", nullptr, scene)->transform();
        gameMount = main->camera.camParentObjInGameTransform = GameObject::Create("cameraParentInGame", nullptr, scene)->transform();
        main->camera.basketParentTrans = GameObject::Create("BasketRingJoint", nullptr, scene)->transform();
        main->camera.basketParentTrans->localPosition = {0, 7, 6.7f};
        main->camera.rotateRingTrans1 = GameObject::Create("rotateRing1", nullptr, scene)->transform();
        main->camera.rotateRingTrans2 = GameObject::Create("rotateRing2", nullptr, scene)->transform();
    }
    /// One frame step of the rig (parts A and B) with frame time `dt`.
    void Step(float dt = 1.0f / 60) {
        // Sets both clocks alike and moves the level time on before the rig runs, so the first
        // step already sees a time of dt. Tests that need the clocks to differ set them themselves
        // and call the rig directly.
        Time::deltaTime = Time::unscaledDeltaTime = dt;
        Time::timeSinceLevelLoad += dt;
        main->camera.CameraFovBasketAndRingsStep();
        main->camera.CameraGlideStep();
    }
};

TEST_F(CameraRig, LongScreensAreTallerThanSixteenByNine) {
    struct Case {
        float w, h;
        bool isLong;
    };
    // The last two cases pin the tolerance around 16:9 (1.7778): 1921/1080 is 1.7787 and still
    // counts as normal, 1923/1080 is 1.7806 and counts as long.
    for (const Case& c : {Case{1080, 1920, false}, Case{720, 1280, false}, Case{1080, 2160, true},
                          Case{1080, 2340, true}, Case{1440, 2560, false}, Case{1080, 1921, false}, Case{1080, 1923, true}}) {
        // Cleared for each case, so a long screen earlier in the list cannot make a later one
        // pass.
        main->ctx.bIsLongDevice = false;
        game::GameContext::screenWidth = c.w;
        game::GameContext::screenHeight = c.h;
        LogCapture log;
        main->camera.LongScreenTest();
        EXPECT_EQ(main->ctx.bIsLongDevice, c.isLong) << c.w << "x" << c.h;
        EXPECT_EQ(log.Contains("YW Debug: Long device..."), c.isLong) << c.w << "x" << c.h;
    }
}

TEST_F(CameraRig, LongScreensKeepTheHorizontalView) {
    struct Case {
        float aspect, fov;
    };
    // The expected angles keep the width seen at 16:9 with 45 degrees: tan(fov/2) = tan(22.5°) ·
    // (9/16) / aspect. For 9:18 that is 0.4142 · 1.125 = 0.466, whose arctangent is 24.985°,
    // doubled 49.97.
    for (const Case& c : {Case{9.0f / 16, 45.0f}, Case{9.0f / 18, 49.97f}, Case{9.0f / 19.5f, 53.57f}}) {
        main->camera.cameraObjCamera->SetAspect(c.aspect);
        main->camera.CalculateFovForLongDevices();
        EXPECT_NEAR(main->camera.calculatedFovForLongDevices, c.fov, 0.01f) << c.aspect;
    }
}

TEST_F(CameraRig, BothCamerasEaseTowardsTheTargetFieldOfView) {
    main->camera.targetCameraFOV = 49.97f;
    Step();
    const float first = main->camera.cameraObjCamera->fieldOfView, fx = main->camera.cameraFXCamera->fieldOfView;
    EXPECT_GT(first, 45.0f);
    EXPECT_LT(first, 49.97f);
    EXPECT_NE(first, fx);  // the effects camera follows with the velocity the first step left
    // Ten seconds of frames, enough for the easing to settle, so the different paths of the two
    // cameras must still end at the same angle.
    for (int i = 0; i < 600; ++i) Step();
    EXPECT_NEAR(main->camera.cameraObjCamera->fieldOfView, 49.97f, 0.01f);
    EXPECT_NEAR(main->camera.cameraFXCamera->fieldOfView, 49.97f, 0.01f);
}

TEST_F(CameraRig, SwayStartsNearTheBasketAndSwingsBetweenItsLimits) {
    main->camera.basketParentTrans->SetPosition({1.3f, 7, 6.7f});
    main->camera.StartStopMoveBasket(true);
    EXPECT_TRUE(main->camera.bMoveBasket);
    // The expected phase equals 1.3 / 2.6, the basket's x over the swing's width. The first step
    // draws with that phase before moving it on: sin(0.5) · 2.6 is about 1.247, close to the 1.3
    // it stood at, so the basket barely jumps.
    EXPECT_FLOAT_EQ(main->camera.moveBasketSpeed, 0.5f);
    Step();
    EXPECT_NEAR(main->camera.basketParentTrans->position().x, std::sin(0.5f) * 2.6f, 1e-5f);
    // Both extremes start at 0, so seven seconds of swaying must really reach each side; a sway
    // stuck on one side would leave the other at 0.
    float lo = 0, hi = 0;
    for (int i = 0; i < 60 * 7; ++i) {
        Step();
        lo = std::min(lo, main->camera.basketParentTrans->position().x);
        hi = std::max(hi, main->camera.basketParentTrans->position().x);
    }
    EXPECT_NEAR(lo, -2.6f, 0.01f);
    EXPECT_NEAR(hi, 2.6f, 0.01f);
    // Only x moves.
    EXPECT_FLOAT_EQ(main->camera.basketParentTrans->position().y, 7);
    EXPECT_FLOAT_EQ(main->camera.basketParentTrans->position().z, 6.7f);
}

TEST_F(CameraRig, StoppedBasketGlidesBackToTheMiddleOnTheUnscaledClock) {
    main->camera.basketParentTrans->SetPosition({2.0f, 7, 6.7f});
    main->camera.StartStopMoveBasket(false);
    Time::timeScale = 0;  // a paused clock does not hold the basket off-centre
    // Step is not used because it gives both clocks the same dt. Here only the unscaled one moves,
    // so a glide that read deltaTime would leave the basket at 2.
    for (int i = 0; i < 120; ++i) {
        Time::unscaledDeltaTime = 1.0f / 60;
        Time::deltaTime = 0;
        main->camera.CameraFovBasketAndRingsStep();
    }
    EXPECT_NEAR(main->camera.basketParentTrans->position().x, 0.0f, 1e-3f);
}

TEST_F(CameraRig, ToggleSwitchesTheSway) {
    main->camera.OnMoveBasketToggle(true);
    EXPECT_TRUE(main->camera.bMoveBasket);
    main->camera.OnMoveBasketToggle(false);
    EXPECT_FALSE(main->camera.bMoveBasket);
}

TEST_F(CameraRig, RingsTurnFiveDegreesASecondAboutTheirOwnZ) {
    main->camera.rotateRingTrans1->SetLocalEulerAngles({90, 0, 0});
    for (int i = 0; i < 60; ++i) Step();
    // Sixty steps make one second, and 355 is -5 degrees wrapped into 0 to 360: the rings turn in
    // the negative direction.
    const Vector3 e2 = main->camera.rotateRingTrans2->localEulerAngles();
    EXPECT_NEAR(e2.z, 355.0f, 0.01f);
    // About its own axis: a ring stood up on x keeps its stand.
    const Vector3 own = main->camera.rotateRingTrans1->localRotation * Vector3(0, 0, 1);
    // Pitched by 90, the ring's z axis points along -y, and a turn about itself leaves it there.
    // Five degrees about the parent's z would tilt it to y = -0.996, outside the tolerance.
    EXPECT_NEAR(own.y, -1.0f, 1e-4f);
}

TEST_F(CameraRig, CameraGlidesIntoTheInGameMount) {
    gameMount->SetPosition({0, 3.8f, -35});
    main->camera.cameraObjTransform->SetPosition({0, 3, -9});
    main->camera.cameraObjTransform->SetEulerAngles({10, 350, 0});
    // Keeping the world placement turns the distance to the mount into the local position, here
    // (0, -0.8, 26). The glide only has to bring that local offset and the local angles to zero to
    // land on the mount.
    main->camera.cameraObjTransform->SetParent(gameMount, true);
    for (int i = 0; i < 180; ++i) Step();
    EXPECT_NEAR(glm::length(main->camera.cameraObjTransform->localPosition), 0.0f, 1e-3f);
    const Vector3 e = main->camera.cameraObjTransform->localEulerAngles();
    // 350 turns the short way up to 360, which reads as 0.
    EXPECT_NEAR(engine::DeltaAngle(e.x, 0), 0.0f, 0.01f);
    // DeltaAngle measures across the wrap, so 359.995 and 0.005 both count as next to zero;
    // comparing the raw angle would fail for the first.
    EXPECT_NEAR(engine::DeltaAngle(e.y, 0), 0.0f, 0.01f);
    EXPECT_NEAR(main->camera.cameraObjTransform->position().z, -35.0f, 1e-3f);
}

TEST_F(CameraRig, LocalAnglesAtZeroAreLeftAlone) {
    main->camera.cameraObjTransform->SetParent(gameMount, false);
    main->camera.cameraObjTransform->SetLocalEulerAngles({0, 0, 0});
    main->camera.SetCameraLocalRotSmooth(0.4f);
    // The velocity must stay exactly zero: with no angle left to close, the smoothing should not
    // store a speed that would nudge the camera later.
    EXPECT_EQ(main->camera.camLocalRotVel, Vector3(0));
}

TEST_F(CameraRig, MenuMountDriftsOnlyAfterTheFirstSecondAndAHalf) {
    menuMount->SetPosition({5.5f, 9, -21});
    // The drift is measured from these stored defaults, so they must match the mount's placement
    // before the first step.
    main->camera.CAM_MENU_PARENT_DEFAULT_POS = menuMount->position();
    main->camera.CAM_MENU_PARENT_DEFAULT_ROT = menuMount->eulerAngles();
    main->camera.cameraObjTransform->SetParent(menuMount, false);
    for (int i = 0; i < 89; ++i) Step();  // 1.48 s: no drift yet
    EXPECT_FLOAT_EQ(main->camera.cameraAnimSpeed, 0.0f);
    EXPECT_EQ(menuMount->position(), main->camera.CAM_MENU_PARENT_DEFAULT_POS);
    for (int i = 0; i < 200; ++i) Step();
    // The phase moves on after the mount is placed, so one increment is taken off. After 200
    // drifting steps it stands at 1.3333 and the last placement used 1.3267, which gives offsets
    // of about 0.854 in x and 0.341 in z.
    const float t = main->camera.cameraAnimSpeed - (1.0f / 60) * 0.4f;  // the phase the last step drew with
    const float h = 1.1f * std::sin(t), l = h * 1.1f * std::cos(t);
    const Vector3 p = menuMount->position() - main->camera.CAM_MENU_PARENT_DEFAULT_POS;
    EXPECT_NEAR(p.x, 0.8f * h, 1e-4f);
    EXPECT_NEAR(p.y, 0.0f, 1e-4f);
    EXPECT_NEAR(p.z, 1.2f * l, 1e-4f);
    // All 200 steps must have added to the phase, so the drift begins with the very next step
    // after the 89 quiet ones, when the clock reaches about 1.5 s.
    EXPECT_NEAR(main->camera.cameraAnimSpeed, 200 * (1.0f / 60) * 0.4f, 1e-4f);
}

TEST_F(CameraRig, CameraOnAnotherParentStaysPut) {
    Transform* other = GameObject::Create("Elsewhere", nullptr, scene)->transform();
    main->camera.cameraObjTransform->SetParent(other, false);
    main->camera.cameraObjTransform->localPosition = {1, 2, 3};
    Step();
    // Compared exactly: under a parent that is neither mount, even one frame of gliding towards
    // zero would change the local position.
    EXPECT_EQ(main->camera.cameraObjTransform->localPosition, Vector3(1, 2, 3));
}

}  // namespace
}  // namespace playtest
