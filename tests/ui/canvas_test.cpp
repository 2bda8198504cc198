// Canvas: the width-matched scaler at three phone sizes, screen ↔ canvas
// points, the draw list (hierarchy order, canvas-group alpha, inactive and
// disabled parts left out) and the shadow copies.
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/shadow.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

// Lays out canvases for given pixel sizes and checks the resulting scale, corners, vertices and
// taps against numbers worked out by hand. UpdateLayout fixes the scale and the canvas size;
// BuildDrawList then turns the object tree into items whose vertices are already in screen pixels.
// Positions given to MakeBox and MakeRect are in canvas units, so an expected pixel is the unit
// value times the scale, measured from the anchor. The last test places the canvas in front of a
// camera and expects the same mapping to hold through projection.
class CanvasTest : public UiTest {};

TEST_F(CanvasTest, ScalerMatchesWidthAndTallerScreensGetTallerCanvases) {
    struct Case {
        int w, h;
        float scale;
        Vector2 size;
    };
    // The scale is the width over 720 and the canvas height is the screen height over that scale:
    // 1080 / 720 = 1.5, and 2160 / 1.5 = 1440.
    const Case cases[] = {
        {540, 960, 0.75f, {720, 1280}}, {720, 1280, 1, {720, 1280}}, {1080, 2160, 1.5f, {720, 1440}}};
    Canvas* canvas = MakeCanvas();
    // A 100 × 100 box hanging from the top centre.
    RectTransform* top =
        MakeRect("Top", canvas->transform(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {100, 100});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        canvas->UpdateLayout(c.w, c.h);
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale);
        EXPECT_TRUE(Near2(canvas->size(), c.size));
        const auto corners = top->GetWorldCorners();
        // Corner 1 is the top left and corner 3 the bottom right. At 540 × 960 the box is 75
        // pixels wide, so they are (232.5, 960) and (307.5, 885).
        EXPECT_TRUE(Near2(Vector2(corners[1]), {c.w / 2.0f - 50 * c.scale, static_cast<float>(c.h)}));
        EXPECT_TRUE(Near2(Vector2(corners[3]), {c.w / 2.0f + 50 * c.scale, c.h - 100 * c.scale}));
        // Screen → canvas: the screen's top-right corner is the canvas's top-right corner.
        EXPECT_TRUE(
            Near2(canvas->ScreenToCanvas({static_cast<float>(c.w), static_cast<float>(c.h)}), c.size * 0.5f));
        // Local points are measured from the pivot, here the middle of the top edge. Ten units
        // down is 10 * scale pixels on screen, so each size gives the same (0, -10).
        Vector2 local;
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(
            top, {c.w / 2.0f, c.h - 10 * c.scale}, nullptr, local));
        EXPECT_TRUE(Near2(local, {0, -10}));
    }
}

TEST_F(CanvasTest, DrawListIsInHierarchyOrderWithGroupAlpha) {
    Canvas* canvas = MakeCanvas();
    UiImage* back = MakeBox("Back", canvas->transform(), {0, 0}, {300, 300});
    UiImage* front = MakeBox("Front", back->transform(), {0, 0}, {100, 100});
    UiImage* hidden = MakeBox("Hidden", canvas->transform(), {0, 0}, {50, 50});
    UiImage* disabled = MakeBox("Disabled", canvas->transform(), {0, 0}, {50, 50});
    UiImage* last = MakeBox("Last", canvas->transform(), {0, 200}, {50, 50});
    hidden->gameObject->SetActive(false);
    disabled->SetEnabled(false);
    back->color = Color(1, 0, 0, 0.8f);
    auto* outer = back->gameObject->AddComponent<CanvasGroup>();
    auto* inner = front->gameObject->AddComponent<CanvasGroup>();
    outer->SetAlpha(0.5f);
    inner->SetAlpha(0.5f);

    std::vector<UiDrawItem> items;
    canvas->BuildDrawList(items);
    // Five boxes were made; the inactive one and the disabled one give no item.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].graphic, back);
    EXPECT_EQ(items[1].graphic, front);  // children over parents
    EXPECT_EQ(items[2].graphic, last);   // later siblings over earlier ones
    // The graphic's own alpha is multiplied by that of its group, giving 0.4 here; the front box
    // lies under both groups, so it gets 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(items[0].vertices[0].color.a, 0.8f * 0.5f);
    EXPECT_FLOAT_EQ(items[1].vertices[0].color.a, 0.25f);
    EXPECT_FLOAT_EQ(items[2].vertices[0].color.a, 1);
    EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(front->gameObject), 0.25f);

    // A group that ignores its parents stops the product; a faded-out subtree draws nothing.
    inner->ignoreParentGroups = true;
    // The same vector is passed again without clearing: BuildDrawList replaces its contents, which
    // the count of 1 further down depends on.
    canvas->BuildDrawList(items);
    EXPECT_FLOAT_EQ(items[1].vertices[0].color.a, 0.5f);
    outer->SetAlpha(0);
    // Has to be switched off again, or the front box would keep its own 0.5 and not take on the
    // parent's zero.
    inner->ignoreParentGroups = false;
    canvas->BuildDrawList(items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].graphic, last);
    // Alpha is kept within 0..1.
    outer->SetAlpha(3);
    EXPECT_FLOAT_EQ(outer->alpha(), 1);
    outer->SetAlpha(-1);
    EXPECT_FLOAT_EQ(outer->alpha(), 0);
}

