// UiBatch and Texture drawn offscreen: pixel placement (origin bottom-left),
// texture orientation (image row 0 on top), straight alpha, alpha-only
// textures and clipping; the display's size and read-back.
#include <gtest/gtest.h>

#include "engine/render/texture.h"
#include "engine/render/ui_batch.h"
#include "offscreen_fixture.h"

namespace engine::test {
namespace {

// Draws rectangles through UiBatch and checks single pixels of the picture read back. The tests on
// the offscreen display begin a frame, clear it to a known colour, draw quads made here and read
// the result; the last test opens a display without graphics instead. A quad is two triangles
// sharing the diagonal from a to d, with texture coordinates from (0, 0) at the first corner to
// (1, 1) at the opposite one.
std::vector<UiVertex> Quad(float x0, float y0, float x1, float y1, Color c) {
    UiVertex a{{x0, y0}, {0, 0}, c}, b{{x1, y0}, {1, 0}, c}, d{{x1, y1}, {1, 1}, c}, e{{x0, y1}, {0, 1}, c};
    return {a, b, d, a, d, e};
}

// Defined at the end, after the GL header is included, so the tests above compile without it. Both
// places are in the same unnamed namespace and so name one function.
void ClearTo(float r, float g, float b);

class UiBatchTest : public OffscreenTest {};

TEST_F(UiBatchTest, DrawsAtPixelPositionsFromTheBottomLeft) {
    display->BeginFrame();
    ClearTo(0, 0, 0);
    UiBatch::Draw(nullptr, Quad(0, 0, 20, 10, Color(1, 0, 0)));
    const Image img = display->ReadPixels();
    // Fatal, because the positions sampled below mean nothing in a picture of another size.
    ASSERT_EQ(img.width, kWidth);
    ASSERT_EQ(img.height, kHeight);
    EXPECT_TRUE(Near(PixelBottomUp(img, 5, 5), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(PixelBottomUp(img, 5, 15), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(PixelBottomUp(img, 25, 5), {0, 0, 0, 255}));
    // Image row 0 is the top of the screen.
    EXPECT_TRUE(Near(img.At(5, kHeight - 3), {255, 0, 0, 255}));
}

TEST_F(UiBatchTest, TextureRowZeroIsTheTopAndAlphaIsStraight) {
    Image img(1, 2);
    img.Set(0, 0, {0, 255, 0, 255});  // top: green
    img.Set(0, 1, {0, 0, 255, 255});  // bottom: blue
    auto tex = Texture::FromImage(img, "twoRows", FilterMode::Point, TextureWrapMode::Clamp, false);
    display->BeginFrame();
    ClearTo(1, 1, 1);
    UiBatch::Draw(tex, Quad(0, 0, 40, 40, Color(1, 1, 1)));
    // Half-transparent black over white leaves 0.5 × 255 ≈ 128 in each channel.
    UiBatch::Draw(nullptr, Quad(50, 0, 90, 40, Color(0, 0, 0, 0.5f)));
    const Image out = display->ReadPixels();
    // Height 35 of 40 is in the upper half, where the second texture coordinate nears 1, and must
    // show image row 0.
    EXPECT_TRUE(Near(PixelBottomUp(out, 20, 35), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(PixelBottomUp(out, 20, 5), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(PixelBottomUp(out, 70, 20), {128, 128, 128, 255}, 3));
    EXPECT_TRUE(tex->pixels().Empty()) << "the CPU copy is let go after upload";
}

TEST_F(UiBatchTest, AlphaTextureUsesCoverageOnlyAndClipRectCuts) {
    Image glyph(1, 1);
    glyph.Set(0, 0, {0, 0, 0, 255});  // colour must be ignored
    auto tex = Texture::FromImage(glyph, "glyph", FilterMode::Point, TextureWrapMode::Clamp, false);
    display->BeginFrame();
    ClearTo(0, 0, 0);
    // The quad reaches x = 60 but the clip ends at 30, so x = 45 is inside one and outside the
    // other.
    const Vector4 clip(0, 0, 30, 128);
    UiBatch::Draw(tex, Quad(0, 0, 60, 60, Color(1, 1, 0)), true, &clip);
    const Image out = display->ReadPixels();
    EXPECT_TRUE(Near(PixelBottomUp(out, 10, 10), {255, 255, 0, 255}));
    EXPECT_TRUE(Near(PixelBottomUp(out, 45, 10), {0, 0, 0, 255})) << "outside the clip rectangle";
}

TEST_F(UiBatchTest, InvisibleTrianglesAreLeftOutAndTheRestDrawAsBefore) {
    display->BeginFrame();
    ClearTo(0, 0, 1);
    // Hidden quads stand first and third, so triangles must be left out from the middle of the
    // batch too, without shifting those after them.
    std::vector<UiVertex> batch = Quad(0, 0, 20, 20, Color(1, 0, 0, 0));  // fully transparent
    for (const UiVertex& v : Quad(25, 0, 45, 20, Color(0, 1, 0))) batch.push_back(v);
    for (const UiVertex& v : Quad(50, 0, 70, 20, Color(1, 1, 1, 0))) batch.push_back(v);
    for (const UiVertex& v : Quad(75, 0, 95, 20, Color(1, 0, 0, 0.5f))) batch.push_back(v);
    (void)UiBatch::TakeDrawCount();
    UiBatch::Draw(nullptr, batch);
    UiBatch::Draw(nullptr, Quad(0, 30, 20, 50, Color(1, 1, 1, 0)));
    EXPECT_EQ(UiBatch::TakeDrawCount(), 1) << "a batch with nothing to show is not drawn";
    const Image out = display->ReadPixels();
    EXPECT_TRUE(Near(PixelBottomUp(out, 10, 10), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(PixelBottomUp(out, 35, 10), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(PixelBottomUp(out, 60, 10), {0, 0, 255, 255}));
    // Half red over the blue clear gives 128 in both channels.
    EXPECT_TRUE(Near(PixelBottomUp(out, 85, 10), {128, 0, 128, 255}, 3)) << "translucent quads still blend";
    EXPECT_TRUE(Near(PixelBottomUp(out, 10, 40), {0, 0, 255, 255}));
}

TEST(UiBatchNullBackEnd, DrawsNothingAndTouchesNoGl) {
    Display none;
    ASSERT_TRUE(none.Open(DisplayMode::None, 720, 1280));
    EXPECT_FALSE(none.HasGraphics());
    // Opening makes even a display without graphics the current one, and closing it must leave
    // none, or the pointer would outlive this local.
    EXPECT_EQ(Display::Current(), &none);
    EXPECT_EQ(none.Width(), 720);
    EXPECT_EQ(none.Height(), 1280);
    (void)UiBatch::TakeDrawCount();
    UiBatch::Draw(nullptr, Quad(0, 0, 10, 10, Color(1, 1, 1)));
    EXPECT_EQ(UiBatch::TakeDrawCount(), 0);
    EXPECT_TRUE(none.ReadPixels().Empty());
    none.Close();
    EXPECT_EQ(Display::Current(), nullptr);
}

}  // namespace
}  // namespace engine::test

#include "engine/render/gl_api.h"

namespace engine::test {
namespace {
void ClearTo(float r, float g, float b) {
    // Alpha is cleared to 1, which the checks on untouched background expect as 255.
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
}  // namespace
}  // namespace engine::test
