// Whole-scene drawing offscreen: a lit sphere where the camera looks, the
// clear colour around it, back faces culled, camera depth order and
// viewports, a render texture shown back on a quad, OnWillRenderObject, the
// null back end drawing nothing, and the blur.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "engine/core/core_types.h"
#include "engine/core/engine_context.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_builder.h"
#include "engine/render/blur_effect.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_profile.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/render_types.h"
#include "engine/render/shader_warm_up.h"
#include "engine/render/ui_batch.h"
#include "offscreen_fixture.h"
#include "png_dump.h"

namespace engine::test {
namespace {

// Shared setup for tests that pose objects, call Frame and check pixels of the returned picture.
// The Add helpers set just what a test would otherwise have to guess at, such as the clear colour
// and the view angle, and hand back the component for further changes.
class SceneRenderTest : public OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        // A skip raised in the base SetUp ends that function alone, so without this check the
        // scene would still be built on a fixture that has given up.
        if (IsSkipped()) return;
        RegisterCoreTypes();
        RegisterRenderTypes();
        // The scene manager takes ownership; the fixture keeps a plain pointer to the same scene
        // for its calls.
        SceneManager::SetActiveScene(std::make_unique<Scene>("render test"));
        scene = SceneManager::ActiveScene();
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: engine state goes first, then what the base
        // fixture set up beneath it.
        EngineContext::Reset();
        OffscreenTest::TearDown();
    }

    Camera* AddCamera(const char* name, Vector3 position, Color background) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        auto* cam = go->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = background;
        // At 40 degrees the view reaches 5 × tan 20° ≈ 1.82 units from its axis at distance 5, and
        // 3.64 at distance 10. The mesh sizes in the tests are chosen against these figures.
        cam->fieldOfView = 40;
        return cam;
    }
    // The material is shared, not copied: tests pass one pointer to several renderers, or swap it
    // between frames. The mesh comes from the registry by name, so a test that wants its own
    // geometry must replace the mesh on the returned renderer.
    MeshRenderer* AddMesh(const char* name, const char* meshName, Vector3 position, std::shared_ptr<Material> m) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = AssetRegistry::Find<Mesh>(meshName);
        r->SetSharedMaterial(std::move(m));
        return r;
    }
    /// An unlit white quad over the right half of a camera at (0, 0, -5): a hard vertical edge mid-screen.
    MeshRenderer* AddRightHalfWhite() {
        // A width of 10 centred on x = 5 spans 0 to 10. The left edge thus lies on the camera's
        // axis and stays mid-screen at whatever depth the quad has.
        MeshRenderer* quad = AddMesh("Half", "quad", {0.5f * 10, 0, 5}, std::make_shared<Material>("Unlit", "white"));
        // 20 high against a view of about 7.3 at distance 10, so the top and bottom edges stay out
        // of the picture.
        quad->transform()->localScale = Vector3(10, 20, 1);
        return quad;
    }
    // The angles turn a light that shines along +z: (0, 180, 0) sends it along −z and (90, 0, 0)
    // straight down. The light type is left at its default; the point light test sets its own.
    Light* AddSun(Vector3 euler, float intensity = 1) {
        GameObject* go = GameObject::Create("Sun");
        go->transform()->SetEulerAngles(euler);
        auto* l = go->AddComponent<Light>();
        l->color = Color(1, 1, 1);
        l->intensity = intensity;
        return l;
    }
    // Steps the scene by a sixtieth of a second, then reads the display back. Component changes
    // made between two calls therefore show in the second picture. Each call passes its own dump
    // name, which keeps the pictures apart.
    Image Frame(const char* dumpName) {
        scene->Frame(1.0 / 60);
        Image img = display->ReadPixels();
        DumpPng(dumpName, img);
        return img;
    }

    // Borrowed from the scene manager; not to be used once TearDown has reset the engine.
    Scene* scene = nullptr;
};

TEST_F(SceneRenderTest, LitRedSphereInTheMiddleAndClearColourAtTheCorners) {
    AddCamera("Camera", {0, 0, -5}, Color(0, 0, 1));
    auto red = std::make_shared<Material>("Lit", "red");
    red->SetColor(Color(1, 0, 0));
    // Without a highlight the expected colour is plain diffuse: 0.8 × 255 = 204 where the surface
    // faces the light.
    red->SetFloat("_Specular", 0);
    AddMesh("Ball", "sphere", {0, 0, 0}, red);
    AddSun({0, 0, 0}, 0.8f);  // shining along +z, straight onto the sphere's camera side
    // A static setting, set here so that no ambient share is added to the figures below.
    RenderSettings::ambientLight = Color(0, 0, 0);
    // Asked for before the first Frame with the result dropped: the call is made for its effect on
    // the scene.
    scene->GetSystem<RenderSystem>();
    const Image img = Frame("lit_sphere");
    const Rgba8 centre = PixelBottomUp(img, kWidth / 2, kHeight / 2);
    EXPECT_TRUE(Near(centre, {204, 0, 0, 255}, 6)) << "full diffuse at intensity 0.8";
    EXPECT_LT(centre.g, 40);
    EXPECT_LT(centre.b, 40);
    // The first pair is spelled out so the list's element type can be deduced; the bare braces
    // after it convert to that type. The points lie one pixel in from the borders.
    for (auto [x, y] : {std::pair{1, 1}, {kWidth - 2, 1}, {1, kHeight - 2}, {kWidth - 2, kHeight - 2}}) {
        EXPECT_TRUE(Near(PixelBottomUp(img, x, y), {0, 0, 255, 255})) << "corner " << x << "," << y;
    }
    // Lit, not flat: the rim (grazing light) is darker than the centre.
    // Lit, not flat: about 15 of the sphere's 17.6 pixel radius out, N·L ≈ 0.5.
    const Rgba8 rim = PixelBottomUp(img, kWidth / 2 + 15, kHeight / 2);
    // sqrt(1 − (15 / 17.6)²) ≈ 0.52, so about 106 is expected. The tolerance of 25 still rules out
    // a flat disc, which would show 204 here too.
    EXPECT_NEAR(rim.r, 0.52 * 204, 25) << "shading falls off towards the silhouette";
}

