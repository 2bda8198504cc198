// Graphics: fill amount kept in range, filled meshes cover the right share
// of the rectangle (horizontal, vertical, radial), sliced borders keep their
// size, preserveAspect, raw image uvs, and text measurement and wrapping on
// the real DejaVu faces.
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "engine/core/type_builder.h"
#include "engine/render/texture.h"
#include "engine/ui/font.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

float Area(const UiMesh& m) {
    float a = 0;
    for (size_t i = 0; i + 2 < m.vertices.size(); i += 3) {
        const Vector2 p = m.vertices[i].position, q = m.vertices[i + 1].position,
                      r = m.vertices[i + 2].position;
        a += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
}

Vector2 MinCorner(const UiMesh& m) {
    Vector2 lo(1e9f);
    for (const auto& v : m.vertices) lo = glm::min(lo, v.position);
    return lo;
}
Vector2 MaxCorner(const UiMesh& m) {
    Vector2 hi(-1e9f);
    for (const auto& v : m.vertices) hi = glm::max(hi, v.position);
    return hi;
}

class GraphicTest : public UiTest {
protected:
    Canvas* canvas = nullptr;
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
    }
};

TEST_F(GraphicTest, FillAmountStaysWithinZeroAndOne) {
    UiImage* img = MakeBox("Img", canvas->transform(), {0, 0}, {100, 100});
    const std::pair<float, float> cases[] = {{0.3f, 0.3f}, {-0.5f, 0}, {1.7f, 1}, {NAN, 0}, {1, 1}, {0, 0}};
    for (auto [in, want] : cases) {
        img->SetFillAmount(in);
        EXPECT_FLOAT_EQ(img->fillAmount(), want) << "set " << in;
    }
}

TEST_F(GraphicTest, FilledMeshesCoverTheirShare) {
    UiImage* img = MakeBox("Img", canvas->transform(), {0, 0}, {200, 100});
    img->type = ImageType::Filled;
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
    };
    const Case cases[] = {
        {FillMethod::Horizontal, 0, true, 0.25f}, {FillMethod::Horizontal, 1, true, 0.6f},
        {FillMethod::Vertical, 0, true, 0.5f},    {FillMethod::Radial360, 0, true, 0.125f},
        {FillMethod::Radial360, 2, false, 0.5f},  {FillMethod::Radial360, 1, true, 0.75f},
        {FillMethod::Radial360, 3, true, 1},      {FillMethod::Radial180, 0, true, 0.5f},
        {FillMethod::Radial90, 0, false, 0.5f},   {FillMethod::Radial360, 0, true, 0},
    };
    UiMesh mesh;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EnumNames<FillMethod>::names[static_cast<int>(c.method)]) + " origin " +
                     std::to_string(c.origin) + " amount " + std::to_string(c.amount));
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillClockwise = c.clockwise;
        img->SetFillAmount(c.amount);
        img->PopulateMesh(mesh, {});
        // In the unit square a sweep's share of the area equals the fill only for
        // symmetric cuts; these cases are all symmetric about the sweep's centre line.
        EXPECT_NEAR(Area(mesh), 200 * 100 * c.amount, 200 * 100 * 0.002f);
    }
    // Horizontal from the right: the filled part touches the right edge.
    img->fillMethod = FillMethod::Horizontal;
    img->fillOrigin = 1;
    img->SetFillAmount(0.25f);
    img->PopulateMesh(mesh, {});
    EXPECT_TRUE(Near2(MinCorner(mesh), {50, -50}));
    EXPECT_TRUE(Near2(MaxCorner(mesh), {100, 50}));
    // Radial 360 from the bottom, a quarter clockwise: the lower-left quarter of the square.
    img->fillMethod = FillMethod::Radial360;
    img->fillOrigin = 0;
    img->fillClockwise = true;
    img->PopulateMesh(mesh, {});
    EXPECT_TRUE(Near2(MinCorner(mesh), {-100, -50}));
    EXPECT_TRUE(Near2(MaxCorner(mesh), {0, 0}));
}

