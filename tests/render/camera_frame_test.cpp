// CameraFrame: a camera's frame worked out without GL (the null display) —
// what it culls, where it draws and what it clears, which lights reach a
// surface, how a material shades it, and the order of the queues.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/asset.h"
#include "engine/core/core_types.h"
#include "engine/core/engine_context.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/blur_effect.h"
#include "engine/render/camera.h"
#include "engine/render/camera_frame.h"
#include "engine/render/display.h"
#include "engine/render/light.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_texture.h"
#include "engine/render/render_types.h"
#include "engine/render/texture.h"

namespace engine::test {
namespace {

/// A camera at the origin looking along +z over a null display of 720 × 1280.
class CameraFrameTest : public ::testing::Test {
protected:
    // The order matters: the context is cleared before the types are registered, and the scene is
    // made active before the camera, because GameObject::Create is called without a scene here.
    void SetUp() override {
        EngineContext::Reset();
        RegisterCoreTypes();
        RegisterRenderTypes();
        ASSERT_TRUE(display.Open(DisplayMode::None, 720, 1280));
        SceneManager::SetActiveScene(std::make_unique<Scene>("camera frame"));
        cam = GameObject::Create("Camera")->AddComponent<Camera>();
        cam->fieldOfView = 60;
        cam->clearFlags = CameraClearFlags::SolidColor;
    }
    // The context goes first, while the display is still open, and the display is closed last.
    void TearDown() override {
        EngineContext::Reset();
        display.Close();
    }
    // Puts a unit box centred on the given point. Boxes given the same material share it, and
    // without one each box gets a new Lit material of its own. The returned pointer doesn't own
    // the renderer.
    MeshRenderer* AddBox(const char* name, Vector3 at, std::shared_ptr<Material> m = nullptr) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = MeshFactory::Box();
        // The parameter is moved from only when it is set, and nothing reads it afterwards.
        r->SetSharedMaterial(m ? std::move(m) : std::make_shared<Material>("Lit"));
        return r;
    }
    // Light reaches no farther than range from the given point, so tests place lamps by their
    // distance to a box's surface, not to its centre.
    Light* AddPointLight(Vector3 at, float range, float intensity) {
        GameObject* go = GameObject::Create("Lamp");
        go->transform()->SetPosition(at);
        auto* l = go->AddComponent<Light>();
        l->lightType = LightType::Point;
        l->range = range;
        l->intensity = intensity;
        return l;
    }