// A warm-up draws each shader variant the scene's camera will pick once,
// out of sight, a step at a time; the frames after it are what they would
// be without it (no state of its draws is left behind).
TEST_F(SceneRenderTest, AShaderWarmUpDrawsEachVariantOnceOutOfSightAndLeavesTheFramesAlone) {
    AddCamera("Camera", {0, 0, -5}, Color(0, 0, 1));
    auto red = std::make_shared<Material>("Lit", "red");
    red->SetColor(Color(1, 0, 0));
    AddMesh("Ball", "sphere", {0, 0, 0}, red);
    AddMesh("Ball2", "sphere", {1.5f, 0, 0}, red);  // the same variant: one draw for both
    auto glass = std::make_shared<Material>("Transparent", "glass");
    glass->SetColor(Color(1, 1, 1, 0.4f));
    AddMesh("Pane", "quad", {0, 0, -1}, glass);
    AddSun({0, 0, 0}, 0.8f);
    scene->GetSystem<RenderSystem>();
    ShaderWarmUp warmUp(*scene);
    // Three renderers but two variants: the balls share one Lit material, and the pane brings the
    // transparent one.
    EXPECT_EQ(warmUp.Remaining(), 2u);
    int steps = 0;
    while (!warmUp.Step(0)) ++steps;  // a budget of nothing still draws one a step
    // Step returns true once nothing is left. The first call draws one variant and returns false,
    // counted here; the second draws the other and ends the loop uncounted.
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(warmUp.Remaining(), 0u);
    const Image first = Frame("warm_up_first");
    const Image second = Frame("warm_up_second");
    // Compared byte for byte: state left by the warm-up draws could reach the first frame, while
    // the second follows an ordinary one.
    EXPECT_EQ(first.pixels, second.pixels);
    // With plain alpha blending a white pane at 0.4 adds about 102 of red by itself, so a value
    // over 120 needs the red ball behind it.
    EXPECT_GT(PixelBottomUp(first, kWidth / 2, kHeight / 2).r, 120) << "the ball behind the pane, as drawn";
    EXPECT_TRUE(Near(PixelBottomUp(first, 1, 1), {0, 0, 255, 255})) << "the clear colour at a corner";
}

TEST_F(SceneRenderTest, VertexColoursTintTheMaterialWhereAMeshHasThem) {
    Camera* cam = AddCamera("Camera", {0, 0, -5}, Color(0, 0, 0));
    auto yellow = std::make_shared<Material>("Unlit", "yellow");
    yellow->SetColor(Color(1, 1, 0));
    // Left: a quad of its own with red corners; right: the shared quad, no colours.
    auto tinted = MeshFactory::Quad();
    // One colour per vertex, on a separate mesh: writing to the registry's quad would tint the
    // plain one as well.
    tinted->colors.assign(tinted->vertices.size(), Color(1, 0, 0));
    MeshRenderer* left = AddMesh("Tinted", "quad", {-0.6f, 0, 0}, yellow);
    // Replaces the registry mesh that AddMesh looked up by name.
    left->mesh = tinted;
    AddMesh("Plain", "quad", {0.6f, 0, 0}, yellow);
    scene->GetSystem<RenderSystem>();
    const Image img = Frame("vertex_colours");
    // The points come back in pixels counted from the bottom, the same way PixelBottomUp counts,
    // so they are used without flipping.
    const Vector3 l = cam->WorldToScreenPoint({-0.6f, 0, 0}), r = cam->WorldToScreenPoint({0.6f, 0, 0});
    // Channel by channel, (1, 1, 0) × (1, 0, 0) leaves red: the green of the material must vanish.
    EXPECT_TRUE(Near(PixelBottomUp(img, static_cast<int>(l.x), static_cast<int>(l.y)), {255, 0, 0, 255}, 4))
        << "yellow × red";
    EXPECT_TRUE(Near(PixelBottomUp(img, static_cast<int>(r.x), static_cast<int>(r.y)), {255, 255, 0, 255}, 4))
        << "the material's own colour";
}

