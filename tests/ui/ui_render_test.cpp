// A canvas drawn offscreen (SDL's offscreen driver, EGL on llvmpipe) at
// 540 × 960 (scale 0.75): a background, a 9-slice panel whose thin red
// border must stay thin, a radial fill that must cover exactly its quarter,
// and a bold label whose glyphs must land inside their rectangle. Set
// SWISHLINE_TEST_PNG_DIR to get the frame as a PNG. Skips (with the reason)
// only when no EGL device exists.
#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/core/log.h"
#include "engine/render/blur_effect.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "engine/render/ui_batch.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/text.h"
#include "engine/ui/utf8.h"
#include "ui_fixture.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace uitest {
namespace {

class UiRenderTest : public UiTest {
protected:
    static constexpr int kW = 540, kH = 960;
    std::unique_ptr<Display> display;

    void SetUp() override {
        UiTest::SetUp();
        setenv("LP_NUM_THREADS", "2", 0);
        display = std::make_unique<Display>();
        if (!display->Open(DisplayMode::Offscreen, kW, kH)) {
            GTEST_SKIP() << "no EGL device for an offscreen display: " << display->LastError();
        }
    }
    void TearDown() override {
        EngineContext::Reset();
        if (display) display->Close();
        UiTest::TearDown();
    }
    static Rgba8 At(const Image& img, int x, int y) {
        return img.At(x, img.height - 1 - y);
    }  // origin bottom-left
    static void Dump(const std::string& name, const Image& img) {
        const char* dir = std::getenv("SWISHLINE_TEST_PNG_DIR");
        if (!dir) return;
        const std::string path = std::string(dir) + "/" + name + ".png";
        stbi_write_png(path.c_str(), img.width, img.height, 4, img.pixels.data(), img.width * 4);
    }
};

::testing::AssertionResult Close(Rgba8 got, Rgba8 want, int tol = 12) {
    auto d = [](int a, int b) { return std::abs(a - b); };
    if (d(got.r, want.r) <= tol && d(got.g, want.g) <= tol && d(got.b, want.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << "), want (" << int(want.r)
           << ", " << int(want.g) << ", " << int(want.b) << ")";
}

TEST_F(UiRenderTest, CanvasWithSlicedPanelRadialFillAndText) {
    Canvas* canvas = MakeCanvas();
    RectTransform* bgRect =
        MakeRect("Background", canvas->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    bgRect->gameObject->AddComponent<UiImage>()->color = Color(0.1f, 0.1f, 0.3f);

    // A 32 × 32 panel texture: an 8-pixel red frame around white.
    Image panelPixels(32, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const bool frame = x < 8 || y < 8 || x >= 24 || y >= 24;
            panelPixels.Set(x, y, frame ? Rgba8{255, 0, 0, 255} : Rgba8{255, 255, 255, 255});
        }
    }
    UiImage* panel = MakeBox("Panel", canvas->transform(), {0, 300}, {400, 200});
    panel->sprite =
        Texture::FromImage(panelPixels, "panel32", FilterMode::Point, TextureWrapMode::Clamp, false);
    panel->type = ImageType::Sliced;
    panel->border = Vector4(8, 8, 8, 8);

    UiImage* dial = MakeBox("Dial", canvas->transform(), {0, -200}, {200, 200});
    dial->color = Color(0, 1, 0);
    dial->type = ImageType::Filled;
    dial->fillMethod = FillMethod::Radial360;
    dial->fillOrigin = 2;  // from the top, clockwise: a quarter is the top-right quadrant
    dial->SetFillAmount(0.25f);

    RectTransform* labelRect = MakeRect("Label", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                        {0.5f, 0.5f}, {0, 520}, {600, 120});
    auto* label = labelRect->gameObject->AddComponent<Text>();
    label->text = "SWISH";
    label->fontSize = 80;
    label->fontStyle = FontStyle::Bold;
    label->alignment = TextAnchor::MiddleCenter;

    Frame();  // draws through RenderSystem → Canvas::DrawOverlay → UiBatch
    const Image img = display->ReadPixels();
    Dump("ui_canvas", img);
    ASSERT_EQ(img.width, kW);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.75f);

    const Rgba8 bg{26, 26, 77, 255}, red{255, 0, 0, 255}, white{255, 255, 255, 255}, green{0, 255, 0, 255};
    EXPECT_TRUE(Close(At(img, 5, 5), bg));
    // Panel: 300 × 150 pixels centred at (270, 705); its frame is 8 units = 6 pixels thick.
    EXPECT_TRUE(Close(At(img, 270, 705), white));
    EXPECT_TRUE(Close(At(img, 120 + 2, 705), red));
    EXPECT_TRUE(Close(At(img, 120 + 20, 705), white)) << "a stretched (not sliced) frame would be red here";
    EXPECT_TRUE(Close(At(img, 270, 705 + 75 - 2), red));
    EXPECT_TRUE(Close(At(img, 120 - 3, 705), bg));
    // Dial: 150 × 150 pixels centred at (270, 330); only the top-right quadrant is green.
    EXPECT_TRUE(Close(At(img, 270 + 40, 330 + 40), green));
    EXPECT_TRUE(Close(At(img, 270 - 40, 330 + 40), bg));
    EXPECT_TRUE(Close(At(img, 270 + 40, 330 - 40), bg));
    EXPECT_TRUE(Close(At(img, 270 - 40, 330 - 40), bg));

    // Label: 450 × 90 pixels centred at (270, 870); bright glyph pixels inside, none around it.
    if (!label->face()) GTEST_SKIP() << "no DejaVu font to draw the label with";
    int inside = 0, around = 0;
    for (int y = 780; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const Rgba8 p = At(img, x, y);
            if (p.r < 200 || p.b < 200) continue;
            const bool in = x >= 45 && x < 495 && y >= 825 && y < 915;
            (in ? inside : around)++;
        }
    }
    EXPECT_GT(inside, 2000);
    EXPECT_EQ(around, 0);
}

// Names in other scripts: each character of 李小龙 is drawn with a real glyph
// of the fallback face (three different shapes, none the replacement mark);
// characters in no face draw one and the same replacement mark each, one per
// character however many bytes it takes.
TEST_F(UiRenderTest, CharactersTheFaceLacksComeFromTheFallbackFaceOrShowOneMark) {
    const std::string kFallback = "/usr/share/fonts-droid-fallback/truetype/DroidSansFallback.ttf";
    Font::SetFallbackFiles({kFallback});
    Canvas* canvas = MakeCanvas();
    MakeRect("Background", canvas->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
        ->gameObject->AddComponent<UiImage>()
        ->color = Color(0, 0, 0);
    // Top row: the three characters of the name; bottom row: two in no face, and the mark itself.
    const char* const kCells[2][3] = {{"\u674e", "\u5c0f", "\u9f99"}, {"\U0010FFFD", "\U000E0FFF", "\uFFFD"}};
    Text* cells[2][3] = {};
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col) {
            RectTransform* r = MakeRect("Cell", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                        {-200.0f + 200.0f * col, 200.0f - 400.0f * row}, {160, 160});
            cells[row][col] = r->gameObject->AddComponent<Text>();
            cells[row][col]->text = kCells[row][col];
            cells[row][col]->fontSize = 100;
            cells[row][col]->alignment = TextAnchor::MiddleCenter;
        }
    }
    engine::LogCapture log;
    Frame();
    const Image img = display->ReadPixels();
    Dump("ui_fallback_glyphs", img);
    if (!cells[0][0]->face()) GTEST_SKIP() << "no DejaVu font to draw with";
    EXPECT_FALSE(log.Contains("font fallback: cannot read")) << "install fonts-droid-fallback";

