// RectTransform layout: a table of anchor / pivot / size cases against a
// known parent rectangle, offsets, nesting, scale and rotation about the
// pivot, re-parenting both ways, size with current anchors, direct moves of
// localPosition, and the "rect" block of scene files.
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

// Each test starts with a parent whose centred pivot lies at the canvas centre, unrotated and
// unscaled. A point in the parent's space is therefore also a canvas-centred point, and expected
// corners can go straight to Screen() without adding the parent's position.
class RectTransformTest : public UiTest {
protected:
    RectTransform* parent = nullptr;
    void SetUp() override {
        UiTest::SetUp();
        Canvas* canvas = MakeCanvas();
        // A 400 × 200 parent centred on the canvas: its rect is (-200, -100, 400, 200).
        parent = MakeRect("Parent", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                          {400, 200});
    }
};

// Five layout inputs and the two results they must give. `size` is a sizeDelta, added to the span
// between the anchors, so it is the real size only when both anchors coincide and may be negative
// when they are apart.
struct LayoutCase {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, pos, size;
    Rect rect;      ///< expected rect (relative to the pivot)
    Vector2 local;  ///< expected pivot place in the parent's space
};

// Worked example, "stretched, pivot off centre": the anchors span the whole parent, so the size is
// 400 × 200 plus a zero delta. The rect starts at minus pivot times size, (-0.25 * 400, -0.75 *
// 200) = (-100, -150). The pivot's reference point is the same fraction of the anchor span, (-200
// + 100, -100 + 150) = (-100, 50), and adding the position (4, -4) gives (-96, 46).
TEST_F(RectTransformTest, LayoutTable) {
    const LayoutCase cases[] = {
        {"point anchor, centred pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {10, 20},
         {100, 50},
         {-50, -25, 100, 50},
         {10, 20}},
        {"bottom-left anchor and pivot",
         {0, 0},
         {0, 0},
         {0, 0},
         {5, 5},
         {30, 40},
         {0, 0, 30, 40},
         {-195, -95}},
        {"stretched both ways, inset",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -10},
         {-190, -95, 380, 190},
         {0, 0}},
        {"top bar stretched across",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, -10},
         {0, 60},
         {-200, -60, 400, 60},
         {0, 90}},
        {"bottom-right anchor, pivot at its corner",
         {1, 0},
         {1, 0},
         {1, 0},
         {-10, 10},
         {50, 50},
         {-50, 0, 50, 50},
         {190, -90}},
        {"stretched, pivot off centre",
         {0, 0},
         {1, 1},
         {0.25f, 0.75f},
         {4, -4},
         {0, 0},
         {-100, -150, 400, 200},
         {-96, 46}},
        {"left half", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-100, -100, 200, 200}, {-100, 0}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform* rt = MakeRect(c.what, parent, c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size);
        const Rect r = rt->rect();
        EXPECT_TRUE(Near2(r.min(), c.rect.min()));
        EXPECT_TRUE(Near2(r.size(), c.rect.size()));
        EXPECT_TRUE(Near2({rt->localPosition.x, rt->localPosition.y}, c.local));
        // The offsets are the corners relative to their anchors.
        EXPECT_TRUE(Near2(rt->offsetMin(), c.pos - c.size * c.pivot));
        // This uses the delta, not the real size: for the inset case (-20, -10) * 0.5 gives
        // offsets (10, 5) and (-10, -5), which is how far each corner lies inside the parent.
        EXPECT_TRUE(Near2(rt->offsetMax(), c.pos + c.size * (Vector2(1) - c.pivot)));
        // World corners: the canvas centre is the screen centre at scale 1.
        const auto corners = rt->GetWorldCorners();
        // Corner 0 is the bottom-left and corner 2 the upper-right. Adding the rect's corner to
        // the pivot's place is enough because nothing here is scaled or rotated.
        EXPECT_TRUE(Near2(Vector2(corners[0]), Screen(c.local + c.rect.min())));
        EXPECT_TRUE(Near2(Vector2(corners[2]), Screen(c.local + c.rect.max())));
    }
}

