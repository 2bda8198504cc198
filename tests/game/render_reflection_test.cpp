// The floor's mirror: the reflection matrix and the mirrored camera, the
// oblique near plane on the floor, and offscreen pictures — an object above
// the floor shows mirrored below it, one on layer 4 does not — with the
// texture's life (freed on disable, re-made when its size changes).
#include <gtest/gtest.h>

#include <functional>

#include "../render/offscreen_fixture.h"
#include "engine/app/engine_types.h"
#include "engine/core/engine_context.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_profile.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "src/controller/game_types.h"
#include "src/render/diffuse_reflection.h"

namespace {

using namespace engine;
using game::DiffuseReflection;

// Mirrors a point with the matrix under test. The divide by w changes nothing for a proper
// reflection, whose bottom row is 0, 0, 0, 1.
Vector3 MirrorPoint(const Vector4& plane, const Vector3& p) {
    Matrix4x4 m;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) m[c][r] = 7;  // garbage: every element must be written
    DiffuseReflection::CalculateReflectionMatrix(m, plane);
    const Vector4 r = m * Vector4(p, 1);
    return Vector3(r) / r.w;
}

TEST(DiffuseReflectionMaths, ReflectionMatrixMirrorsPointsInThePlane) {
    // A plane is a unit normal n and a number d with dot(n, p) + d = 0, and a point moves against
    // the normal by twice its signed distance. In the first case that distance is 3 - 0.07 = 2.93,
    // so y becomes 3 - 5.86 = -2.86; in the last it is 0.36 + 0.64 = 1, which takes (0.6, 0.8) to
    // (-0.6, -0.8).
    struct Case {
        Vector4 plane;
        Vector3 point, mirrored;
    } cases[] = {
        // The floor at 0 with the clip offset 0.07: the game camera's mirror image.
        {{0, 1, 0, -0.07f}, {0, 3, -9}, {0, -2.86f, -9}},
        {{0, 1, 0, -0.07f}, {1, 0.07f, 2}, {1, 0.07f, 2}},  // on the plane: stays
        {{1, 0, 0, -2}, {5, 1, -1}, {-1, 1, -1}},
        {{0.6f, 0.8f, 0, 0}, {0.6f, 0.8f, 3}, {-0.6f, -0.8f, 3}},
    };
    for (const Case& c : cases) {
        const Vector3 got = MirrorPoint(c.plane, c.point);
        EXPECT_NEAR(got.x, c.mirrored.x, 1e-5f);
        EXPECT_NEAR(got.y, c.mirrored.y, 1e-5f);
        EXPECT_NEAR(got.z, c.mirrored.z, 1e-5f);
    }
}

/// A scene with a viewing camera and a floor at height 0 carrying the mirror.
class ReflectionScene : public ::testing::Test {
protected:
    void SetUp() override {
        EngineContext::Reset();
        RegisterEngineTypes();
        game::RegisterGameTypes();
        SceneManager::SetActiveScene(std::make_unique<Scene>("reflection test"));
        scene = SceneManager::ActiveScene();
        GameObject* viewerObject = GameObject::Create("Camera");
        viewerObject->transform()->SetPosition({0, 3, -9});
        viewerObject->transform()->SetEulerAngles({12, 0, 0});
        viewer = viewerObject->AddComponent<Camera>();
        viewer->fieldOfView = 45;
        viewer->nearClipPlane = 0.3f;
        viewer->farClipPlane = 120;
        viewer->clearFlags = CameraClearFlags::SolidColor;
        viewer->backgroundColor = Color(0, 0, 0.3f);
        mirrorCamera = GameObject::Create("cameraReflection")->AddComponent<Camera>();
        // Switched off so that the scene does not draw with it on its own; the test below uses it
        // only for its matrices.
        mirrorCamera->SetEnabled(false);
        mirrorCamera->clearFlags = CameraClearFlags::SolidColor;
        mirrorCamera->backgroundColor = Color(0, 0, 0);
    }
    void TearDown() override { EngineContext::Reset(); }

    Scene* scene = nullptr;
    Camera* viewer = nullptr;
    Camera* mirrorCamera = nullptr;
};

