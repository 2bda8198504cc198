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

// Drives the controller's camera code one hand-made frame at a time and compares the positions,
// angles and fields of view it leaves with values worked out here. The fixture builds bare
// cameras, mounts, a basket joint and two rings, and wires them into main->camera by field name,
// so a test begins at 45 degrees with the basket at x 0. Tests then place an object, run Step for
// a number of frames and read the result back. The camera's parent picks the glide's branch: the
// in-game mount draws it to local zero, the menu mount drifts itself, and any other parent leaves
// it alone.
class CameraRig : public PlayTest {
protected:
    Transform *menuMount = nullptr, *gameMount = nullptr;

    void SetUp() override {
        PlayTest::SetUp();
        gametest::Published<Camera*>(main->camera, "cameraObjCamera") = GameObject::Create("Camera", nullptr, scene)->AddComponent<Camera>();
        gametest::Published<Transform*>(main->camera, "cameraObjTransform") = gametest::Published<Camera*>(main->camera, "cameraObjCamera")->transform();
        // A child of the main camera, so it shares that camera's movement and only its field of
        // view has to be eased separately.
        gametest::Published<Camera*>(main->camera, "cameraFXCamera") = GameObject::Create("CameraFX", gametest::Published<Transform*>(main->camera, "cameraObjTransform"), scene)->AddComponent<Camera>();
        gametest::Published<Camera*>(main->camera, "cameraObjCamera")->fieldOfView = gametest::Published<Camera*>(main->camera, "cameraFXCamera")->fieldOfView = 45;
        menuMount = gametest::Published<Transform*>(main->camera, "camParentObjMainMenuTransform") = GameObject::Create("cameraParentMainMenu", nullptr, scene)->transform();
        gameMount = gametest::Published<Transform*>(main->camera, "camParentObjInGameTransform") = GameObject::Create("cameraParentInGame", nullptr, scene)->transform();
        gametest::Published<Transform*>(main->camera, "basketParentTrans") = GameObject::Create("BasketRingJoint", nullptr, scene)->transform();
        gametest::Published<Transform*>(main->camera, "basketParentTrans")->localPosition = {0, 7, 6.7f};
        gametest::Published<Transform*>(main->camera, "rotateRingTrans1") = GameObject::Create("rotateRing1", nullptr, scene)->transform();
        gametest::Published<Transform*>(main->camera, "rotateRingTrans2") = GameObject::Create("rotateRing2", nullptr, scene)->transform();
    }
    /// One frame step of the rig (parts A and B) with frame time `dt`.
    void Step(float dt = 1.0f / 60) {
        // The rig is called directly, without a scene frame, so the clocks must be set here before
        // both calls. Scaled and unscaled time get the same value; a test that needs them to
        // differ has to set them itself.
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
    // The last two cases pin the threshold just above 16:9 (1.7778): 1921/1080 = 1.7787 is still
    // normal, while 1923/1080 = 1.7806 is long.
    for (const Case& c : {Case{1080, 1920, false}, Case{720, 1280, false}, Case{1080, 2160, true},
                          Case{1080, 2340, true}, Case{1440, 2560, false}, Case{1080, 1921, false}, Case{1080, 1923, true}}) {
        // Cleared for each case, or the true left by a long screen could carry over into the next
        // one.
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
    // The width seen at 16:9 and 45 degrees is kept: tan(fov/2) = tan(22.5) * (9/16) / aspect. For
    // 9/18 that is 0.4142 * 0.5625 / 0.5 = 0.466, whose arc tangent is 24.985 degrees, so the full
    // angle is 49.97.
    for (const Case& c : {Case{9.0f / 16, 45.0f}, Case{9.0f / 18, 49.97f}, Case{9.0f / 19.5f, 53.57f}}) {
        gametest::Published<Camera*>(main->camera, "cameraObjCamera")->SetAspect(c.aspect);
        main->camera.CalculateFovForLongDevices();
        EXPECT_NEAR(gametest::Published<float>(main->camera, "calculatedFovForLongDevices"), c.fov, 0.01f) << c.aspect;
    }
}

TEST_F(CameraRig, BothCamerasEaseTowardsTheTargetFieldOfView) {
    gametest::Published<float>(main->camera, "targetCameraFOV") = 49.97f;
    Step();
    const float first = gametest::Published<Camera*>(main->camera, "cameraObjCamera")->fieldOfView, fx = gametest::Published<Camera*>(main->camera, "cameraFXCamera")->fieldOfView;
    // Strictly between start and target: one frame must move the view, but not jump all the way.
    EXPECT_GT(first, 45.0f);
    EXPECT_LT(first, 49.97f);
    EXPECT_NE(first, fx);  // the effects camera follows with the velocity the first step left
    for (int i = 0; i < 600; ++i) Step();
    EXPECT_NEAR(gametest::Published<Camera*>(main->camera, "cameraObjCamera")->fieldOfView, 49.97f, 0.01f);
    EXPECT_NEAR(gametest::Published<Camera*>(main->camera, "cameraFXCamera")->fieldOfView, 49.97f, 0.01f);
}

TEST_F(CameraRig, SwayStartsNearTheBasketAndSwingsBetweenItsLimits) {
    gametest::Published<Transform*>(main->camera, "basketParentTrans")->SetPosition({1.3f, 7, 6.7f});
    main->camera.StartStopMoveBasket(true);
    EXPECT_TRUE(gametest::Published<bool>(main->camera, "bMoveBasket"));
    // Despite its name the field holds the sway's phase. It starts as x over the swing's limit,
    // 1.3 / 2.6 = 0.5, not as the arc sine (0.524), so the first step puts the basket at 2.6 *
    // sin(0.5) = 1.247, a small hop from 1.3.
    EXPECT_FLOAT_EQ(gametest::Published<float>(main->camera, "moveBasketSpeed"), 0.5f);
    Step();
    EXPECT_NEAR(gametest::Published<Transform*>(main->camera, "basketParentTrans")->position().x, std::sin(0.5f) * 2.6f, 1e-5f);
    float lo = 0, hi = 0;
    // Seven seconds have to take the phase past both peaks, or lo and hi would stop short of the
    // limits.
    for (int i = 0; i < 60 * 7; ++i) {
        Step();
        lo = std::min(lo, gametest::Published<Transform*>(main->camera, "basketParentTrans")->position().x);
        hi = std::max(hi, gametest::Published<Transform*>(main->camera, "basketParentTrans")->position().x);
    }
    EXPECT_NEAR(lo, -2.6f, 0.01f);
    EXPECT_NEAR(hi, 2.6f, 0.01f);
    // Only x moves.
    EXPECT_FLOAT_EQ(gametest::Published<Transform*>(main->camera, "basketParentTrans")->position().y, 7);
    EXPECT_FLOAT_EQ(gametest::Published<Transform*>(main->camera, "basketParentTrans")->position().z, 6.7f);
}

TEST_F(CameraRig, StoppedBasketGlidesBackToTheMiddleOnTheUnscaledClock) {
    gametest::Published<Transform*>(main->camera, "basketParentTrans")->SetPosition({2.0f, 7, 6.7f});
    main->camera.StartStopMoveBasket(false);
    Time::timeScale = 0;  // a paused clock does not hold the basket off-centre
    // Step would give both clocks the same frame time, so the loop sets them apart: a glide that
    // read deltaTime would stay at x 2.0. The 120 frames allow two unscaled seconds to come within
    // a thousandth of the middle.
    for (int i = 0; i < 120; ++i) {
        Time::unscaledDeltaTime = 1.0f / 60;
        Time::deltaTime = 0;
        main->camera.CameraFovBasketAndRingsStep();
    }
    EXPECT_NEAR(gametest::Published<Transform*>(main->camera, "basketParentTrans")->position().x, 0.0f, 1e-3f);
}

TEST_F(CameraRig, ToggleSwitchesTheSway) {
    main->camera.OnMoveBasketToggle(true);
    EXPECT_TRUE(gametest::Published<bool>(main->camera, "bMoveBasket"));
    main->camera.OnMoveBasketToggle(false);
    EXPECT_FALSE(gametest::Published<bool>(main->camera, "bMoveBasket"));
}

TEST_F(CameraRig, RingsTurnFiveDegreesASecondAboutTheirOwnZ) {
    gametest::Published<Transform*>(main->camera, "rotateRingTrans1")->SetLocalEulerAngles({90, 0, 0});
    for (int i = 0; i < 60; ++i) Step();
    const Vector3 e2 = gametest::Published<Transform*>(main->camera, "rotateRingTrans2")->localEulerAngles();
    // Sixty steps of 1/60 s at 5 degrees a second turn the ring 5 degrees in the negative
    // direction, which reads as 360 - 5 = 355.
    EXPECT_NEAR(e2.z, 355.0f, 0.01f);
    // About its own axis: a ring stood up on x keeps its stand.
    const Vector3 own = gametest::Published<Transform*>(main->camera, "rotateRingTrans1")->localRotation * Vector3(0, 0, 1);
    // Standing at 90 degrees about x, the ring's own z points to -y. A turn about the parent's z
    // would tilt it to y = -cos(5) = -0.9962, well outside the tolerance.
    EXPECT_NEAR(own.y, -1.0f, 1e-4f);
}

TEST_F(CameraRig, CameraGlidesIntoTheInGameMount) {
    gameMount->SetPosition({0, 3.8f, -35});
    gametest::Published<Transform*>(main->camera, "cameraObjTransform")->SetPosition({0, 3, -9});
    gametest::Published<Transform*>(main->camera, "cameraObjTransform")->SetEulerAngles({10, 350, 0});
    // Keeps the world pose, so the camera starts at local (0, -0.8, 26) and has a real distance to
    // glide; without it, the old local values would be reread relative to the mount.
    gametest::Published<Transform*>(main->camera, "cameraObjTransform")->SetParent(gameMount, true);
    for (int i = 0; i < 180; ++i) Step();
    EXPECT_NEAR(glm::length(gametest::Published<Transform*>(main->camera, "cameraObjTransform")->localPosition), 0.0f, 1e-3f);
    // An angle that settles a hair below zero reads as almost 360, so the checks compare through
    // DeltaAngle.
    const Vector3 e = gametest::Published<Transform*>(main->camera, "cameraObjTransform")->localEulerAngles();
    // 350 turns the short way up to 360, which reads as 0.
    EXPECT_NEAR(engine::DeltaAngle(e.x, 0), 0.0f, 0.01f);
    EXPECT_NEAR(engine::DeltaAngle(e.y, 0), 0.0f, 0.01f);
    EXPECT_NEAR(gametest::Published<Transform*>(main->camera, "cameraObjTransform")->position().z, -35.0f, 1e-3f);
}

TEST_F(CameraRig, LocalAnglesAtZeroAreLeftAlone) {
    gametest::Published<Transform*>(main->camera, "cameraObjTransform")->SetParent(gameMount, false);
    gametest::Published<Transform*>(main->camera, "cameraObjTransform")->SetLocalEulerAngles({0, 0, 0});
    main->camera.SetCameraLocalRotSmooth(0.4f);
    // Compared exactly: with the angles already at their target, the call must leave no velocity
    // behind for a later glide to start with.
    EXPECT_EQ(gametest::Published<Vector3>(main->camera, "camLocalRotVel"), Vector3(0));
}

TEST_F(CameraRig, MenuMountDriftsOnlyAfterTheFirstSecondAndAHalf) {
    menuMount->SetPosition({5.5f, 9, -21});
    // The drift is an offset from these stored defaults, so they must match the mount's pose
    // before the first step.
    gametest::Published<Vector3>(main->camera, "CAM_MENU_PARENT_DEFAULT_POS") = menuMount->position();
    gametest::Published<Vector3>(main->camera, "CAM_MENU_PARENT_DEFAULT_ROT") = menuMount->eulerAngles();
    gametest::Published<Transform*>(main->camera, "cameraObjTransform")->SetParent(menuMount, false);
    for (int i = 0; i < 89; ++i) Step();  // 1.48 s: no drift yet
    EXPECT_FLOAT_EQ(gametest::Published<float>(main->camera, "cameraAnimSpeed"), 0.0f);
    EXPECT_EQ(menuMount->position(), gametest::Published<Vector3>(main->camera, "CAM_MENU_PARENT_DEFAULT_POS"));
    // The first of these is the 90th step, where the clock reaches 1.5 s, and it must already
    // count: the phase expected below includes all 200.
    for (int i = 0; i < 200; ++i) Step();
    const float t = gametest::Published<float>(main->camera, "cameraAnimSpeed") - (1.0f / 60) * 0.4f;  // the phase the last step drew with
    // The path is a flat figure of eight, x following sin(t) and z following sin(t) * cos(t). Here
    // t = 1.3333 - 0.0067 = 1.3267, so h is about 1.067 and l about 0.284, giving offsets of
    // roughly 0.854 in x and 0.341 in z.
    const float h = 1.1f * std::sin(t), l = h * 1.1f * std::cos(t);
    const Vector3 p = menuMount->position() - gametest::Published<Vector3>(main->camera, "CAM_MENU_PARENT_DEFAULT_POS");
    EXPECT_NEAR(p.x, 0.8f * h, 1e-4f);
    EXPECT_NEAR(p.y, 0.0f, 1e-4f);
    EXPECT_NEAR(p.z, 1.2f * l, 1e-4f);
    EXPECT_NEAR(gametest::Published<float>(main->camera, "cameraAnimSpeed"), 200 * (1.0f / 60) * 0.4f, 1e-4f);
}

TEST_F(CameraRig, CameraOnAnotherParentStaysPut) {
    Transform* other = GameObject::Create("Elsewhere", nullptr, scene)->transform();
    gametest::Published<Transform*>(main->camera, "cameraObjTransform")->SetParent(other, false);
    gametest::Published<Transform*>(main->camera, "cameraObjTransform")->localPosition = {1, 2, 3};
    Step();
    // One step is enough, because a glide towards local zero would change these values in its
    // first frame.
    EXPECT_EQ(gametest::Published<Transform*>(main->camera, "cameraObjTransform")->localPosition, Vector3(1, 2, 3));
}

}  // namespace
}  // namespace playtest