// Offsets are another view of position and size. The size delta is offsetMax - offsetMin = (-40,
// -60), and the position is offsetMin plus pivot times that delta, (10 - 20, 20 - 30) = (-10,
// -10). Setting one corner must therefore rewrite both values to hold the other corner still.
TEST_F(RectTransformTest, SettingOffsetsMovesOneCornerOnly) {
    RectTransform* rt = MakeRect("R", parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    EXPECT_TRUE(Near2(rt->offsetMin(), {10, 20}));
    EXPECT_TRUE(Near2(rt->offsetMax(), {-30, -40}));
    EXPECT_TRUE(Near2(rt->sizeDelta(), {-40, -60}));
    EXPECT_TRUE(Near2(rt->anchoredPosition(), {-10, -10}));
    const auto c = rt->GetWorldCorners();
    EXPECT_TRUE(Near2(Vector2(c[0]), Screen({-190, -80})));
    EXPECT_TRUE(Near2(Vector2(c[2]), Screen({170, 60})));
    // A second SetOffsetMin leaves the upper-right corner where it is.
    rt->SetOffsetMin({0, 0});
    EXPECT_TRUE(Near2(Vector2(rt->GetWorldCorners()[2]), Screen({170, 60})));
}

// The child spans (-40, -5) to (60, 45). The grandchild stretches over it and the great-grandchild
// hangs on its upper-right corner, so their corners match the child's own.
TEST_F(RectTransformTest, NestedRectsFollowTheirParentsSize) {
    RectTransform* child =
        MakeRect("Child", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50});
    RectTransform* grand = MakeRect("Grand", child, {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0});
    RectTransform* great = MakeRect("Great", grand, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10});
    EXPECT_TRUE(Near2(Vector2(grand->GetWorldCorners()[0]), Screen({-40, -5})));
    EXPECT_TRUE(Near2(Vector2(great->GetWorldCorners()[2]), Screen({60, 45})));
    // Growing the child moves the stretched and corner-anchored descendants with it.
    child->SetSizeDelta({200, 50});
    // Only the child was resized, so these results must reach two levels down. Around its pivot at
    // x = 10, a width of 200 spans -90 to 110.
    EXPECT_TRUE(Near2(Vector2(grand->GetWorldCorners()[0]), Screen({-90, -5})));
    EXPECT_TRUE(Near2(Vector2(great->GetWorldCorners()[2]), Screen({110, 45})));
    EXPECT_FLOAT_EQ(grand->rect().width, 200);
}

TEST_F(RectTransformTest, ScaleAndRotationActAboutThePivot) {
    // With the pivot at the bottom-left, doubling the scale leaves that corner at the canvas
    // centre and pushes only the opposite one out to (200, 100).
    RectTransform* rt = MakeRect("R", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50});
    rt->localScale = Vector3(2, 2, 1);
    auto c = rt->GetWorldCorners();
    EXPECT_TRUE(Near2(Vector2(c[0]), Screen({0, 0})));
    EXPECT_TRUE(Near2(Vector2(c[2]), Screen({200, 100})));

    rt->localScale = Vector3(1);
    // The anchored position stays (0, 0), so the new pivot lands on the anchor and the rect
    // becomes centred there. Half scale then gives 25 × 12.5 on each side.
    rt->SetPivot({0.5f, 0.5f});
    rt->localScale = Vector3(0.5f, 0.5f, 1);
    c = rt->GetWorldCorners();
    EXPECT_TRUE(Near2(Vector2(c[0]), Screen({-25, -12.5f})));
    EXPECT_TRUE(Near2(Vector2(c[2]), Screen({25, 12.5f})));

    // A quarter turn counter-clockwise about the centre pivot.
    rt->localScale = Vector3(1);
    rt->SetLocalEulerAngles({0, 0, 90});
    c = rt->GetWorldCorners();
    // A quarter turn maps (x, y) to (-y, x), so (-50, -25) becomes (25, -50). The corner indices
    // belong to the rect and turn with it, so corner 0 is no longer the lowest-left point on
    // screen.
    EXPECT_TRUE(Near2(Vector2(c[0]), Screen({25, -50}), 1e-2f));  // bottom-left went to the lower right
    EXPECT_TRUE(Near2(Vector2(c[2]), Screen({-25, 50}), 1e-2f));
    EXPECT_NEAR(rt->localEulerAngles().z, 90, 1e-3);
}

