// Camera maths with the null back end (no GL): rays, screen ↔ world round
// trips, depth along forward, the view matrix convention, aspect from the
// display or the render texture, and the oblique near plane.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/core_types.h"
#include "engine/core/engine_context.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/light.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/render_types.h"

namespace engine::test {
namespace {

// Default tolerance for positions, directions and depths; checks in pixels or on matrix entries
// pass their own.
constexpr float kEps = 1e-3f;

// Compares axis by axis with an absolute tolerance, so a failure shows which component is off.
// Failures are reported at the lines in here, so callers in a loop add a trace to tell their cases
// apart.
void ExpectVec(const Vector3& got, const Vector3& want, float eps = kEps) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

class CameraMathTest : public ::testing::Test {
protected:
    // The camera stands off the origin and is turned about two axes, so a result that mixes up
    // world and camera space can't match by chance. Tests that need simple numbers reset the pose
    // themselves.
    void SetUp() override {
        EngineContext::Reset();
        RegisterCoreTypes();
        RegisterRenderTypes();
        ASSERT_TRUE(display.Open(DisplayMode::None, 720, 1280));
        SceneManager::SetActiveScene(std::make_unique<Scene>("camera maths"));
        GameObject* go = GameObject::Create("Camera");
        // Camera::main looks for this tag.
        go->tag = "MainCamera";
        go->transform()->SetPosition({1, 2, -3});
        go->transform()->SetEulerAngles({20, 35, 0});
        cam = go->AddComponent<Camera>();
        cam->fieldOfView = 50;
        cam->nearClipPlane = 0.3f;
        cam->farClipPlane = 200;
    }
    // Clears the context while the display is still open, then closes the display.
    void TearDown() override {
        EngineContext::Reset();
        display.Close();
    }
    Display display;
    Camera* cam = nullptr;
};

// The target texture of 256 × 128 replaces the display's portrait shape, 256 / 128 = 2.
// Deactivating the object hides the camera from the lookup although its tag is unchanged.
TEST_F(CameraMathTest, SizesComeFromTheDisplayAndTheMainCameraIsFoundByTag) {
    EXPECT_EQ(cam->pixelWidth(), 720);
    EXPECT_EQ(cam->pixelHeight(), 1280);
    EXPECT_FLOAT_EQ(cam->aspect(), 720.0f / 1280.0f);
    EXPECT_EQ(Camera::main(), cam);
    auto rt = std::make_shared<RenderTexture>(256, 128);
    cam->targetTexture = rt;
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f) << "a camera with a target takes the target's aspect";
    cam->targetTexture = nullptr;
    cam->gameObject->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraMathTest, ViewMatrixFlipsZOfTheInverseTransform) {
    // An identity matrix with its z entry negated. Multiplied from the left it negates the z row,
    // turning the transform's +z forward into the −z forward of GL camera space.
    Matrix4x4 flip(1);
    flip[2][2] = -1;
    const Matrix4x4 want = flip * glm::inverse(cam->transform()->localToWorldMatrix());
    const Matrix4x4 got = cam->worldToCameraMatrix();
    // glm stores columns first, so the first index is the column and the second the row.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(got[c][r], want[c][r], 1e-5f);
    // A point ahead of the camera has negative camera-space z.
    const Vector4 ahead = got * Vector4(cam->transform()->position() + cam->transform()->forward() * 5.0f, 1);
    EXPECT_NEAR(ahead.z, -5, kEps);
}

TEST_F(CameraMathTest, RayThroughTheScreenCentreGoesAlongForward) {
    // Half of 720 × 1280, the middle of the screen.
    const Ray ray = cam->ScreenPointToRay({360, 640, 0});
    ExpectVec(ray.direction, cam->transform()->forward());
    // It starts on the near plane.
    EXPECT_NEAR(glm::dot(ray.origin - cam->transform()->position(), cam->transform()->forward()), 0.3f, kEps);
    // Off-centre rays lean the right way: right of centre → towards the camera's right.
    const Ray right = cam->ScreenPointToRay({700, 640, 0});
    // The sideways part at x 700 is (700 / 360 − 1) × tan 25° × 0.5625 ≈ 0.25, or about 0.24 once
    // the direction is normalised, so 0.15 leaves room.
    EXPECT_GT(glm::dot(right.direction, cam->transform()->right()), 0.15f);  // narrow portrait view
    const Ray low = cam->ViewportPointToRay({0.5f, 0.0f, 0});
    // Viewport y 0 is the bottom edge, 25° below the axis. The dot product there is −sin 25° ≈
    // −0.42.
    EXPECT_LT(glm::dot(low.direction, cam->transform()->up()), -0.3f);
}

// The z of a screen point is depth along forward, not distance along the ray. The top-edge point
// therefore still has depth 20, although it is 20 / cos 25° ≈ 22 away from the camera.
TEST_F(CameraMathTest, ScreenToWorldPointAtDepthTwentyIsTwentyAlongForward) {
    const Vector3 centre = cam->ScreenToWorldPoint({360, 640, 20});
    ExpectVec(centre, cam->transform()->position() + cam->transform()->forward() * 20.0f);
    // The top edge at depth 20 is tan(fov / 2) × 20 above the axis.
    const Vector3 top = cam->ScreenToWorldPoint({360, 1280, 20});
    const float up = glm::dot(top - centre, cam->transform()->up());
    // Half of the 50° field of view: tan 25° × 20 ≈ 9.33 units.
    EXPECT_NEAR(up, std::tan(glm::radians(25.0f)) * 20.0f, 1e-2f);
    EXPECT_NEAR(glm::dot(top - cam->transform()->position(), cam->transform()->forward()), 20, kEps);
}

// Goes from screen to world and back, so the two conversions have to be exact inverses, depth
// included. This alone would miss an error made equally in both; the viewport check against the
// known pixel size pins the result down.
TEST_F(CameraMathTest, WorldToScreenToWorldRoundTrips) {
    struct Case {
        bool ortho;
        Vector3 screen;
    };
    // Covers the centre, the first and last pixel and depths from 0.5 to 150, all between the clip
    // planes at 0.3 and 200. The orthographic rows keep the default size.
    const Case cases[] = {
        {false, {360, 640, 20}}, {false, {0, 0, 0.5f}}, {false, {719, 1279, 150}}, {false, {100, 900, 3}},
        {true, {360, 640, 20}},  {true, {12, 1200, 1}},
    };
    for (const Case& c : cases) {
        cam->orthographic = c.ortho;
        const Vector3 world = cam->ScreenToWorldPoint(c.screen);
        const Vector3 back = cam->WorldToScreenPoint(world);
        SCOPED_TRACE(testing::Message() << (c.ortho ? "ortho " : "perspective ") << c.screen.x << "," << c.screen.y
                                        << "," << c.screen.z);
        // The tolerance applies to pixels in x and y and to world units in z.
        ExpectVec(back, c.screen, 2e-2f);
        const Vector3 vp = cam->WorldToViewportPoint(world);
        EXPECT_NEAR(vp.x, c.screen.x / 720, 1e-4f);
        EXPECT_NEAR(vp.y, c.screen.y / 1280, 1e-4f);
    }
}

TEST_F(CameraMathTest, OrthographicRaysAreParallelAndViewportRectShiftsPixels) {
    cam->orthographic = true;
    cam->orthographicSize = 4;
    const Ray a = cam->ScreenPointToRay({10, 10, 0}), b = cam->ScreenPointToRay({700, 1200, 0});
    ExpectVec(a.direction, b.direction);
    // Half the view height is orthographicSize world units.
    const Vector3 top = cam->ScreenToWorldPoint({360, 1280, 5}), mid = cam->ScreenToWorldPoint({360, 640, 5});
    // Only half of the view is measured, from the middle to the top edge, so the result is 4 and
    // not 8.
    EXPECT_NEAR(glm::length(top - mid), 4, kEps);

    // Back to perspective, so that the viewport check covers the projection the other tests use.
    cam->orthographic = false;
    cam->rect = Vector4(0.5f, 0.5f, 0.5f, 0.5f);  // top-right quarter
    EXPECT_EQ(cam->pixelWidth(), 360);
    const Vector3 quarterCentre = cam->WorldToScreenPoint(cam->transform()->position() + cam->transform()->forward() * 9.0f);
    // Screen points count from the corner of the display, not of the viewport: 360 + 360 / 2 = 540
    // and 640 + 640 / 2 = 960. The depth is untouched by the rect.
    ExpectVec(quarterCentre, {540, 960, 9}, 1e-2f);
}

TEST_F(CameraMathTest, ObliqueProjectionPutsTheNearPlaneOnTheGivenPlane) {
    // Camera-space plane 0.3·y − z − 2 = 0 (ahead of the camera, tilted); the
    // camera is on its negative side, what lies beyond it is kept.
    const Vector4 plane(0, 0.3f, -1, -2);
    const Matrix4x4 p = cam->CalculateObliqueMatrix(plane);
    for (Vector2 xy : {Vector2(0, 0), Vector2(0.5f, -0.4f), Vector2(-0.7f, 0.6f)}) {
        // Solves the plane equation for z to get a point on it: y 0.6 gives z = 0.18 − 2 = −1.82.
        // After the division by w such a point must land on −1, the near end of GL's depth range.
        const Vector4 onPlane(xy.x, xy.y, 0.3f * xy.y - 2, 1);
        const Vector4 clip = p * onPlane;
        EXPECT_NEAR(clip.z / clip.w, -1, 1e-3f) << "at x=" << xy.x << " y=" << xy.y;
    }
    // The plane gives 10 − 2 = 8 for this point, a positive value, so it is on the kept side and
    // must fall inside the depth range.
    const Vector4 beyond = p * Vector4(0, 0, -10, 1);
    EXPECT_GT(beyond.z / beyond.w, -1);
    EXPECT_LE(beyond.z / beyond.w, 1);
    // x and y are projected as before: the picture does not move.
    const Matrix4x4 normal = cam->projectionMatrix();
    const Vector4 q(0.4f, 0.2f, -6, 1);
    // Compared after the division by w, since the position on the screen is what has to stay the
    // same.
    EXPECT_NEAR((p * q).x / (p * q).w, (normal * q).x / (normal * q).w, 1e-5f);
    EXPECT_NEAR((p * q).y / (p * q).w, (normal * q).y / (normal * q).w, 1e-5f);
}

TEST_F(CameraMathTest, BoxVisibilityFollowsTheViewVolume) {
    // A camera at the origin looking down +z (near 0.3, far 200, 50° tall,
    // 720×1280): at z = 10 the view is ±4.66 tall and ±2.62 wide.
    cam->transform()->SetPosition({0, 0, 0});
    // With no position or turn, the box centres in the table can be read directly as offsets from
    // the camera.
    cam->transform()->SetEulerAngles({0, 0, 0});
    struct Case {
        const char* what;
        Vector3 centre;
        float half;
        bool visible;
    } cases[] = {
        {"straight ahead", {0, 0, 10}, 0.5f, true},
        {"behind the camera", {0, 0, -10}, 0.5f, false},
        {"far off to the right", {30, 0, 10}, 0.5f, false},
        {"straddling the left edge", {-4, 0, 10}, 2.0f, true},
        {"above the top edge", {0, 8, 10}, 0.5f, false},
        {"past the far plane", {0, 0, 250}, 1.0f, false},
        {"around the camera", {0, 0, 0}, 2.0f, true},
    };
    // The straddling box spans x −6 to −2, and the left edge at z 10 is −2.62, so part of it is
    // inside and it counts as visible. The one above starts at y 7.5, clear of the 4.66 limit.
    for (const Case& c : cases) {
        const Vector3 h(c.half);
        EXPECT_EQ(cam->IsBoxVisible(c.centre - h, c.centre + h), c.visible) << c.what;
    }
    // With a projection override the override's volume counts.
    const Vector3 high(0, 30, 10), h(0.5f);
    EXPECT_FALSE(cam->IsBoxVisible(high - h, high + h));
    // At 150° the view reaches tan 75° × 10 ≈ 37 units up at z 10, so the box at y 30, outside
    // before, is now in.
    cam->SetProjectionMatrix(glm::perspective(glm::radians(150.0f), cam->aspect(), 0.3f, 200.0f));
    EXPECT_TRUE(cam->IsBoxVisible(high - h, high + h));
}

TEST_F(CameraMathTest, TheViewConeHoldsEveryViewDirection) {
    const float tanY = std::tan(glm::radians(25.0f)), aspect = 720.0f / 1280.0f;
    // The cone has to reach the corners, which lie farther out than the edges: tan 25° × √(1 +
    // 0.5625²) ≈ 0.535, an angle of about 28° against 25° to the top edge.
    const float expected = std::atan(tanY * std::sqrt(1 + aspect * aspect));
    EXPECT_NEAR(FramePlanner::ViewConeAngle(cam->projectionMatrix()), expected, 1e-4f);
    const Vector3 corner = cam->ScreenPointToRay({0, 0, 0}).direction;
    // The dot product is the cosine of the angle only because both directions have unit length.
    EXPECT_NEAR(std::acos(glm::dot(corner, cam->transform()->forward())), expected, 1e-3f)
        << "the cone's edge runs through a corner of the screen";
    // An oblique near plane (a mirror's) leaves the sides of the view alone.
    const Matrix4x4 oblique = cam->CalculateObliqueMatrix(Vector4(0, 0.3f, -1, -2));
    EXPECT_NEAR(FramePlanner::ViewConeAngle(oblique), expected, 1e-4f);
    // Orthographic rays are all parallel to forward, so the cone closes to an angle of 0.
    EXPECT_EQ(FramePlanner::ViewConeAngle(glm::ortho(-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 10.0f)), 0);
    Matrix4x4 odd(1);
    odd[2][3] = 0.5f;  // neither perspective nor orthographic
    // For a matrix of unknown kind the answer is π, a cone that holds every direction, so nothing
    // can be ruled out on the strength of it.
    EXPECT_NEAR(FramePlanner::ViewConeAngle(odd), 3.14159f, 1e-4f);
}

// Checks the estimate against two projected points. The view is filled by hand with just the
// values set here, so no frame has to be planned.
TEST_F(CameraMathTest, PixelsAcrossMatchesTheProjectedSize) {
    CameraView ctx;
    ctx.projection = cam->projectionMatrix();
    ctx.viewportPixels = Vector4(0, 0, 720, 1280);
    ctx.cameraPosition = cam->transform()->position();
    ctx.cameraForward = cam->transform()->forward();
    const Vector3 centre = ctx.cameraPosition + ctx.cameraForward * 10.0f;
    const Vector3 up = cam->transform()->up();
    const float top = cam->WorldToScreenPoint(centre + up).y, bottom = cam->WorldToScreenPoint(centre - up).y;
    // The span is the diameter, 2 units: at depth 10 the view is 9.33 units tall, so 2 / 9.33 ×
    // 1280 ≈ 274 pixels. At depth 20 it halves.
    EXPECT_NEAR(ctx.PixelsAcross(centre, 1), top - bottom, 0.5f) << "a ball of radius 1, 10 ahead";
    EXPECT_NEAR(ctx.PixelsAcross(ctx.cameraPosition + ctx.cameraForward * 20.0f, 1), (top - bottom) / 2, 0.5f);
    // At depth 0 or less the projected size has no meaning, so the result is infinite: such an
    // object counts as larger than any size limit.
    EXPECT_TRUE(std::isinf(ctx.PixelsAcross(ctx.cameraPosition, 1))) << "around the camera";
    EXPECT_TRUE(std::isinf(ctx.PixelsAcross(ctx.cameraPosition - ctx.cameraForward * 5.0f, 1))) << "behind it";
    // Without perspective the distance drops out: 2 / 16 × 1280 = 160 pixels.
    ctx.projection = glm::ortho(-4.0f, 4.0f, -8.0f, 8.0f, 0.1f, 100.0f);
    EXPECT_NEAR(ctx.PixelsAcross(centre, 1), 1280.0f / 8, 1e-3f) << "orthographic: 2 of 16 units tall";
}

// The eye sees the highlight in the direction of the sun's mirror image in the floor. For the sun
// ahead that is 30° down, only 10° from the camera's forward and inside the cone. For the sun
// behind it is 130° away, so only a wide lobe, one with a low exponent, can reach the view.
TEST_F(CameraMathTest, AFlatSurfaceKeepsTheSunsHighlightOnlyWhereTheViewCanSeeIt) {
    // A floor facing up, seen by a camera looking along +z, 20° down, with a view cone of 30°.
    GameObject* sunObject = GameObject::Create("Sun");
    auto* sun = sunObject->AddComponent<Light>();
    sun->lightType = LightType::Directional;
    CameraView ctx;
    ctx.cameraForward = Vector3(0, -std::sin(glm::radians(20.0f)), std::cos(glm::radians(20.0f)));
    // Set by hand, not worked out from a projection, so the angles in the rows stay round numbers.
    ctx.viewConeAngle = glm::radians(30.0f);
    ctx.directional = sun;
    struct Case {
        const char* what;
        Vector3 sunEuler;
        float exponent;
        bool shows;
    } cases[] = {
        {"low sun ahead: its mirror image is in view", {30, 180, 0}, 362, true},
        {"sun behind the camera: the highlight falls behind it", {30, 0, 0}, 362, false},
        {"a broad lobe reaches round from behind", {30, 0, 0}, 16, true},
        {"a lobe without a cut-off shows everywhere", {30, 0, 0}, 6, true},
        {"sun below the floor lights nothing", {-30, 180, 0}, 362, false},
    };
    for (const Case& c : cases) {
        sunObject->transform()->SetEulerAngles(c.sunEuler);
        EXPECT_EQ(FramePlanner::SunHighlightCanShow(ctx, {0, 1, 0}, c.exponent), c.shows) << c.what;
    }
    // The sun goes back to the angle that showed a highlight, so the zero intensity alone must
    // turn the answer round.
    sun->intensity = 0;
    sunObject->transform()->SetEulerAngles({30, 180, 0});
    EXPECT_FALSE(FramePlanner::SunHighlightCanShow(ctx, {0, 1, 0}, 362)) << "a dark sun has no highlight";
    // The view may have no directional light at all, and the check has to accept a null pointer.
    ctx.directional = nullptr;
    EXPECT_FALSE(FramePlanner::SunHighlightCanShow(ctx, {0, 1, 0}, 362)) << "nor does no sun";
}

// Unlike the floor, a box has several normals: the highlight counts if one face that is turned to
// the camera can mirror the sun into view. That needs the camera's position, which the floor test
// could leave out.
TEST_F(CameraMathTest, ABoxKeepsTheSunsHighlightOnlyWhenAFaceTheCameraSeesCanShowIt) {
    // A box below and ahead of a camera at the origin looking along +z, 20° down.
    GameObject* sunObject = GameObject::Create("Sun");
    auto* sun = sunObject->AddComponent<Light>();
    sun->lightType = LightType::Directional;
    GameObject* boxObject = GameObject::Create("Box");
    boxObject->transform()->SetPosition({0, -2, 10});
    // Turning the box about y makes four of its normals oblique, so the faces have to come from
    // the transform and not from fixed axes.
    boxObject->transform()->SetEulerAngles({0, 30, 0});
    auto* box = boxObject->AddComponent<MeshRenderer>();
    box->mesh = MeshFactory::Box();
    CameraView ctx;
    ctx.cameraPosition = Vector3(0);
    ctx.cameraForward = Vector3(0, -std::sin(glm::radians(20.0f)), std::cos(glm::radians(20.0f)));
    ctx.viewConeAngle = glm::radians(30.0f);
    ctx.directional = sun;
    DrawSurface surface;
    // Writes the planes into the surface's own array, at most kMaxFaces of them, and returns how
    // many it wrote.
    surface.faceCount = box->WorldFaces(surface.faces.data(), DrawSurface::kMaxFaces);
    ASSERT_EQ(surface.faceCount, 6);
    for (int i = 0; i < 6; ++i) {
        // Each plane holds its face's centre, half a unit out from the box's.
        const Vector4& f = surface.faces[static_cast<size_t>(i)];
        // A plane holds its outward unit normal in xyz and its offset in w. For the top face the
        // normal is (0, 1, 0) and the centre's y is −1.5, so w must be 1.5 for the sum to be 0.
        EXPECT_NEAR(glm::dot(Vector3(f), Vector3(0, -2, 10) + Vector3(f) * 0.5f) + f.w, 0, 1e-4f);
    }
    struct Case {
        const char* what;
        Vector3 sunEuler;
        bool shows;
    } cases[] = {
        {"a low sun ahead, mirrored in the top face", {30, 180, 0}, true},
        // The bottom face would mirror it into the view, but the camera is above it.
        {"a sun below lighting only faces the camera is behind", {-30, 180, 0}, false},
        {"the sun behind the camera, mirrored off to the side", {30, 0, 0}, false},
    };
    for (const Case& c : cases) {
        sunObject->transform()->SetEulerAngles(c.sunEuler);
        // This overload goes through the faces of the surface, where the floor test passes a
        // single normal.
        EXPECT_EQ(FramePlanner::SunHighlightCanShow(ctx, surface, 362), c.shows) << c.what;
    }
    // A curved surface keeps its highlight whatever the sun does.
    auto* ball = GameObject::Create("Ball")->AddComponent<MeshRenderer>();
    ball->mesh = MeshFactory::Sphere();
    DrawSurface round;
    round.faceCount = ball->WorldFaces(round.faces.data(), DrawSurface::kMaxFaces);
    // A sphere has no flat faces, and a count of 0 stands for a curved surface.
    EXPECT_EQ(round.faceCount, 0);
    // The sun still has the angle of the last row, which the box answered with no, so the yes
    // comes from the missing faces alone.
    EXPECT_TRUE(FramePlanner::SunHighlightCanShow(ctx, round, 362));
}

TEST_F(CameraMathTest, ProjectionAndViewOverridesStayUntilReset) {
    const Matrix4x4 custom = glm::ortho(-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 10.0f);
    cam->SetProjectionMatrix(custom);
    cam->fieldOfView = 10;  // ignored while overridden
    // An exact comparison works because the override comes back unchanged, not rebuilt from the
    // camera's fields.
    EXPECT_EQ(cam->projectionMatrix(), custom);
    cam->ResetProjectionMatrix();
    EXPECT_NE(cam->projectionMatrix(), custom);
    const Matrix4x4 view = glm::translate(Matrix4x4(1), Vector3(0, 0, -3));
    cam->SetWorldToCameraMatrix(view);
    // The override is used as it stands, with no z flip added, so this camera looks along −z of
    // the world. The projection is the camera's own again by now, and its middle ray gives the
    // bare view direction.
    ExpectVec(cam->ScreenPointToRay({360, 640, 0}).direction, {0, 0, -1});
    cam->ResetWorldToCameraMatrix();
    // After the reset the view follows the transform again, which the override never changed.
    ExpectVec(cam->ScreenPointToRay({360, 640, 0}).direction, cam->transform()->forward());
}

}  // namespace
}  // namespace engine::test