TEST_F(GraphicTest, SlicedBordersKeepTheirSizeAndShrinkWhenTooBig) {
    Image pixels(64, 32);
    pixels.Set(20, 16, {255, 0, 0, 255});  // a middle that is not one colour: every quad samples the texture
    auto tex = Texture::FromImage(pixels, "slice64x32");
    UiImage* img = MakeBox("Img", canvas->transform(), {0, 0}, {300, 100});
    img->sprite = tex;
    img->type = ImageType::Sliced;
    img->border = Vector4(16, 8, 16, 8);
    UiMesh mesh;
    img->PopulateMesh(mesh, {});
    ASSERT_EQ(mesh.vertices.size(), 9u * 6);
    // The bottom-left corner quad is 16 × 8 units and samples the texture's 16 × 8 corner.
    EXPECT_TRUE(Near2(mesh.vertices[2].position - mesh.vertices[0].position, {16, 8}));
    EXPECT_TRUE(Near2(mesh.vertices[2].uv, {16.0f / 64, 8.0f / 32}));
    EXPECT_NEAR(Area(mesh), 300 * 100, 1);
    img->fillCenter = false;
    img->PopulateMesh(mesh, {});
    EXPECT_EQ(mesh.vertices.size(), 8u * 6);
    EXPECT_NEAR(Area(mesh), 300 * 100 - (300 - 32) * (100 - 16), 1);
    // A rectangle narrower than both borders: the borders share the width.
    img->fillCenter = true;
    static_cast<RectTransform*>(img->transform())->SetSizeDelta({20, 100});
    img->PopulateMesh(mesh, {});
    EXPECT_NEAR(MaxCorner(mesh).x - MinCorner(mesh).x, 20, 1e-3);
    EXPECT_NEAR(Area(mesh), 20 * 100, 1);
}

TEST_F(GraphicTest, AOneColourMiddleOfASlicedImageIsFilledWithoutTheTexture) {
    // A panel: a flat brown middle, a white edge, cut (transparent) corners as
    // rounded ones are, so the middle's row and column reach further than its rectangle.
    Image panel(64, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool corner = (x < 8 || x >= 56) && (y < 8 || y >= 24);
            const bool edge = x == 0 || y == 0 || x == 63 || y == 31;
            panel.Set(x, y, corner ? Rgba8{0, 0, 0, 0} : edge ? Rgba8{255, 255, 255, 255} : Rgba8{128, 64, 32, 255});
        }
    }
    UiImage* img = MakeBox("Img", canvas->transform(), {0, 0}, {300, 100});
    img->sprite = Texture::FromImage(panel, "panel64x32");
    img->type = ImageType::Sliced;
    img->border = Vector4(16, 8, 16, 8);
    UiMesh mesh;
    img->PopulateMesh(mesh, {});
    EXPECT_EQ(mesh.vertices.size(), 8u * 6) << "the eight border quads sample the texture";
    ASSERT_EQ(mesh.plainVertices.size(), 6u);
    EXPECT_NEAR(mesh.plainTexel.r, 128 / 255.0f, 1e-4f);
    EXPECT_NEAR(mesh.plainTexel.b, 32 / 255.0f, 1e-4f);
    mesh.MergePlain();
    EXPECT_NEAR(Area(mesh), 300 * 100, 1) << "together they still cover the rectangle";
    // Borders reaching into the frame's edge (bilinear neighbours included) keep the texture.
    img->border = Vector4(3, 8, 16, 8);
    img->PopulateMesh(mesh, {});
    EXPECT_TRUE(mesh.plainVertices.empty());
    EXPECT_EQ(mesh.vertices.size(), 9u * 6);
}