TEST_F(SceneRenderTest, TheSoftSpriteComputedLooksLikeTheSoftSpriteSampled) {
    // The same quad drawn with the shared soft sprite (computed in the shader)
    // and with an ordinary texture holding the same pixels.
    AddCamera("Camera", {0, 0, -1.2f}, Color(0, 0, 0));
    auto computed = std::make_shared<Material>("Additive", "computed");
    // The shared sprite object itself, which is what selects the computed path; the copy below has
    // the same pixels but is another texture.
    computed->SetMainTexture(Texture::SoftSprite());
    auto sampled = std::make_shared<Material>("Additive", "sampled");
    sampled->SetMainTexture(Texture::FromImage(Texture::SoftSprite()->pixels(), "soft copy", FilterMode::Bilinear,
                                               TextureWrapMode::Clamp, false));
    // From 1.2 units away the view reaches 0.44 from its axis, inside the quad's half size of 0.5,
    // so the sprite is seen large.
    MeshRenderer* quad = AddMesh("Sprite", "quad", {0, 0, 0}, computed);
    scene->GetSystem<RenderSystem>();
    const Image a = Frame("soft_sprite_computed");
    // Same quad, same camera: the material is the one thing that differs between the two pictures.
    quad->SetSharedMaterial(sampled);
    const Image b = Frame("soft_sprite_sampled");
    // The worst difference alone would also pass for two black pictures, so the bright pixels are
    // counted as well.
    int worst = 0, lit = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const int pa = PixelBottomUp(a, x, y).r, pb = PixelBottomUp(b, x, y).r;
            worst = std::max(worst, std::abs(pa - pb));
            if (pa > 128) ++lit;
        }
    }
    EXPECT_LE(worst, 3) << "the formula is the texture's";
    // At least a twentieth of the picture must be brighter than half.
    EXPECT_GT(lit, kWidth * kHeight / 20) << "the sprite fills much of the view";
    // The argument is the distance from the sprite's centre, with the edge at 1: full at the
    // centre, exactly zero at the edge and still zero beyond it.
    EXPECT_NEAR(Texture::SoftSpriteAlpha(0), 1, 1e-6f);
    EXPECT_EQ(Texture::SoftSpriteAlpha(1), 0);
    EXPECT_EQ(Texture::SoftSpriteAlpha(2), 0) << "nothing past the edge";
}

// On the camera's side the normal points against the direction to the light, so N·L is −1 at the
// centre. It must be cut off at zero; added as it is, it would eat up the ambient light and leave
// black.
TEST_F(SceneRenderTest, LightFromBehindLeavesOnlyAmbient) {
    AddCamera("Camera", {0, 0, -5}, Color(0, 0, 0));
    auto white = std::make_shared<Material>("Lit", "white");
    white->SetFloat("_Specular", 0);
    AddMesh("Ball", "sphere", {0, 0, 0}, white);
    AddSun({0, 180, 0});  // shining along −z: towards the camera, onto the far side
    RenderSettings::ambientLight = Color(0.2f, 0.2f, 0.2f);
    scene->GetSystem<RenderSystem>();
    const Image img = Frame("back_lit_sphere");
    // 0.2 × 255 = 51 in each colour channel, from the ambient light alone.
    EXPECT_TRUE(Near(PixelBottomUp(img, kWidth / 2, kHeight / 2), {51, 51, 51, 255}, 6));
}

TEST_F(SceneRenderTest, BackFacesAreCulledAndInvertedCullingShowsThem) {
    AddCamera("Camera", {0, 0, -5}, Color(0, 0, 0));
    auto green = std::make_shared<Material>("Unlit", "green");
    green->SetColor(Color(0, 1, 0));
    MeshRenderer* quad = AddMesh("Quad", "quad", {0, 0, 0}, green);
    quad->transform()->SetEulerAngles({0, 180, 0});  // front now faces away from the camera
    scene->GetSystem<RenderSystem>();
    Image img = Frame("culled_quad");
    // The clear colour shows through, since the quad's one visible side is its back.
    EXPECT_TRUE(Near(PixelBottomUp(img, kWidth / 2, kHeight / 2), {0, 0, 0, 255}));
    Renderer::SetInvertCulling(true);
    img = Frame("inverted_culling_quad");
    // The switch is static and outlives the scene's objects, so it is put back as soon as the
    // picture is taken.
    Renderer::SetInvertCulling(false);
    EXPECT_TRUE(Near(PixelBottomUp(img, kWidth / 2, kHeight / 2), {0, 255, 0, 255}));
}