TEST_F(ReflectionScene, TheObliqueNearPlaneLiesOnTheClipPlane) {
    GameObject* floor = GameObject::Create("Floor");
    auto* mirror = floor->AddComponent<DiffuseReflection>();
    const Vector3 pos(0), normal(0, 1, 0);
    Matrix4x4 r;
    // The plane's w is minus the offset: at height y the plane equation reads y - 0.07 = 0, which
    // puts the mirror slightly above the floor.
    DiffuseReflection::CalculateReflectionMatrix(r, Vector4(normal, -mirror->m_ClipPlaneOffset));
    // Read from right to left: a world point is mirrored first and then seen by the viewer. The
    // mirror camera must hold this matrix before it is passed to CameraSpacePlane, as the plane is
    // wanted in the space of the mirrored view.
    const Matrix4x4 view = viewer->worldToCameraMatrix() * r;
    mirrorCamera->SetWorldToCameraMatrix(view);
    const Vector4 clip = mirror->CameraSpacePlane(mirrorCamera, pos, normal, 1);
    const Matrix4x4 oblique = viewer->CalculateObliqueMatrix(clip);
    // Points of the clip plane (0.07 above the floor) in front of the camera land on the near plane.
    for (const Vector3 p : {Vector3(0, 0.07f, 0), Vector3(-3, 0.07f, 4), Vector3(2.5f, 0.07f, -2), Vector3(1, 0.07f, 20)}) {
        // These points lie on the mirror plane, so the reflection leaves them in place; after the
        // divide by w the near plane is at depth -1.
        const Vector4 c = oblique * view * Vector4(p, 1);
        EXPECT_NEAR(c.z / c.w, -1, 1e-3f) << p.x << ", " << p.z;
    }
    // Above the floor is kept (inside the depth range), below it is clipped.
    const Vector4 above = oblique * view * Vector4(0, 1, 2, 1);
    // Height -1 is mirrored to 0.14 + 1 = 1.14, above the floor, where it would stand between the
    // camera and the reflection.
    const Vector4 below = oblique * view * Vector4(0, -1, 2, 1);
    EXPECT_GT(above.z / above.w, -1);
    EXPECT_LT(above.z / above.w, 1);
    EXPECT_LT(below.z, -below.w);
}