TEST_F(GraphicTest, PreserveAspectFitsTheTextureAndRawImageUsesUvRect) {
    UiImage* img = MakeBox("Img", canvas->transform(), {0, 0}, {200, 100});
    img->sprite = Texture::FromImage(Image(50, 50), "square50");
    img->preserveAspect = true;
    UiMesh mesh;
    img->PopulateMesh(mesh, {});
    EXPECT_TRUE(Near2(MinCorner(mesh), {-50, -50}));
    EXPECT_TRUE(Near2(MaxCorner(mesh), {50, 50}));

    RectTransform* rt =
        MakeRect("Raw", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    auto* raw = rt->gameObject->AddComponent<RawImage>();
    raw->uvRect = Vector4(0.25f, 0.5f, 0.5f, 0.25f);
    raw->PopulateMesh(mesh, {});
    Vector2 uvLo(1e9f), uvHi(-1e9f);
    for (const auto& v : mesh.vertices) uvLo = glm::min(uvLo, v.uv), uvHi = glm::max(uvHi, v.uv);
    EXPECT_TRUE(Near2(uvLo, {0.25f, 0.5f}));
    EXPECT_TRUE(Near2(uvHi, {0.75f, 0.75f}));
}

TEST_F(GraphicTest, SceneFilesSetImageFieldsByName) {
    const char* json =
        R"({"objects": [{"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}], "children": [
        {"name": "Dial", "rect": {"sizeDelta": [50, 50]},
         "components": [{"type": "Image", "imageType": "Filled", "fillMethod": "Radial360", "fillAmount": 2, "color": "#ff000080"}]},
        {"name": "Label", "rect": {}, "components": [{"type": "Text", "text": "Hi", "alignment": "LowerRight", "fontStyle": "Bold"}]}]}]})";
    std::vector<std::string> errors;
    auto built = SceneLoader::Build(Json::parse(json), "images.json", &errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    auto* dial = static_cast<UiImage*>(built->FindByPath("Canvas/Dial")->GetComponentByTypeName("Image"));
    ASSERT_NE(dial, nullptr);
    EXPECT_EQ(dial->type, ImageType::Filled);
    EXPECT_EQ(dial->fillMethod, FillMethod::Radial360);
    EXPECT_FLOAT_EQ(dial->fillAmount(), 1) << "clamped on load too";
    EXPECT_NEAR(dial->color.a, 128 / 255.0f, 1e-3);
    auto* label = built->FindByPath("Canvas/Label")->GetComponent<Text>();
    EXPECT_EQ(label->alignment, TextAnchor::LowerRight);
    EXPECT_EQ(TypeOf<Text>()->FindField("alignment")->get(label), Json("LowerRight"));
}

