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

class CameraRig : public PlayTest {
protected:
    Transform *menuMount = nullptr, *gameMount = nullptr;

    void SetUp() override {
        PlayTest::SetUp();
        main->cameraObjCamera = GameObject::Create("Camera", nullptr, scene)->AddComponent<Camera>();
        main->cameraObjTransform = main->cameraObjCamera->transform();
        main->cameraFXCamera = GameObject::Create("CameraFX", main->cameraObjTransform, scene)->AddComponent<Camera>();
        main->cameraObjCamera->fieldOfView = main->cameraFXCamera->fieldOfView = 45;
        menuMount = main->camParentObjMainMenuTransform = GameObject::Create("cameraParentMainMenu", nullptr, scene)->transform();
        gameMount = main->camParentObjInGameTransform = GameObject::Create("cameraParentInGame", nullptr, scene)->transform();
        main->basketParentTrans = GameObject::Create("BasketRingJoint", nullptr, scene)->transform();
        main->basketParentTrans->localPosition = {0, 7, 6.7f};
        main->rotateRingTrans1 = GameObject::Create("rotateRing1", nullptr, scene)->transform();
        main->rotateRingTrans2 = GameObject::Create("rotateRing2", nullptr, scene)->transform();
    }
    /// One frame step of the rig (parts A and B) with frame time `dt`.
    void Step(float dt = 1.0f / 60) {
        Time::deltaTime = Time::unscaledDeltaTime = dt;
        Time::timeSinceLevelLoad += dt;
        main->CameraFovBasketAndRingsStep();
        main->CameraGlideStep();
    }
};

TEST_F(CameraRig, LongScreensAreTallerThanSixteenByNine) {
    struct Case {
        float w, h;
        bool isLong;
    };
    for (const Case& c : {Case{1080, 1920, false}, Case{720, 1280, false}, Case{1080, 2160, true},
                          Case{1080, 2340, true}, Case{1440, 2560, false}, Case{1080, 1921, false}, Case{1080, 1923, true}}) {
        main->bIsLongDevice = false;
        MainScript::screenWidth = c.w;
        MainScript::screenHeight = c.h;
        LogCapture log;
        main->LongScreenTest();
        EXPECT_EQ(main->bIsLongDevice, c.isLong) << c.w << "x" << c.h;
        EXPECT_EQ(log.Contains("YW Debug: Long device..."), c.isLong) << c.w << "x" << c.h;
    }
}

TEST_F(CameraRig, LongScreensKeepTheHorizontalView) {
    struct Case {
        float aspect, fov;
    };
    for (const Case& c : {Case{9.0f / 16, 45.0f}, Case{9.0f / 18, 49.97f}, Case{9.0f / 19.5f, 53.57f}}) {
        main->cameraObjCamera->SetAspect(c.aspect);
        main->CalculateFovForLongDevices();
        EXPECT_NEAR(main->calculatedFovForLongDevices, c.fov, 0.01f) << c.aspect;
    }
}

TEST_F(CameraRig, BothCamerasEaseTowardsTheTargetFieldOfView) {
    main->targetCameraFOV = 49.97f;
    Step();
    const float first = main->cameraObjCamera->fieldOfView, fx = main->cameraFXCamera->fieldOfView;
    EXPECT_GT(first, 45.0f);
    EXPECT_LT(first, 49.97f);
    EXPECT_NE(first, fx);  // the effects camera follows with the velocity the first step left
    for (int i = 0; i < 600; ++i) Step();
    EXPECT_NEAR(main->cameraObjCamera->fieldOfView, 49.97f, 0.01f);
    EXPECT_NEAR(main->cameraFXCamera->fieldOfView, 49.97f, 0.01f);
}

TEST_F(CameraRig, SwayStartsNearTheBasketAndSwingsBetweenItsLimits) {
    main->basketParentTrans->SetPosition({1.3f, 7, 6.7f});
    main->StartStopMoveBasket(true);
    EXPECT_TRUE(main->bMoveBasket);
    EXPECT_FLOAT_EQ(main->moveBasketSpeed, 0.5f);
    Step();
    EXPECT_NEAR(main->basketParentTrans->position().x, std::sin(0.5f) * 2.6f, 1e-5f);
    float lo = 0, hi = 0;
    for (int i = 0; i < 60 * 7; ++i) {
        Step();
        lo = std::min(lo, main->basketParentTrans->position().x);
        hi = std::max(hi, main->basketParentTrans->position().x);
    }
    EXPECT_NEAR(lo, -2.6f, 0.01f);
    EXPECT_NEAR(hi, 2.6f, 0.01f);
    // Only x moves.
    EXPECT_FLOAT_EQ(main->basketParentTrans->position().y, 7);
    EXPECT_FLOAT_EQ(main->basketParentTrans->position().z, 6.7f);
}