    // The bright pixels of a cell: 120 × 120 pixels around its centre.
    auto mask = [&](int row, int col, int& count) {
        std::vector<bool> m;
        count = 0;
        const int cx = 120 + 150 * col, cy = 630 - 300 * row;
        for (int y = cy - 60; y < cy + 60; ++y) {
            for (int x = cx - 60; x < cx + 60; ++x) {
                m.push_back(At(img, x, y).r > 128);
                count += m.back();
            }
        }
        return m;
    };
    std::vector<bool> masks[2][3];
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col) {
            int count = 0;
            masks[row][col] = mask(row, col, count);
            EXPECT_GT(count, 300) << "cell " << row << "," << col << " draws nothing";
        }
    }
    for (int col = 0; col < 3; ++col) {
        EXPECT_TRUE(cells[0][0]->face()->HasGlyph(DecodeUtf8(kCells[0][col])[0]));
        EXPECT_NE(masks[0][col], masks[1][2]) << "character " << col << " of the name shows the replacement mark";
        EXPECT_NE(masks[0][col], masks[0][(col + 1) % 3]) << "two characters of the name look alike";
    }
    EXPECT_TRUE(cells[0][0]->face()->HasGlyph(0xAE40)) << "Korean names are drawn too";
    EXPECT_FALSE(cells[0][0]->face()->HasGlyph(0x10FFFD));
    EXPECT_EQ(masks[1][0], masks[1][2]) << "a character in no face draws the replacement mark";
    EXPECT_EQ(masks[1][1], masks[1][2]);
    // One mark per character: two four-byte characters are two marks wide.
    cells[1][0]->text = "\U0010FFFD\U0010FFFD";
    EXPECT_FLOAT_EQ(cells[1][0]->preferredWidth(), 2 * cells[1][2]->preferredWidth());
    Font::SetFallbackFiles({});
}