// There are no meshes here: each camera marks its viewport by its clear colour, which shows both
// the order of drawing and whether a clear stays inside its rectangle.
TEST_F(SceneRenderTest, CamerasDrawByDepthIntoTheirViewports) {
    Camera* back = AddCamera("Back", {0, 0, -5}, Color(1, 0, 0));
    Camera* front = AddCamera("Front", {0, 0, -5}, Color(0, 1, 0));
    // The four values are x, y, width and height as shares of the screen.
    front->rect = Vector4(0.5f, 0, 0.5f, 1);  // right half
    back->depth = 0;
    front->depth = 1;
    scene->GetSystem<RenderSystem>();
    Image img = Frame("two_cameras");
    // Column 10 lies outside the second camera's half, so a clear that ignored the viewport would
    // turn it green.
    EXPECT_TRUE(Near(PixelBottomUp(img, 10, 60), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(PixelBottomUp(img, kWidth - 10, 60), {0, 255, 0, 255}));
    // The aspect follows the viewport, not the whole screen: half the width over the full height.
    EXPECT_FLOAT_EQ(front->aspect(), (kWidth * 0.5f) / kHeight);
    // Swap the order: the full-screen camera now covers the other one.
    back->depth = 2;
    img = Frame("two_cameras_swapped");
    EXPECT_TRUE(Near(PixelBottomUp(img, kWidth - 10, 60), {255, 0, 0, 255}));
}

// Three cameras share one view. The first draws a near red quad, the second draws nothing but
// clears depth, and the third draws a far green quad without clearing. Green can win the depth
// test just when the middle clear took place, even though that camera has no renderers to draw.
TEST_F(SceneRenderTest, AnEmptyCamerasDepthClearStillReachesTheCameraAfterIt) {
    Camera* first = AddCamera("First", {0, 0, -5}, Color(0, 0, 0));
    // Bit 8 alone: this camera sees the near quad on layer 8 and not the far one on layer 9.
    first->cullingMask = 1 << 8;
    Camera* empty = AddCamera("Empty", {0, 0, -5}, Color(0, 0, 0));
    empty->clearFlags = CameraClearFlags::Depth;
    // An empty mask matches no layer, which leaves the depth clear as this camera's sole effect.
    empty->cullingMask = 0;
    empty->depth = 1;
    Camera* last = AddCamera("Last", {0, 0, -5}, Color(0, 0, 0));
    last->clearFlags = CameraClearFlags::Nothing;
    last->cullingMask = 1 << 9;
    last->depth = 2;
    auto red = std::make_shared<Material>("Unlit", "red");
    red->SetColor(Color(1, 0, 0));
    auto green = std::make_shared<Material>("Unlit", "green");
    green->SetColor(Color(0, 1, 0));
    MeshRenderer* near = AddMesh("Near", "quad", {0, 0, -2}, red);
    near->gameObject->layer = 8;
    // Large enough to fill the view 3 units away, as the far quad's 40 does at 10 units, so the
    // centre pixel is covered by both.
    near->transform()->localScale = Vector3(20, 20, 1);
    MeshRenderer* far = AddMesh("Far", "quad", {0, 0, 5}, green);
    far->gameObject->layer = 9;
    far->transform()->localScale = Vector3(40, 40, 1);
    scene->GetSystem<RenderSystem>();
    EXPECT_TRUE(Near(PixelBottomUp(Frame("depth_cleared_between"), kWidth / 2, kHeight / 2), {0, 255, 0, 255}))
        << "the last camera draws behind the first one's picture: the empty camera cleared depth between";
    // The counter-check: nothing else changes, so red in the second picture comes from the missing
    // depth clear.
    empty->SetEnabled(false);
    EXPECT_TRUE(Near(PixelBottomUp(Frame("depth_kept"), kWidth / 2, kHeight / 2), {255, 0, 0, 255}))
        << "without it the near quad's depth hides the far one";
}

TEST_F(SceneRenderTest, RenderTextureShownBackOnAQuadAndLayersCulled) {
    // An off-screen camera sees a yellow box on layer 8; the main camera sees
    // only the quad textured with that camera's picture.
    auto rt = std::make_shared<RenderTexture>(64, 64, 16, "monitor");
    // Fifty units up, well away from the main camera's view; the layers keep the two apart as
    // well.
    Camera* monitorCam = AddCamera("MonitorCam", {0, 50, -5}, Color(0, 0, 0));
    // Camera and material hold the same texture: one draws into it, the other samples it.
    monitorCam->targetTexture = rt;
    monitorCam->cullingMask = 1 << 8;
    auto yellow = std::make_shared<Material>("Unlit", "yellow");
    yellow->SetColor(Color(1, 1, 0));
    MeshRenderer* box = AddMesh("Box", "box", {0, 50, 0}, yellow);
    box->gameObject->layer = 8;
    // The front face comes to 3.5 units from the camera, where the view reaches about 1.27 from
    // its axis. The face's 1.5 fills that, so the centre of the texture is yellow.
    box->transform()->localScale = Vector3(3);

    Camera* mainCam = AddCamera("Main", {0, 0, -5}, Color(0, 0, 1));
    mainCam->cullingMask = 1 << 0;
    // Drawn after the monitor camera, so the quad shows a picture made in the same frame.
    mainCam->depth = 1;
    auto screen = std::make_shared<Material>("Unlit", "screen");
    screen->SetMainTexture(rt);
    MeshRenderer* quad = AddMesh("Screen", "quad", {0, 0, 0}, screen);
    // The quad reaches 0.75 from the centre in a view of 1.82, which leaves the corners to the
    // blue clear colour.
    quad->transform()->localScale = Vector3(1.5f);
    scene->GetSystem<RenderSystem>();
    const Image img = Frame("render_texture_quad");
    EXPECT_TRUE(Near(PixelBottomUp(img, kWidth / 2, kHeight / 2), {255, 255, 0, 255}));
    EXPECT_TRUE(Near(PixelBottomUp(img, 2, 2), {0, 0, 255, 255}));
}

/// Counts the calls and which camera they named.
class WillRenderProbe : public Behaviour {
    ENGINE_COMPONENT(WillRenderProbe, Behaviour)
public:
    WillRenderProbe() = default;
    WillRenderProbe(const WillRenderProbe& o) = default;
    int calls = 0;
    Camera* lastCamera = nullptr;
    // Read from the static accessor during the call, to compare with the camera passed as the
    // argument.
    Camera* currentDuringCall = nullptr;
    void OnWillRenderObject(Camera* cam) override {
        ++calls;
        lastCamera = cam;
        currentDuringCall = Camera::current();
    }
};

TEST_F(SceneRenderTest, OnWillRenderObjectRunsOncePerCameraOnlyForVisibleRenderers) {
    // SetUp registers the core and render types; the probe belongs to this test and has to be
    // registered here.
    RegisterType<WillRenderProbe>();
    Camera* cam = AddCamera("Camera", {0, 0, -5}, Color(0, 0, 0));
    auto m = std::make_shared<Material>("Unlit", "m");
    MeshRenderer* seen = AddMesh("Seen", "sphere", {0, 0, 0}, m);
    MeshRenderer* hidden = AddMesh("Hidden", "sphere", {0, 0, 0}, m);
    hidden->gameObject->layer = 9;
    // Every layer but 9, so the hidden ball is left out by its layer although it stands in plain
    // view.
    cam->cullingMask = ~(1 << 9);
    // Three units behind the camera, on a layer the mask lets through: here the view volume alone
    // decides.
    MeshRenderer* behind = AddMesh("Behind", "sphere", {0, 0, -8}, m);
    auto* probeSeen = seen->gameObject->AddComponent<WillRenderProbe>();
    auto* probeHidden = hidden->gameObject->AddComponent<WillRenderProbe>();
    auto* probeBehind = behind->gameObject->AddComponent<WillRenderProbe>();
    scene->GetSystem<RenderSystem>();
    Frame("will_render");
    // One camera and one frame make one call; a second would mean the renderer was announced
    // twice.
    EXPECT_EQ(probeSeen->calls, 1);
    EXPECT_EQ(probeSeen->lastCamera, cam);
    EXPECT_EQ(probeSeen->currentDuringCall, cam);
    EXPECT_EQ(probeHidden->calls, 0);
    EXPECT_EQ(probeBehind->calls, 0) << "outside the view volume: not drawn, not told";
    EXPECT_EQ(Camera::current(), nullptr) << "no camera outside a draw";
}

TEST_F(SceneRenderTest, APointLightNearTheEdgeOfABigSurfaceLightsIt) {
    // A 10 × 10 floor seen from above, a short-range light just over its right
    // edge: far from the floor's centre, yet it lights the floor beneath it.
    Camera* cam = AddCamera("Camera", {0, 12, 0}, Color(0, 0, 0));
    cam->transform()->SetEulerAngles({90, 0, 0});
    // Half of 60 degrees at height 12 reaches 6.9 units, beyond the floor's edge at 5.
    cam->fieldOfView = 60;
    auto grey = std::make_shared<Material>("Lit", "grey");
    grey->SetColor(Color(1, 1, 1));
    grey->SetFloat("_Specular", 0);
    AddMesh("Floor", "plane", {0, 0, 0}, grey);
    AddSun({90, 0, 0}, 0.2f);
    RenderSettings::ambientLight = Color(0, 0, 0);
    GameObject* lamp = GameObject::Create("Lamp");
    // The lamp is about 4.5 units from the floor's centre but has a range of 1.5. Choosing lights
    // by the distance to an object's centre would drop it; the floor's extent has to count.
    lamp->transform()->SetPosition({4.5f, 0.5f, 0});
    auto* light = lamp->AddComponent<Light>();
    light->lightType = LightType::Point;
    light->color = Color(1, 1, 1);
    light->range = 1.5f;
    scene->GetSystem<RenderSystem>();
    const Image img = Frame("edge_light");
    const Vector3 under = cam->WorldToScreenPoint({4.5f, 0, 0});
    // Nine units from the spot under the lamp and far out of its range, so this point shows the
    // sun alone.
    const Vector3 far = cam->WorldToScreenPoint({-4.5f, 0, 0});
    const Rgba8 lit = PixelBottomUp(img, static_cast<int>(under.x), static_cast<int>(under.y));
    const Rgba8 plain = PixelBottomUp(img, static_cast<int>(far.x), static_cast<int>(far.y));
    EXPECT_NEAR(plain.r, 0.2 * 255, 6) << "the sun alone on the far side";
    EXPECT_GT(lit.r, plain.r + 60) << "the lamp lights the floor beneath it";
}

TEST_F(SceneRenderTest, AFlatFloorShowsTheSunsHighlightWhereTheViewMirrorsTheSun) {
    // The sun 30° up ahead of the camera: its image on a glossy floor lies on
    // the line 30° down from the eye.
    Camera* cam = AddCamera("Camera", {0, 2, -5}, Color(0, 0, 0));
    // Pitched 20 degrees down with a 40 degree view, the picture spans 0 to 40 degrees below the
    // horizon, and the mirror line at 30 falls inside it.
    cam->transform()->SetEulerAngles({20, 0, 0});
    auto glossy = std::make_shared<Material>("Lit", "glossy");
    glossy->SetColor(Color(0.3f, 0.3f, 0.3f));
    glossy->SetFloat("_Glossiness", 0.9f);
    glossy->SetFloat("_Specular", 0.5f);
    AddMesh("Floor", "plane", {0, 0, 0}, glossy);
    // Shines towards the camera and 30 degrees downwards, so the floor throws it back up at the
    // same angle.
    AddSun({30, 180, 0});
    RenderSettings::ambientLight = Color(0, 0, 0);
    scene->GetSystem<RenderSystem>();
    const Image img = Frame("floor_highlight");
    const float ahead = 2 / std::tan(glm::radians(30.0f));
    const Vector3 mirror = cam->WorldToScreenPoint({0, 0, -5 + ahead});
    const Rgba8 shine = PixelBottomUp(img, static_cast<int>(mirror.x), static_cast<int>(mirror.y));
    const Rgba8 plain = PixelBottomUp(img, 2, static_cast<int>(mirror.y));  // the same row, at the left edge
    // On a flat floor N·L is sin 30° = 0.5 throughout, so the diffuse part is 0.3 × 0.5 × 255 ≈ 38
    // and does not vary along the row.
    EXPECT_NEAR(plain.r, 0.3 * 0.5 * 255, 6) << "diffuse alone away from the highlight";
    EXPECT_GT(shine.r, 200) << "the sun's image on the floor";
}

TEST_F(SceneRenderTest, BlurSoftensAHardEdge) {
    Camera* cam = AddCamera("Camera", {0, 0, -5}, Color(0, 0, 0));
    AddRightHalfWhite();
    scene->GetSystem<RenderSystem>();
    Image sharp = Frame("blur_off");
    auto* blur = cam->gameObject->AddComponent<BlurEffect>();
    blur->strength = 2;
    Image soft = Frame("blur_on");
    // Find the edge column in the sharp frame and compare its neighbourhood.
    const int y = kHeight / 2;
    int edge = -1;
    for (int x = 1; x < kWidth; ++x) {
        // Wants a dark column directly followed by a bright one, which a hard edge gives and a
        // soft ramp does not; x is the first white column.
        if (PixelBottomUp(sharp, x - 1, y).r < 60 && PixelBottomUp(sharp, x, y).r > 200) edge = x;
    }
    // Stops the test when no edge was found (−1) or when it lies too near the border for the reads
    // at edge − 3.
    ASSERT_GT(edge, 4);
    EXPECT_GT(PixelBottomUp(soft, edge - 3, y).r, 25) << "light spills left of the edge";
    EXPECT_LT(PixelBottomUp(soft, edge + 1, y).r, 235) << "the edge itself is softened";
    EXPECT_GT(PixelBottomUp(soft, kWidth - 4, y).r, 200) << "far from the edge stays white";
    blur->SetEnabled(false);
    Image again = Frame("blur_disabled");
    // Read where the blur had spilled light, so a blur still at work would show here.
    EXPECT_TRUE(Near(PixelBottomUp(again, edge - 3, y), PixelBottomUp(sharp, edge - 3, y), 2));
}

// The quad moves from one half to the other while the blur holds, so an out-of-date picture and a
// fresh one differ at both sides of the screen.
TEST_F(SceneRenderTest, ABlurHeldStillShowsItsFirstPictureUntilItIsSwitchedOffAndOn) {
    Camera* cam = AddCamera("Camera", {0, 0, -5}, Color(0, 0, 0));
    MeshRenderer* quad = AddRightHalfWhite();
    scene->GetSystem<RenderSystem>();
    auto* blur = cam->gameObject->AddComponent<BlurEffect>();
    blur->holdStill = true;
    const Image first = Frame("held_first");
    // Centred on −5 the quad spans −10 to 0, the mirror image of where it stood.
    quad->transform()->SetPosition({-0.5f * 10, 0, 5});  // now the left half
    const Image held = Frame("held_second");
    const int y = kHeight / 2;
    for (int x : {8, kWidth / 2, kWidth - 8}) {
        EXPECT_TRUE(Near(PixelBottomUp(held, x, y), PixelBottomUp(first, x, y), 0)) << "held at x " << x;
    }
    EXPECT_GT(PixelBottomUp(held, kWidth - 8, y).r, 200) << "the quad as it was: on the right";
    // Off and on with no frame between: the switch itself has to drop the held picture.
    blur->SetEnabled(false);
    blur->SetEnabled(true);
    const Image fresh = Frame("held_fresh");
    EXPECT_GT(PixelBottomUp(fresh, 8, y).r, 200) << "switched on again, the blur shows the quad where it is";
    EXPECT_LT(PixelBottomUp(fresh, kWidth - 8, y).r, 30);
    blur->holdStill = false;
    // Back to the right without switching the blur off, so a picture still held would be dark at
    // this column.
    quad->transform()->SetPosition({0.5f * 10, 0, 5});
    EXPECT_GT(PixelBottomUp(Frame("held_off"), kWidth - 8, y).r, 200) << "not held: every frame blurred anew";
}

TEST_F(SceneRenderTest, AHeldBlurOverTheScreenIsShownWhereTheOverlaysDrawWithoutResolvingTheScene) {
    Camera* cam = AddCamera("Camera", {0, 0, -5}, Color(0, 0, 0));
    AddRightHalfWhite();
    scene->GetSystem<RenderSystem>();
    auto* blur = cam->gameObject->AddComponent<BlurEffect>();
    blur->holdStill = true;
    // Multisampled, the held picture is the same to the bit; scaled, it is
    // stretched once instead of twice (shown at the small size, then stretched).
    const struct {
        int samples;
        float scale;
        int tolerance;
    } cases[] = {{4, 1.0f, 0}, {0, 0.5f, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.samples << " samples, scale " << c.scale);
        // The requested sample count is set between Close and Open, so that the display is opened
        // with it.
        display->Close();
        display->requestedMsaaSamples = c.samples;
        ASSERT_TRUE(display->Open(DisplayMode::Offscreen, kWidth, kHeight)) << display->LastError();
        display->SetRenderScale(c.scale);
        // Drops the picture held from the case before, so the next frame blurs anew under this
        // case's settings.
        blur->SetEnabled(false);
        blur->SetEnabled(true);
        const Image first = Frame("held_cover_first");  // blurred now, then resolved or stretched
        // Measuring is on for the held frame alone; the first frame does resolve or stretch the
        // scene and would spoil the zero expected below.
        RenderProfile::SetEnabled(true);
        const Image held = Frame("held_cover_held");
        const RenderProfile::Figures f = RenderProfile::TakeFrame();
        RenderProfile::SetEnabled(false);
        // The figures count pixels per pass, so zero means the resolve pass did no work at all in
        // this frame.
        EXPECT_EQ(f.pixels[static_cast<size_t>(RenderPass::Resolve)], 0) << "the 3D picture is not composed";
        EXPECT_GT(f.pixels[static_cast<size_t>(RenderPass::Blur)], 0) << "the held picture is shown";
        int worst = 0;
        // Every fourth row will do, as the edge is vertical and the rows look alike.
        for (int y = 0; y < kHeight; y += 4) {
            for (int x = 0; x < kWidth; ++x) {
                const Rgba8 a = PixelBottomUp(first, x, y), b = PixelBottomUp(held, x, y);
                worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            }
        }
        EXPECT_LE(worst, c.tolerance);
        EXPECT_GT(PixelBottomUp(held, kWidth - 4, kHeight / 2).r, 200) << "the white half as it was";
    }
    display->SetRenderScale(1);
}

TEST_F(SceneRenderTest, MultisamplingChangedWhileRunningAlsoSmoothsAScaledPicture) {
    AddCamera("Camera", {0, 0, -5}, Color(0, 0, 0));
    // A slanted edge cuts pixels at many different shares, where a vertical one would cut a whole
    // column alike.
    AddRightHalfWhite()->transform()->SetEulerAngles({0, 0, 17});  // a slanted edge
    scene->GetSystem<RenderSystem>();
    // Grey levels on the edge: a hard edge stretched to twice its size has a
    // few (the stretch's own blend); samples add the share each pixel covers.
    auto greys = [&](const char* name) {
        const Image img = Frame(name);
        std::set<int> levels;
        for (int y = 0; y < kHeight; ++y) {
            // Dividing by 8 sorts 256 levels into 32 groups, so small rounding differences do not
            // count as new greys.
            for (int x = 0; x < kWidth; ++x) levels.insert(PixelBottomUp(img, x, y).r / 8);
        }
        return levels.size();
    };
    display->SetRenderScale(0.5f);
    display->SetMsaaSamples(0);
    EXPECT_EQ(display->MsaaSamples(), 0);
    const size_t hard = greys("msaa_scaled_0");
    // Changed on the open display, unlike the tests that close it and open it again with a
    // requested count.
    display->SetMsaaSamples(4);
    EXPECT_EQ(display->MsaaSamples(), 4) << "made again while running";
    const size_t smooth = greys("msaa_scaled_4");
    EXPECT_GT(smooth, hard + 8) << hard << " grey levels without samples, " << smooth << " with";
    display->SetRenderScale(1);
    const size_t full = greys("msaa_full_4");
    // White over black with four samples gives about 0, 64, 128, 191 and 255, which land in five
    // different groups of 8.
    EXPECT_EQ(full, 5u) << "at full size: none, a quarter, half, three quarters or all of the samples";
    display->SetMsaaSamples(0);
}

TEST_F(SceneRenderTest, AFrameNoCameraDrawsKeepsTheLastPictureWithoutResolvingIt) {
    display->Close();
    display->requestedMsaaSamples = 4;
    ASSERT_TRUE(display->Open(DisplayMode::Offscreen, kWidth, kHeight)) << display->LastError();
    Camera* cam = AddCamera("Camera", {0, 0, -5}, Color(0, 0, 0));
    AddRightHalfWhite();
    scene->GetSystem<RenderSystem>();
    const Image drawn = Frame("no_camera_before");
    // The scene's one camera is switched off, so the second frame has nothing that draws into the
    // 3D picture.
    cam->SetEnabled(false);
    RenderProfile::SetEnabled(true);
    const Image kept = Frame("no_camera_after");
    const RenderProfile::Figures f = RenderProfile::TakeFrame();
    RenderProfile::SetEnabled(false);
    EXPECT_EQ(f.pixels[static_cast<size_t>(RenderPass::Resolve)], 0);
    // Near both borders and on either side of the edge: a cleared, shifted or stale picture would
    // differ at one of them.
    for (int x : {4, kWidth / 2 - 4, kWidth / 2 + 4, kWidth - 4}) {
        EXPECT_TRUE(Near(PixelBottomUp(kept, x, kHeight / 2), PixelBottomUp(drawn, x, kHeight / 2), 0)) << "x " << x;
    }
}

TEST_F(SceneRenderTest, ReflectiveFloorSamplesItsReflectionAtThePixelsScreenPosition) {
    AddCamera("Camera", {0, 0, -5}, Color(0, 0, 0));
    Image halves(2, 1);
    halves.Set(0, 0, {255, 0, 0, 255});  // left of the screen: red
    halves.Set(1, 0, {0, 255, 0, 255});  // right: green
    auto floor = std::make_shared<Material>("ReflectiveFloor", "floor");
    // Black and without a highlight, the floor adds nothing of its own, and what shows is the
    // reflection.
    floor->SetColor(Color(0, 0, 0));
    floor->SetFloat("_Specular", 0);
    floor->SetFloat("_ReflectionStrength", 1);
    // Point filtering keeps the two pixels as hard halves; a blended sample would mix red and
    // green around the middle.
    floor->SetTexture("_ReflectionTex", Texture::FromImage(halves, "halves", FilterMode::Point, TextureWrapMode::Clamp, false));
    MeshRenderer* wall = AddMesh("Floor", "quad", {0, 0, 0}, floor);
    // Larger than the view, so that the points read below lie on the floor.
    wall->transform()->localScale = Vector3(10);
    scene->GetSystem<RenderSystem>();
    const Image img = Frame("reflective_floor");
    // Facing the camera the mirror weighs 0.65 (fresnel at normal incidence).
    EXPECT_TRUE(Near(PixelBottomUp(img, kWidth / 4, kHeight / 2), {166, 0, 0, 255}, 6));
    EXPECT_TRUE(Near(PixelBottomUp(img, kWidth * 3 / 4, kHeight / 3), {0, 166, 0, 255}, 6));
}

/// Fills a rectangle in screen pixels with one colour.
class BoxOverlay : public RenderOverlay {
public:
    // The box holds two corners, not a corner and a size: {10, 10, 11, 60} covers column 10 from
    // row 10 up to row 59.
    BoxOverlay(int order, Color c, Vector4 box) : sortOrder(order), color(c), rect(box) {}
    int SortOrder() const override { return sortOrder; }
    void DrawOverlay(int w, int h) override {
        // Kept for the test, which checks that the size passed in is the full screen's and not the
        // scaled one.
        lastSize = {w, h};
        const Vector2 a(rect.x, rect.y), b(rect.z, rect.w);
        // Two triangles that share the diagonal from a to b, six vertices in all.
        UiBatch::Draw(nullptr, {{{a.x, a.y}, {0, 0}, color}, {{b.x, a.y}, {1, 0}, color}, {{b.x, b.y}, {1, 1}, color},
                                {{a.x, a.y}, {0, 0}, color}, {{b.x, b.y}, {1, 1}, color}, {{a.x, b.y}, {0, 1}, color}});
    }
    int sortOrder;
    Color color;
    Vector4 rect;
    Vector2 lastSize{0};
};

// The 3D picture is drawn at half size and stretched, while overlays go on at full size. A line
// one pixel wide tells the two apart, because stretching would spread it over its neighbours.
TEST_F(SceneRenderTest, OverlaysDrawOverTheCamerasBySortOrderAndStaySharpAtAReducedRenderScale) {
    AddCamera("Camera", {0, 0, -5}, Color(0, 0, 1));
    auto red = std::make_shared<Material>("Unlit", "red");
    red->SetColor(Color(1, 0, 0));
    AddMesh("Ball", "sphere", {0, 0, 0}, red);
    auto* rs = scene->GetSystem<RenderSystem>();
    BoxOverlay top(5, Color(1, 1, 1), {10, 10, 11, 60});  // a one-pixel-wide white line
    BoxOverlay under(-5, Color(0, 0, 0), {0, 0, 30, 30});
    // The higher order is added first, so that drawing in the order of adding would put the black
    // box over the line.
    rs->AddOverlay(&top);
    rs->AddOverlay(&under);
    display->SetRenderScale(0.5f);
    const Image img = Frame("render_scale_half");
    display->SetRenderScale(1);
    // The system was given pointers to locals of this test, so they have to be taken out before
    // those go out of scope.
    rs->RemoveOverlay(&top);
    rs->RemoveOverlay(&under);
    EXPECT_EQ(top.lastSize, Vector2(kWidth, kHeight)) << "overlays get the full screen size";
    EXPECT_TRUE(Near(PixelBottomUp(img, kWidth / 2, kHeight / 2), {255, 0, 0, 255})) << "the 3D picture is stretched back";
    EXPECT_TRUE(Near(PixelBottomUp(img, 2, kHeight - 3), {0, 0, 255, 255}));
    // Row 20 lies inside both boxes, so white here shows the sort order at work.
    EXPECT_TRUE(Near(PixelBottomUp(img, 10, 20), {255, 255, 255, 255})) << "the higher sort order draws on top";
    EXPECT_TRUE(Near(PixelBottomUp(img, 12, 20), {0, 0, 0, 255})) << "the overlay is sharp: its neighbour pixel is untouched";
    EXPECT_TRUE(Near(PixelBottomUp(img, 10, 45), {255, 255, 255, 255}));
    // Row 45 is above the black box, so the line's neighbour is the blue clear colour, free of any
    // white.
    EXPECT_TRUE(Near(PixelBottomUp(img, 12, 45), {0, 0, 255, 255}));
}

}  // namespace
}  // namespace engine::test