/// The same scene drawn offscreen.
class ReflectionPicture : public engine::test::OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        // A skip in the base SetUp returns only from that function; without this check the scene
        // would still be built, with nothing to draw into.
        if (IsSkipped()) return;
        RegisterEngineTypes();
        game::RegisterGameTypes();
        SceneManager::SetActiveScene(std::make_unique<Scene>("reflection picture"));
        scene = SceneManager::ActiveScene();
        scene->GetSystem<RenderSystem>();
        GameObject* viewerObject = GameObject::Create("Camera");
        viewerObject->transform()->SetPosition({0, 2, -6});
        viewerObject->transform()->SetEulerAngles({15, 0, 0});
        viewer = viewerObject->AddComponent<Camera>();
        viewer->fieldOfView = 45;
        viewer->clearFlags = CameraClearFlags::SolidColor;
        viewer->backgroundColor = Color(0, 0, 0);
        auto* mirrorCamera = GameObject::Create("cameraReflection")->AddComponent<Camera>();
        mirrorCamera->SetEnabled(false);
        mirrorCamera->clearFlags = CameraClearFlags::SolidColor;
        mirrorCamera->backgroundColor = Color(0, 0, 0);
        reflectionCamera = mirrorCamera;

        // A black floor with no highlight and full reflection, under black backgrounds: colour
        // found at a floor pixel away from the balls has come from the mirror.
        auto floorMaterial = std::make_shared<Material>("ReflectiveFloor", "floor");
        floorMaterial->SetColor(Color(0, 0, 0));
        floorMaterial->SetFloat("_Specular", 0);
        floorMaterial->SetFloat("_ReflectionStrength", 1);
        GameObject* floor = GameObject::Create("Floor");
        // Keeps the floor out of its own mirror image.
        floor->layer = DiffuseReflection::kNeverReflectedLayer;
        floor->transform()->localScale = Vector3(2, 1, 2);
        auto* floorRenderer = floor->AddComponent<MeshRenderer>();
        floorRenderer->mesh = AssetRegistry::Find<Mesh>("plane");
        floorRenderer->SetSharedMaterial(floorMaterial);
        mirror = floor->AddComponent<DiffuseReflection>();

        // The two balls differ only in side, colour and layer, so the green one shows what the
        // layer does.
        AddBall("Red", {-1, 0.6f, 1}, Color(1, 0, 0), 0);
        AddBall("Green", {1, 0.6f, 1}, Color(0, 1, 0), DiffuseReflection::kNeverReflectedLayer);
    }
    void TearDown() override {
        // The scene goes first, while what the base fixture set up for drawing still exists.
        // GoogleTest runs this for a skipped test too.
        EngineContext::Reset();
        OffscreenTest::TearDown();
    }
    void AddBall(const char* name, Vector3 position, Color color, int layer) {
        GameObject* go = GameObject::Create(name);
        go->layer = layer;
        go->transform()->SetPosition(position);
        go->transform()->localScale = Vector3(0.8f);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = AssetRegistry::Find<Mesh>("sphere");
        auto m = std::make_shared<Material>("Unlit", name);
        m->SetColor(color);
        r->SetSharedMaterial(m);
    }
    // Projects a world point through the viewer and reads the pixel it falls in; screen y counts
    // from the bottom, hence PixelBottomUp. A point below the floor works too: it gives the floor
    // pixel where the mirror image of the point above it appears. The point must be within the
    // picture, and the viewer must not have moved since the image was drawn.
    Rgba8 PixelAt(const Image& img, Vector3 world) const {
        const Vector3 s = viewer->WorldToScreenPoint(world);
        return PixelBottomUp(img, static_cast<int>(s.x), static_cast<int>(s.y));
    }
    Image Frame() {
        scene->Frame(1.0 / 60);
        return display->ReadPixels();
    }

    Scene* scene = nullptr;
    Camera* viewer = nullptr;
    Camera* reflectionCamera = nullptr;
    DiffuseReflection* mirror = nullptr;
};

TEST_F(ReflectionPicture, ABallAboveTheFloorShowsMirroredBelowItAndLayerFourDoesNot) {
    QualitySettings::pixelLightCount = 1;
    const Image img = Frame();
    // Each ball itself, above the floor.
    EXPECT_GT(PixelAt(img, {-1, 0.6f, 1}).r, 200);
    EXPECT_GT(PixelAt(img, {1, 0.6f, 1}).g, 200);
    // The red ball's mirror image below the floor; the green one (layer 4) has none.
    const Rgba8 redMirror = PixelAt(img, {-1, -0.6f, 1});
    // A lower bar than the 200 for the ball itself, as the image has gone through the reflection
    // texture and the floor's shader.
    EXPECT_GT(redMirror.r, 100);
    EXPECT_LT(redMirror.g, 40);
    const Rgba8 greenMirror = PixelAt(img, {1, -0.6f, 1});
    EXPECT_LT(greenMirror.g, 40);
    // The pass hands over the viewer's projection and puts back what it changed.
    EXPECT_EQ(reflectionCamera->fieldOfView, 45);
    EXPECT_FLOAT_EQ(reflectionCamera->aspect(), viewer->aspect());
    EXPECT_EQ(reflectionCamera->cullingMask & (1 << 4), 0);
    EXPECT_EQ(QualitySettings::pixelLightCount, 1);
    // This and the flag below are global: left on, they would carry over into whatever is drawn
    // next.
    EXPECT_FALSE(Renderer::GetInvertCulling());
    EXPECT_FALSE(DiffuseReflection::s_InsideRendering);
    // A camera left at the mirrored place would be near height -2.
    EXPECT_NEAR(reflectionCamera->transform()->position().y, 2, 1e-4f);  // back at the viewer's place
}