TEST_F(CameraRig, StoppedBasketGlidesBackToTheMiddleOnTheUnscaledClock) {
    main->basketParentTrans->SetPosition({2.0f, 7, 6.7f});
    main->StartStopMoveBasket(false);
    Time::timeScale = 0;  // a paused clock does not hold the basket off-centre
    for (int i = 0; i < 120; ++i) {
        Time::unscaledDeltaTime = 1.0f / 60;
        Time::deltaTime = 0;
        main->CameraFovBasketAndRingsStep();
    }
    EXPECT_NEAR(main->basketParentTrans->position().x, 0.0f, 1e-3f);
}

TEST_F(CameraRig, ToggleSwitchesTheSway) {
    main->OnMoveBasketToggle(true);
    EXPECT_TRUE(main->bMoveBasket);
    main->OnMoveBasketToggle(false);
    EXPECT_FALSE(main->bMoveBasket);
}

TEST_F(CameraRig, RingsTurnFiveDegreesASecondAboutTheirOwnZ) {
    main->rotateRingTrans1->SetLocalEulerAngles({90, 0, 0});
    for (int i = 0; i < 60; ++i) Step();
    const Vector3 e2 = main->rotateRingTrans2->localEulerAngles();
    EXPECT_NEAR(e2.z, 355.0f, 0.01f);
    // About its own axis: a ring stood up on x keeps its stand.
    const Vector3 own = main->rotateRingTrans1->localRotation * Vector3(0, 0, 1);
    EXPECT_NEAR(own.y, -1.0f, 1e-4f);
}

TEST_F(CameraRig, CameraGlidesIntoTheInGameMount) {
    gameMount->SetPosition({0, 3.8f, -35});
    main->cameraObjTransform->SetPosition({0, 3, -9});
    main->cameraObjTransform->SetEulerAngles({10, 350, 0});
    main->cameraObjTransform->SetParent(gameMount, true);
    for (int i = 0; i < 180; ++i) Step();
    EXPECT_NEAR(glm::length(main->cameraObjTransform->localPosition), 0.0f, 1e-3f);
    const Vector3 e = main->cameraObjTransform->localEulerAngles();
    // 350 turns the short way up to 360, which reads as 0.
    EXPECT_NEAR(engine::DeltaAngle(e.x, 0), 0.0f, 0.01f);
    EXPECT_NEAR(engine::DeltaAngle(e.y, 0), 0.0f, 0.01f);
    EXPECT_NEAR(main->cameraObjTransform->position().z, -35.0f, 1e-3f);
}

TEST_F(CameraRig, LocalAnglesAtZeroAreLeftAlone) {
    main->cameraObjTransform->SetParent(gameMount, false);
    main->cameraObjTransform->SetLocalEulerAngles({0, 0, 0});
    main->SetCameraLocalRotSmooth(0.4f);
    EXPECT_EQ(main->camLocalRotVel, Vector3(0));
}

TEST_F(CameraRig, MenuMountDriftsOnlyAfterTheFirstSecondAndAHalf) {
    menuMount->SetPosition({5.5f, 9, -21});
    main->CAM_MENU_PARENT_DEFAULT_POS = menuMount->position();
    main->CAM_MENU_PARENT_DEFAULT_ROT = menuMount->eulerAngles();
    main->cameraObjTransform->SetParent(menuMount, false);
    for (int i = 0; i < 89; ++i) Step();  // 1.48 s: no drift yet
    EXPECT_FLOAT_EQ(main->cameraAnimSpeed, 0.0f);
    EXPECT_EQ(menuMount->position(), main->CAM_MENU_PARENT_DEFAULT_POS);
    for (int i = 0; i < 200; ++i) Step();
    const float t = main->cameraAnimSpeed - (1.0f / 60) * 0.4f;  // the phase the last step drew with
    const float h = 1.1f * std::sin(t), l = h * 1.1f * std::cos(t);
    const Vector3 p = menuMount->position() - main->CAM_MENU_PARENT_DEFAULT_POS;
    EXPECT_NEAR(p.x, 0.8f * h, 1e-4f);
    EXPECT_NEAR(p.y, 0.0f, 1e-4f);
    EXPECT_NEAR(p.z, 1.2f * l, 1e-4f);
    EXPECT_NEAR(main->cameraAnimSpeed, 200 * (1.0f / 60) * 0.4f, 1e-4f);
}

TEST_F(CameraRig, CameraOnAnotherParentStaysPut) {
    Transform* other = GameObject::Create("Elsewhere", nullptr, scene)->transform();
    main->cameraObjTransform->SetParent(other, false);
    main->cameraObjTransform->localPosition = {1, 2, 3};
    Step();
    EXPECT_EQ(main->cameraObjTransform->localPosition, Vector3(1, 2, 3));
}

}  // namespace
}  // namespace playtest