    Display display;
    Camera* cam = nullptr;
};

// Each box except the first fails just one condition: behind, to the side, too far, wrong layer or
// disabled. A missing check would therefore show up as one extra name in the list.
TEST_F(CameraFrameTest, OnlyRenderersInTheViewVolumeAndTheCullingMaskAreDrawn) {
    MeshRenderer* ahead = AddBox("ahead", {0, 0, 10});
    AddBox("behind", {0, 0, -10});
    AddBox("far off to the side", {200, 0, 10});
    AddBox("past the far plane", {0, 0, 2000});
    MeshRenderer* other = AddBox("other layer", {0, 0, 12});
    other->gameObject->layer = 5;
    MeshRenderer* off = AddBox("switched off", {0, 0, 14});
    // This box stays on the default layer and in view, so only the disabled state can keep it out
    // of the first list.
    off->SetEnabled(false);
    cam->cullingMask = ~(1 << 5);
    EXPECT_EQ(FramePlanner::Visible(*cam), std::vector<Renderer*>{ahead});
    // The mask turned round: now only layer 5 passes. It also proves that the box at z 12 was in
    // view all along and that the mask alone had hidden it.
    cam->cullingMask = 1 << 5;
    EXPECT_EQ(FramePlanner::Visible(*cam), std::vector<Renderer*>{other});
}

// Near opaque surfaces drawn first let the depth test reject what they hide, while blending needs
// the farthest transparent surface first. The queue number outranks distance: the box at z 40 in
// queue 1000 leads, then come z 5, 15 and 30.
TEST_F(CameraFrameTest, OpaqueItemsGoFrontToBackAndTransparentOnesBackToFront) {
    auto glass = std::make_shared<Material>("Transparent");
    AddBox("far", {0, 0, 30});
    AddBox("near", {0, 0, 5});
    AddBox("middle", {0, 0, 15});
    AddBox("far glass", {0, 0, 25}, glass);
    AddBox("near glass", {0, 0, 8}, glass);
    auto early = std::make_shared<Material>("Lit");
    early->SetRenderQueue(1000);  // an earlier queue comes first whatever its distance
    AddBox("early but far", {0, 0, 40}, early);
    const CameraFrame f = FramePlanner::Plan(*cam);
    // Names are compared instead of pointers so that a failure prints a readable order. The opaque
    // boxes were created far, near, middle, so creation order alone would not pass.
    std::vector<std::string> opaque, transparent;
    for (const DrawItem& it : f.opaque) opaque.push_back(it.renderer->gameObject->name);
    for (const DrawItem& it : f.transparent) transparent.push_back(it.renderer->gameObject->name);
    EXPECT_EQ(opaque, (std::vector<std::string>{"early but far", "near", "middle", "far"}));
    EXPECT_EQ(transparent, (std::vector<std::string>{"far glass", "near glass"}));
}

// Plans a new frame after each change to the camera, since a planned frame keeps the values it was
// worked out with. The first half covers the clear flags, the second the target and viewport.
TEST_F(CameraFrameTest, TheClearFollowsTheClearFlagsAndAPartViewportIsScissored) {
    struct Case {
        CameraClearFlags flags;
        bool color, depth;
    } cases[] = {
        {CameraClearFlags::Skybox, true, true},
        {CameraClearFlags::SolidColor, true, true},
        {CameraClearFlags::Depth, false, true},
        {CameraClearFlags::Nothing, false, false},
    };
    for (const Case& c : cases) {
        cam->clearFlags = c.flags;
        const CameraFrame f = FramePlanner::Plan(*cam);
        EXPECT_EQ(f.clearColor, c.color) << static_cast<int>(c.flags);
        EXPECT_EQ(f.clearDepth, c.depth) << static_cast<int>(c.flags);
    }
    // Without graphics the display is no target, but the frame is still worked out.
    EXPECT_EQ(FramePlanner::Plan(*cam).target, FrameTarget::None);
    cam->targetTexture = std::make_shared<RenderTexture>(256, 128);
    CameraFrame whole = FramePlanner::Plan(*cam);
    EXPECT_EQ(whole.target, FrameTarget::Texture);
    EXPECT_EQ(whole.view.viewportPixels, Vector4(0, 0, 256, 128));
    EXPECT_FALSE(whole.PartialViewport());
    // The rect is in fractions of the target as x, y, width, height. On 256 × 128 pixels a start
    // of 0.5 gives x 128 and a width of 0.5 gives 128, so the view no longer fills the target and
    // needs the scissor.
    cam->rect = Vector4(0.5f, 0, 0.5f, 1);
    const CameraFrame half = FramePlanner::Plan(*cam);
    EXPECT_EQ(half.view.viewportPixels, Vector4(128, 0, 128, 128));
    EXPECT_TRUE(half.PartialViewport());
}

// Two rectangles are at work: viewport, where the finished picture lands, and view.viewportPixels,
// where the scene is drawn before the blur.
TEST_F(CameraFrameTest, ABlurredCameraDrawsIntoTheBlursSmallerWorkTexture) {
    cam->targetTexture = std::make_shared<RenderTexture>(400, 200);
    auto* blur = cam->gameObject->AddComponent<BlurEffect>();
    // 400 × 200 divided by 4 on both sides gives the 100 × 50 work area expected below. It fills
    // its work texture, so it doesn't count as a partial viewport.
    blur->downsample = 4;
    CameraFrame f = FramePlanner::Plan(*cam);
    EXPECT_EQ(f.blur, blur);
    EXPECT_EQ(f.viewport, Vector4(0, 0, 400, 200)) << "the blurred picture lands on the whole viewport";
    EXPECT_EQ(f.view.viewportPixels, Vector4(0, 0, 100, 50)) << "the view is drawn at a quarter size";
    EXPECT_FALSE(f.PartialViewport());
    // A disabled effect must vanish from the plan altogether, which also brings the view back to
    // full size.
    blur->SetEnabled(false);
    f = FramePlanner::Plan(*cam);
    EXPECT_EQ(f.blur, nullptr);
    EXPECT_EQ(f.view.viewportPixels, Vector4(0, 0, 400, 200));
}

// Reach is measured from the box's surface. Its top is at y 0.5, so the lamp at y 12 is 11.5 away
// with a range of 5 and drops out despite intensity 100, while the dim one is 1.5 from the side
// with a range of 4 and stays.
TEST_F(CameraFrameTest, TheStrongestLightsThatReachASurfaceShadeItPerPixelFirst) {
    AddBox("floor", {0, 0, 10});  // a unit box around (0, 0, 10)
    Light* near = AddPointLight({0, 2, 10}, 5, 1);      // 1.5 from the box
    Light* bright = AddPointLight({0, 3, 10}, 10, 3);   // farther, brighter
    AddPointLight({0, 12, 10}, 5, 100);                 // out of reach however bright
    Light* dim = AddPointLight({2, 0, 10}, 4, 0.5f);
    // The limit is a static setting read while planning, so the frame is planned again whenever it
    // changes.
    QualitySettings::pixelLightCount = 1;
    CameraFrame f = FramePlanner::Plan(*cam);
    ASSERT_EQ(f.opaque.size(), 1u);
    const Shading& s = f.opaque[0].shading;
    // Three lamps reach the box. One fits the per-pixel limit and the other two fall to the vertex
    // stage; the lights array lists the per-pixel one first, then the rest by strength.
    EXPECT_EQ(s.variant.pixelLights, 1);
    EXPECT_EQ(s.variant.vertexLights, 2);
    EXPECT_EQ(s.lights[0], bright);
    EXPECT_EQ(s.lights[1], near);
    EXPECT_EQ(s.lights[2], dim);
    QualitySettings::pixelLightCount = 0;
    f = FramePlanner::Plan(*cam);
    // With no per-pixel light allowed, none of the three is lost: all move to the vertex stage.
    EXPECT_EQ(f.opaque[0].shading.variant.pixelLights, 0);
    EXPECT_EQ(f.opaque[0].shading.variant.vertexLights, 3);
    // More lights than a shader takes: the weakest are left out.
    for (int i = 0; i < QualitySettings::kMaxPointLights; ++i) AddPointLight({0, 1, 10}, 10, 5);
    f = FramePlanner::Plan(*cam);
    EXPECT_EQ(f.opaque[0].shading.variant.vertexLights, QualitySettings::kMaxPointLights);
    // The new lamps alone fill every slot, so the older ones with intensities 3, 1 and 0.5 have to
    // be gone. The loop reads each slot and relies on the array being full.
    for (Light* l : f.opaque[0].shading.lights) EXPECT_EQ(l->intensity, 5) << "only the four brightest";
}

// Calls ShadingFor directly with a view and a surface made by hand instead of planning a whole
// frame. Each row switches on one feature, or gives a reason why that feature may be left out.
TEST_F(CameraFrameTest, AMaterialShadesWithTheCheapestVariantThatLooksTheSame) {
    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>();
    auto picture = std::make_shared<RenderTexture>(64, 64);
    auto painted = Texture::FromImage(Image(4, 4), "painted");
    struct Case {
        const char* what;
        const char* shader;
        std::shared_ptr<Texture> mainTexture, reflection;
        float reflectionStrength, specular;
        Vector3 sunEuler;
        bool textured, softSprite, reflects, highlight;
    } cases[] = {
        {"a painted texture is sampled", "Lit", painted, nullptr, 0, 0, {50, 0, 0}, true, false, false, false},
        {"white is no texture", "Lit", Texture::White(), nullptr, 0, 0, {50, 0, 0}, false, false, false, false},
        {"the soft sprite is computed", "UnlitTransparent", Texture::SoftSprite(), nullptr, 0, 0, {50, 0, 0}, false, true, false, false},
        {"a floor with its picture reflects", "ReflectiveFloor", nullptr, picture, 0.5f, 0, {50, 0, 0}, false, false, true, false},
        {"without a picture it does not", "ReflectiveFloor", nullptr, nullptr, 0.5f, 0, {50, 0, 0}, false, false, false, false},
        {"nor at strength 0", "ReflectiveFloor", nullptr, picture, 0, 0, {50, 0, 0}, false, false, false, false},
        {"a glossy floor with the sun ahead shows its highlight", "Lit", nullptr, nullptr, 0, 1, {20, 180, 0}, false, false, false, true},
        {"with the sun behind the camera it cannot show", "Lit", nullptr, nullptr, 0, 1, {20, 0, 0}, false, false, false, false},
    };
    // The material is new in every row, so no property carries over; the sun and the camera are
    // shared and are set again each time.
    for (const Case& c : cases) {
        auto m = std::make_shared<Material>(c.shader);
        m->SetMainTexture(c.mainTexture);
        m->SetTexture("_ReflectionTex", c.reflection);
        m->SetFloat("_ReflectionStrength", c.reflectionStrength);
        m->SetFloat("_Specular", c.specular);
        // Glossiness is equal in all rows, which leaves the specular strength and the sun's angle
        // to decide about the highlight.
        m->SetFloat("_Glossiness", 0.9f);
        sun->transform()->SetEulerAngles(c.sunEuler);
        // A floor below the camera, which looks ahead and a little down.
        cam->transform()->SetEulerAngles({10, 0, 0});
        DrawSurface floor;
        floor.where = Vector3(0, -2, 10);
        floor.flat = true;
        CameraView view;
        // Takes the camera's values as they are now, so the camera has to be turned first.
        view.LookThrough(*cam);
        // No frame is planned here, so the sun is put into the view by hand.
        view.directional = sun->GetComponent<Light>();
        const SurfaceVariant v = FramePlanner::ShadingFor(view, *m, floor).variant;
        EXPECT_EQ(v.textured, c.textured) << c.what;
        EXPECT_EQ(v.softSprite, c.softSprite) << c.what;
        EXPECT_EQ(v.reflection, c.reflects) << c.what;
        EXPECT_EQ(v.specular, c.highlight) << c.what;
    }
}

}  // namespace
}  // namespace engine::test