TEST_F(RectTransformTest, ReparentingKeepsLayoutOrWorldPlacement) {
    RectTransform* other = MakeRect("Other", parent->parent(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100});
    RectTransform* rt = MakeRect("R", parent, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {40, 40});
    const Vector2 worldBefore(rt->GetWorldCorners()[0]);

    // Keeping the world placement leaves anchors and size alone, so the anchored position has to
    // absorb the move. The pivot stays at canvas (180, 80), which is (440, 620) from the new
    // anchor at (-260, -540).
    rt->SetParent(other, true);
    EXPECT_TRUE(Near2(Vector2(rt->GetWorldCorners()[0]), worldBefore));
    EXPECT_TRUE(Near2(rt->sizeDelta(), {40, 40}));
    EXPECT_TRUE(Near2(rt->anchorMin(), {1, 1}));

    rt->SetParent(parent, false);  // layout values stay: anchoredPosition as it is now, under the old parent
    const Vector2 kept = rt->anchoredPosition();
    rt->SetParent(other, false);
    EXPECT_TRUE(Near2(rt->anchoredPosition(), kept));
    // Anchored at the top-right of `other`, whose top-right is at canvas (−260, −540).
    EXPECT_TRUE(Near2({rt->localPosition.x, rt->localPosition.y}, Vector2(100, 100) + kept));
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsAndDirectMoves) {
    RectTransform* rt = MakeRect("R", parent, {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The anchors span half the parent's width and its full height, 200 × 200, so the requested
    // sizes are stored as deltas: 150 - 200 = -50 and 80 - 200 = -120.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 150);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 80);
    EXPECT_FLOAT_EQ(rt->rect().width, 150);
    EXPECT_FLOAT_EQ(rt->rect().height, 80);
    EXPECT_TRUE(Near2(rt->sizeDelta(), {-50, -120}));

    // Moving the transform directly (world or local) shows up in anchoredPosition.
    rt->localPosition.x += 7;
    EXPECT_TRUE(Near2(rt->anchoredPosition(), {7, 0}));
    const Vector3 p = rt->position();
    rt->SetPosition(p + Vector3(0, 5, 0));
    EXPECT_TRUE(Near2(rt->anchoredPosition(), {7, 5}));
    // ...and survives a relayout caused by the parent.
    parent->SetSizeDelta({600, 200});
    EXPECT_TRUE(Near2(rt->anchoredPosition(), {7, 5}));
    EXPECT_TRUE(Near2({rt->localPosition.x, rt->localPosition.y}, Vector2(-150 + 7, 5)));
}

// The block may give a rect by offsets or by position and size. "Bad" has a string where a pivot
// pair belongs: it must be reported while its siblings still load.
TEST_F(RectTransformTest, SceneFileRectBlockAndBadValues) {
    const char* json = R"({"objects": [
        {"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}], "children": [
            {"name": "Panel", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [10, 10], "offsetMax": [-10, -10]},
             "children": [{"name": "Title", "rect": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
                                                     "anchoredPosition": [0, -5], "sizeDelta": [200, 40], "localEulerAngles": [0, 0, 30]}},
                          {"name": "Bad", "rect": {"pivot": "middle"}}]}]}]})";
    std::vector<std::string> errors;
    LogCapture log;
    auto built = SceneLoader::Build(Json::parse(json), "ui_fixture.json", &errors);
    // The raw pointer is taken first because the move below leaves `built` empty.
    Scene* s = built.get();
    SceneManager::SetActiveScene(std::move(built));
    s->ActivateLoaded();
    auto* panel = dynamic_cast<RectTransform*>(s->FindByPath("Canvas/Panel")->transform());
    auto* title = dynamic_cast<RectTransform*>(s->FindByPath("Canvas/Panel/Title")->transform());
    ASSERT_TRUE(panel && title);
    // The canvas is 720 × 1280 units, and an inset of 10 on every side leaves 700 × 1260.
    EXPECT_FLOAT_EQ(panel->rect().width, 700);
    EXPECT_FLOAT_EQ(panel->rect().height, 1260);
    // The title hangs from the panel's top edge, 1260 / 2 = 630 above its centre, lowered by 5.
    EXPECT_TRUE(Near2({title->localPosition.x, title->localPosition.y}, {0, 625}));
    EXPECT_NEAR(title->localEulerAngles().z, 30, 1e-3);
    // This has to stop the test, since back() on an empty vector is undefined.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("Canvas/Panel/Bad"), std::string::npos) << errors.back();
}

}  // namespace
}  // namespace uitest