TEST_F(ReflectionPicture, TheTextureIsFreedOnDisableAndMadeAgainAtItsNewSize) {
    Frame();
    ASSERT_TRUE(mirror->m_ReflectionTexture);
    EXPECT_EQ(mirror->m_ReflectionTexture->width(), 256);
    const auto first = mirror->m_ReflectionTexture;
    Frame();
    EXPECT_EQ(mirror->m_ReflectionTexture, first);  // reused from frame to frame

    mirror->SetEnabled(false);
    EXPECT_FALSE(mirror->m_ReflectionTexture);
    mirror->SetEnabled(true);
    Frame();
    ASSERT_TRUE(mirror->m_ReflectionTexture);
    EXPECT_NE(mirror->m_ReflectionTexture, first);

    // A new size takes effect with the next frame, without a disable in between.
    mirror->m_TextureSize = 512;
    Frame();
    EXPECT_EQ(mirror->m_ReflectionTexture->width(), 512);
    EXPECT_EQ(mirror->m_ReflectionTexture->height(), 512);
}

TEST_F(ReflectionPicture, TheMirrorRedrawsOnlyWhenTheCameraOrSomethingItShowsMoved) {
    // Whether a frame drew the mirror: the reflection pass rasterised pixels.
    auto mirrorDrawn = [&] {
        RenderProfile::SetEnabled(true);
        scene->Frame(1.0 / 60);
        const bool drawn = RenderProfile::TakeFrame().pixels[static_cast<size_t>(RenderPass::Reflection)] > 0;
        RenderProfile::SetEnabled(false);
        return drawn;
    };
    GameObject* red = GameObject::Find("Red");
    ASSERT_TRUE(red);
    EXPECT_TRUE(mirrorDrawn()) << "the first frame";
    EXPECT_FALSE(mirrorDrawn()) << "nothing moved";
    const Image kept = display->ReadPixels();
    EXPECT_GT(PixelAt(kept, {-1, -0.6f, 1}).r, 100) << "the kept picture still shows the red ball's mirror image";

    // The changes add up and none is undone; a change is measured against the settled frame before
    // it.
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"a mirrored ball moved", [&] { red->transform()->SetPosition({-1.2f, 0.6f, 1}); }},
        {"its colour changed", [&] { red->GetComponent<MeshRenderer>()->sharedMaterial()->SetColor(Color(1, 0, 1)); }},
        {"the viewer moved", [&] { viewer->transform()->SetPosition({0, 2.2f, -6}); }},
        {"a light came on", [&] { GameObject::Create("Lamp")->AddComponent<Light>()->lightType = LightType::Point; }},
    };
    for (const auto& c : changes) {
        c.change();
        EXPECT_TRUE(mirrorDrawn()) << c.what;
        // The second frame shows that the mirror settles; one that kept redrawing after a change
        // would pass the first check alone.
        EXPECT_FALSE(mirrorDrawn()) << c.what << ", then nothing";
    }
    // The green ball is never mirrored (layer 4): its moving redraws nothing.
    GameObject::Find("Green")->transform()->SetPosition({1.2f, 0.6f, 1});
    EXPECT_FALSE(mirrorDrawn());
}

TEST_F(ReflectionPicture, TheQualityHalvesTheTextureAndItsRate) {
    QualitySettings::reflectionDivisor = 2;
    QualitySettings::reflectionInterval = 2;
    GameObject* red = GameObject::Find("Red");
    int drawn = 0;
    // Eight frames at an interval of two give four draws, whichever frame of a pair does the
    // drawing. The ball moves by 0.01 between frames, so stillness cannot explain a skipped one;
    // the first step leaves it at 0.6, but the first frame has no earlier picture to reuse.
    for (int i = 0; i < 8; ++i) {
        red->transform()->SetPosition({-1, 0.6f + 0.01f * static_cast<float>(i), 1});  // moving every frame
        RenderProfile::SetEnabled(true);
        scene->Frame(1.0 / 60);
        drawn += RenderProfile::TakeFrame().pixels[static_cast<size_t>(RenderPass::Reflection)] > 0;
        RenderProfile::SetEnabled(false);
    }
    EXPECT_EQ(drawn, 4) << "every other frame";
    ASSERT_TRUE(mirror->m_ReflectionTexture);
    // The usual 256 divided by 2.
    EXPECT_EQ(mirror->m_ReflectionTexture->width(), 128);
}

}  // namespace