TEST_F(CanvasTest, VerticesLandOnScreenPixelsAtEveryScale) {
    Canvas* canvas = MakeCanvas();
    // Centred at x = 100 and 200 wide, the box runs from 0 to 200 units across and from -50 to 50
    // up.
    MakeBox("Box", canvas->transform(), {100, 0}, {200, 100});
    canvas->UpdateLayout(1080, 1920);
    std::vector<UiDrawItem> items;
    canvas->BuildDrawList(items);
    ASSERT_EQ(items.size(), 1u);
    // The bounds start inside out, so the first vertex replaces both.
    Vector2 lo(1e9f), hi(-1e9f);
    for (const auto& v : items[0].vertices) lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
    // Scale 1.5 about the screen centre (540, 960).
    EXPECT_TRUE(Near2(lo, {540 + 0 * 1.5f, 960 - 50 * 1.5f}));
    // With the lower corner at (540, 885), the upper one comes to (840, 1035).
    EXPECT_TRUE(Near2(hi, {540 + 200 * 1.5f, 960 + 50 * 1.5f}));
}

TEST_F(CanvasTest, ShadowAndOutlineDrawCopiesUnderTheGraphic) {
    Canvas* canvas = MakeCanvas();
    UiImage* box = MakeBox("Box", canvas->transform(), {0, 0}, {10, 10});
    box->color = Color(1, 1, 1, 0.5f);
    auto* shadow = box->gameObject->AddComponent<Shadow>();
    shadow->effectColor = Color(0, 0, 0, 1);
    shadow->effectDistance = {3, -3};
    std::vector<UiDrawItem> items;
    canvas->BuildDrawList(items);
    // Six vertices for the shadow copy, then six for the box itself. Vertices 0 and 6 are
    // therefore the same corner, and their difference is the effect distance.
    ASSERT_EQ(items[0].vertices.size(), 12u);
    EXPECT_TRUE(Near2(items[0].vertices[0].position - items[0].vertices[6].position, {3, -3}));
    EXPECT_FLOAT_EQ(items[0].vertices[0].color.a, 0.5f);  // the shadow fades with its graphic
    EXPECT_FLOAT_EQ(items[0].vertices[0].color.r, 0);
    shadow->outline = true;
    canvas->BuildDrawList(items);
    // Five quads of six vertices: four copies and the graphic, against one copy and the graphic
    // for a plain shadow.
    EXPECT_EQ(items[0].vertices.size(), 30u);
}

TEST_F(CanvasTest, CameraCanvasStandsInFrontOfItsCameraAndStillTakesTaps) {
    // A camera without a display target sees 540 × 960 pixels.
    GameObject* camObject = GameObject::Create("UICamera", nullptr, scene);
    // The camera is moved and turned away from the origin, so a layout that ignored its position
    // or rotation would miss the points below.
    camObject->transform()->SetPosition({1, 2, 3});
    camObject->transform()->SetLocalEulerAngles({0, 30, 0});
    auto* cam = camObject->AddComponent<Camera>();
    Canvas* canvas = MakeCanvas();
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    canvas->planeDistance = 10;
    RectTransform* corner =
        MakeRect("Corner", canvas->transform(), {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100});
    auto* button = corner->gameObject->AddComponent<UiImage>()->gameObject->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    canvas->UpdateLayout(540, 960);

    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.75f);
    // The canvas centre is 10 units ahead of the camera; its top-right corner projects to the screen's.
    const Vector3 centre = canvas->transform()->position();
    // The dot product with the forward direction measures the distance along the view axis, which
    // is what planeDistance sets.
    EXPECT_NEAR(glm::dot(centre - camObject->transform()->position(), camObject->transform()->forward()), 10,
                1e-3);
    // Corner 2 is the top right, which for this rectangle is also the canvas's own corner.
    const Vector3 topRight = corner->GetWorldCorners()[2];
    const Vector3 onScreen = cam->WorldToScreenPoint(topRight);
    EXPECT_TRUE(Near2(Vector2(onScreen), {540, 960}, 0.05f));
    EXPECT_NEAR(onScreen.z, 10, 1e-3);
    // Corner 0 is the bottom left: 100 units at scale 0.75 are 75 pixels, so it lands at (465,
    // 885).
    EXPECT_TRUE(Near2(Vector2(canvas->GetScreenCorners(corner)[0]), {540 - 75, 960 - 75}, 0.05f));

    Vector2 local;
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(corner, {540 - 15, 960 - 30}, cam, local));
    // The pivot is the top-right corner, so points inside are negative: 15 / 0.75 = 20 units left
    // and 30 / 0.75 = 40 units down.
    EXPECT_TRUE(Near2(local, {-20, -40}, 0.05f));
    // Thirty pixels in from both edges is inside the 75-pixel button; the second tap, 100 pixels
    // in, falls to its left and must not count.
    Tap(540 - 30, 960 - 30);
    EXPECT_EQ(clicks, 1);
    Tap(540 - 100, 960 - 30);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace uitest