class TextTest : public GraphicTest {
protected:
    Text* MakeText(const std::string& s, Vector2 size, int fontSize = 40) {
        RectTransform* rt =
            MakeRect("Text", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
        auto* t = rt->gameObject->AddComponent<Text>();
        t->text = s;
        t->fontSize = fontSize;
        return t;
    }
    void SetUp() override {
        GraphicTest::SetUp();
        if (!Font::Get("DejaVuSans")) GTEST_SKIP() << "DejaVuSans.ttf not in " << Font::FontsFolder();
    }
};

TEST_F(TextTest, MeasurementGrowsWithTextSizeAndBoldness) {
    Text* t = MakeText("Swish", {1000, 100});
    const float w5 = t->preferredWidth();
    t->text = "Swishline";
    const float w9 = t->preferredWidth();
    EXPECT_GT(w5, 40);
    EXPECT_GT(w9, w5 * 1.4f);
    t->fontStyle = FontStyle::Bold;
    EXPECT_GT(t->preferredWidth(), w9);
    EXPECT_EQ(t->face()->name(), "DejaVuSans-Bold");
    t->fontStyle = FontStyle::Normal;
    t->fontSize = 80;
    EXPECT_NEAR(t->preferredWidth(), 2 * w9, 2);
    // One line is about 1.16 em tall on DejaVu.
    EXPECT_NEAR(t->preferredHeight(), 80 * 1.164f, 2);
}

TEST_F(TextTest, WrappingBreaksBetweenWordsAtTheRectWidth) {
    Text* t = MakeText("one two three four five six", {1000, 400});
    EXPECT_EQ(t->LineCount(), 1);
    const float oneLine = t->preferredHeight();
    static_cast<RectTransform*>(t->transform())->SetSizeDelta({200, 400});
    EXPECT_GE(t->LineCount(), 3);
    EXPECT_GT(t->preferredHeight(), 2.5f * oneLine);
    auto f = t->face();
    for (const auto& line :
         Text::BreakLines(*f, {'o', 'n', 'e', ' ', 't', 'w', 'o', ' ', 't', 'h', 'r', 'e', 'e'}, 40, 120)) {
        EXPECT_LE(line.width, 120);
    }
    // Overflow keeps one line; "\n" always breaks.
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_EQ(t->LineCount(), 1);
    t->text = "a\nb\n\nc";
    EXPECT_EQ(t->LineCount(), 4);
    // A single word wider than the rect is broken inside.
    t->horizontalOverflow = HorizontalWrapMode::Wrap;
    t->text = "WWWWWWWWWWWWWWWWWWWW";
    EXPECT_GE(t->LineCount(), 2);
}

TEST_F(TextTest, GlyphQuadsSitInsideTheRectAsAligned) {
    Text* t = MakeText("Hi", {400, 200});
    UiMesh mesh;
    const TextAnchor anchors[] = {TextAnchor::UpperLeft, TextAnchor::MiddleCenter, TextAnchor::LowerRight};
    for (TextAnchor a : anchors) {
        SCOPED_TRACE(EnumNames<TextAnchor>::names[static_cast<int>(a)]);
        t->alignment = a;
        t->PopulateMesh(mesh, {1});
        ASSERT_EQ(mesh.vertices.size(), 12u);  // two glyphs
        const Vector2 lo = MinCorner(mesh), hi = MaxCorner(mesh);
        EXPECT_GE(lo.x, -200);
        EXPECT_LE(hi.x, 200);
        EXPECT_GE(lo.y, -100);
        EXPECT_LE(hi.y, 100);
        const Vector2 mid = (lo + hi) * 0.5f;
        if (a == TextAnchor::UpperLeft) {
            EXPECT_TRUE(lo.x < -180 && hi.y > 60);
        }
        if (a == TextAnchor::MiddleCenter) {
            EXPECT_TRUE(Near2(mid, {0, 0}, 8));
        }
        if (a == TextAnchor::LowerRight) {
            EXPECT_TRUE(hi.x > 180 && lo.y < -80);
        }
    }
    // Rasterised at the shown size: at scale 2 the glyphs come from a bigger bitmap of the same outline.
    t->PopulateMesh(mesh, {2});
    const float w2 = MaxCorner(mesh).x - MinCorner(mesh).x;
    t->PopulateMesh(mesh, {1});
    const float w1 = MaxCorner(mesh).x - MinCorner(mesh).x;
    EXPECT_NEAR(w1, w2, 2);
}

TEST_F(TextTest, BestFitShrinksToFitWholeWordsAndStaysWithinItsSizes) {
    // "PERFECT DUNK" at 44 is far wider than 150 units; best fit draws it
    // smaller, on whole words, inside the rectangle.
    Text* t = MakeText("PERFECT DUNK", {150, 60}, 44);
    t->fontStyle = FontStyle::Bold;
    t->alignment = TextAnchor::MiddleCenter;
    UiMesh mesh;
    t->PopulateMesh(mesh, {1});
    EXPECT_LT(mesh.vertices.size(), 11u * 6);  // wrapped and truncated: letters lost
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = 8;
    t->resizeTextMaxSize = 44;
    t->PopulateMesh(mesh, {1});
    EXPECT_EQ(mesh.vertices.size(), 11u * 6);  // every letter shows
    EXPECT_GE(MinCorner(mesh).x, -75);
    EXPECT_LE(MaxCorner(mesh).x, 75);
    EXPECT_GE(MinCorner(mesh).y, -30);
    EXPECT_LE(MaxCorner(mesh).y, 30);
    // A short text that fits keeps the largest size; the same at scale 2 is drawn alike.
    t->text = "9s";
    t->PopulateMesh(mesh, {1});
    const float h1 = MaxCorner(mesh).y - MinCorner(mesh).y;
    t->PopulateMesh(mesh, {2});
    EXPECT_NEAR(MaxCorner(mesh).y - MinCorner(mesh).y, h1, 1.5f);
    EXPECT_GT(h1, 25);  // digits at 44 are about 32 units tall
    // Nothing fits: the smallest size is used, never below it.
    t->text = "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
    t->resizeTextMinSize = 20;
    t->PopulateMesh(mesh, {1});
    EXPECT_GT(MaxCorner(mesh).y - MinCorner(mesh).y, 12);
}

TEST_F(TextTest, ReusedMeshFollowsEveryChange) {
    Text* t = MakeText("ab", {400, 100});
    UiMesh mesh;
    t->PopulateMesh(mesh, {1});
    ASSERT_EQ(mesh.vertices.size(), 12u);
    const float right = MaxCorner(mesh).x;
    t->PopulateMesh(mesh, {1});  // unchanged: the same mesh again
    EXPECT_EQ(mesh.vertices.size(), 12u);
    EXPECT_FLOAT_EQ(MaxCorner(mesh).x, right);
    t->text = "abc";
    t->PopulateMesh(mesh, {1});
    EXPECT_EQ(mesh.vertices.size(), 18u);
    t->color = Color(1, 0, 0, 0.5f);
    t->PopulateMesh(mesh, {1});
    EXPECT_FLOAT_EQ(mesh.vertices[0].color.a, 0.5f);
    const float left = MinCorner(mesh).x;
    t->alignment = TextAnchor::UpperRight;
    t->PopulateMesh(mesh, {1});
    EXPECT_GT(MinCorner(mesh).x, left + 100);
    static_cast<RectTransform*>(t->transform())->SetSizeDelta({600, 100});
    t->PopulateMesh(mesh, {1});
    EXPECT_NEAR(MaxCorner(mesh).x, 300, 8);
    t->SetCaret(true);
    t->PopulateMesh(mesh, {1});
    EXPECT_EQ(mesh.vertices.size(), 24u);
    t->PopulateMesh(mesh, {2});  // another scale: rasterised again at the new pixel size
    EXPECT_EQ(mesh.vertices.size(), 24u);
}

TEST_F(TextTest, GlyphsNeverOverlapAsTheAtlasGrows) {
    auto f = Font::Get("DejaVuSans-Bold");
    ASSERT_TRUE(f);
    const int heightBefore = f->atlas().height;
    struct Box {
        int x, y, w, h;
    };
    std::vector<Box> boxes;
    // Enough big glyphs in several sizes to outgrow the first atlas.
    for (int px : {90, 130, 170}) {
        for (uint32_t cp = 'A'; cp <= 'Z'; ++cp) {
            const Glyph* g = f->GetGlyph(cp, px);
            ASSERT_NE(g, nullptr);
            boxes.push_back({g->atlasX, g->atlasY, g->x1 - g->x0, g->y1 - g->y0});
        }
    }
    const Image& atlas = f->atlas();
    EXPECT_GT(atlas.height, heightBefore);
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Box& a = boxes[i];
        EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.w <= atlas.width && a.y + a.h <= atlas.height);
        EXPECT_FALSE(a.x < 4 && a.y < 4) << "glyph " << i << " on the opaque block";
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Box& b = boxes[j];
            const bool overlap = a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
            EXPECT_FALSE(overlap) << "glyphs " << i << " and " << j;
        }
    }
    // Glyph coverage survived the growth: the middle of an 'O' ring is empty, its left side inked.
    const Glyph* o = f->GetGlyph('O', 170);
    const int midY = o->atlasY + (o->y1 - o->y0) / 2;
    EXPECT_EQ(atlas.At(o->atlasX + (o->x1 - o->x0) / 2, midY).a, 0);
    EXPECT_GT(atlas.At(o->atlasX + 8, midY).a, 200);
    EXPECT_EQ(atlas.At(1, 1).a, 255);
}

TEST_F(TextTest, MissingFontIsLoggedOnceAndDrawsNothing) {
    LogCapture log;
    Text* t = MakeText("x", {100, 100});
    t->font = "NoSuchFace";
    EXPECT_EQ(t->preferredWidth(), 0);
    UiMesh mesh;
    t->PopulateMesh(mesh, {1});
    EXPECT_TRUE(mesh.Empty());
    EXPECT_TRUE(log.Contains("NoSuchFace"));
    const size_t lines = log.Lines().size();
    t->PopulateMesh(mesh, {1});
    EXPECT_EQ(log.Lines().size(), lines);
}

}  // namespace
}  // namespace uitest