// A dimmer over the whole screen on a held blurred picture is laid on in the
// blur's own pass (the UI draws nothing for it); the picture is the one the
// UI would have drawn, to a step of rounding. Over a live blur, or with
// something drawn between, the UI draws the dimmer itself.
TEST_F(UiRenderTest, ADimmerOverAHeldBlurIsLaidOnInTheBlursPass) {
    auto* camGo = GameObject::Create("Camera", nullptr, scene);
    auto* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0.8f, 0.6f, 0.2f);
    auto* blur = camGo->AddComponent<BlurEffect>();
    Canvas* canvas = MakeCanvas();
    RectTransform* dimRect = MakeRect("Dimmer", canvas->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* dimmer = dimRect->gameObject->AddComponent<UiImage>();
    const Color dim(0.1f, 0.2f, 0.5f, 0.5f);
    dimmer->color = dim;
    UiImage* corner = MakeBox("Corner", canvas->transform(), {-300, -600}, {40, 40});  // lower left
    Image checker(2, 2);
    checker.Set(0, 0, {255, 255, 255, 255});
    checker.Set(1, 1, {255, 255, 255, 255});
    corner->sprite = Texture::FromImage(checker, "checker", FilterMode::Point, TextureWrapMode::Clamp, false);  // its own draw
    const auto expected = [&](float back, float over) { return static_cast<int>(std::lround((back * (1 - dim.a) + over * dim.a) * 255)); };
    struct Case {
        const char* what;
        bool held;
        bool cornerUnderDimmer;  ///< the corner box drawn before the dimmer
        int uiDraws;             ///< the dimmer and the box, or the box alone
    } cases[] = {
        {"held, the dimmer first", true, false, 1},
        {"live blur", false, false, 2},
        {"held, a box drawn before the dimmer", true, true, 2},
    };
    for (const Case& c : cases) {
        blur->holdStill = c.held;
        blur->SetEnabled(false);
        blur->SetEnabled(true);
        corner->transform()->SetSiblingIndex(c.cornerUnderDimmer ? 0 : 1);
        Frame();  // the held picture is made
        UiBatch::TakeDrawCount();
        Frame();
        EXPECT_EQ(UiBatch::TakeDrawCount(), c.uiDraws) << c.what;
        const Image img = display->ReadPixels();
        const Rgba8 p = At(img, kW / 2, kH / 2);
        EXPECT_NEAR(p.r, expected(0.8f, dim.r), 2) << c.what;
        EXPECT_NEAR(p.g, expected(0.6f, dim.g), 2) << c.what;
        EXPECT_NEAR(p.b, expected(0.2f, dim.b), 2) << c.what;
    }
}

// The particles of an overlay canvas are drawn by the canvas, flat in the
// screen where their element is, sized by the element's scale and cut by the
// mask above them. A glow at (150, 0) canvas units stands free; another at
// the right edge of a masked box shows only inside the box.
TEST_F(UiRenderTest, ParticlesOfAnOverlayShowWhereTheirElementIsAndInsideItsMask) {
    Canvas* canvas = MakeCanvas();
    MakeRect("Background", canvas->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
        ->gameObject->AddComponent<UiImage>()->color = Color(0.1f, 0.1f, 0.2f);
    RectTransform* box = MakeRect("Box", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-150, 0}, {200, 200});
    box->gameObject->AddComponent<RectMask2D>();
    const auto glow = [&](const char* name, Transform* parent, Vector2 at) {
        RectTransform* rt = MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, at, {10, 10});
        rt->localScale = Vector3(100);  // an effect made in metres, 100 canvas units to the metre
        auto* ps = rt->gameObject->AddComponent<ParticleSystem>();
        ps->scalingMode = ParticleScaling::Hierarchy;
        ps->shape = ParticleShape::Sphere;
        ps->shapeRadius = 0.3f;
        ps->startSpeed = Vector2(0, 0);
        ps->startLifetime = Vector2(10, 10);
        ps->startSize = Vector2(0.3f, 0.3f);
        ps->emissionRate = 0;
        ps->bursts = {{0, 300}};
        ps->startColor = Color(1, 0.8f, 0.3f);
        ps->randomSeed = 5;
        ps->Play();
    };
    glow("Free", canvas->transform(), {150, 0});
    glow("Masked", box, {100, 0});
    Frame();
    Frame();
    const Image img = display->ReadPixels();
    Dump("ui_particles", img);
    // 0.75 pixels a unit: the free glow centred at (382, 480); the box spans x 82..232 (y 405..555).
    const auto lit = [&](int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += At(img, x, y).r > 60;
        return n;
    };
    EXPECT_GT(lit(372, 392, 470, 490), 200) << "the free glow lights its place";
    EXPECT_GT(lit(215, 231, 470, 490), 100) << "the masked glow shows inside its box";
    EXPECT_EQ(lit(234, 260, 440, 520), 0) << "and nothing of it past the box's edge";
    EXPECT_EQ(lit(0, 60, 0, 60), 0) << "the background elsewhere";
}

}  // namespace
}  // namespace uitest
