// PNG encoding and the contact sheet. With SWISHLINE_ART_SHEET=FILE.png set,
// the sheet of every shipped texture is also written there (and, beside it,
// FILE_balls.png: each ball map wrapped on a lit sphere from two sides), so
// people can look at the art:
//   SWISHLINE_ART_SHEET=/tmp/art.png ./test_assets --gtest_filter='ContactSheet.*'
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include "engine/assets/png_encode.h"
#include "engine/assets/texture_builder.h"
#include "engine/core/log.h"
#include "src/art/ball_painter.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {
namespace {

Image Decode(const std::vector<uint8_t>& png) {
    int w = 0, h = 0, n = 0;
    uint8_t* data = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 4);
    Image out;
    if (!data) return out;
    out = Image(w, h);
    std::copy(data, data + static_cast<size_t>(w) * h * 4, out.pixels.begin());
    stbi_image_free(data);
    return out;
}

TEST(Png, RoundTripsEveryPixelIncludingAlpha) {
    Image im(7, 3);  // odd width: rows are not 4-byte multiples of anything convenient
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x)
            im.Set(x, y, {static_cast<uint8_t>(x * 36), static_cast<uint8_t>(y * 100), static_cast<uint8_t>(x ^ y),
                          static_cast<uint8_t>(255 - x * 30)});
    const std::vector<uint8_t> png = EncodePng(im);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    const Image back = Decode(png);
    EXPECT_EQ(back.width, 7);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.pixels, im.pixels);
}

TEST(Png, EmptyImagesAndUnwritablePathsFailWithALogLine) {
    LogCapture capture;
    EXPECT_TRUE(EncodePng(Image()).empty());
    EXPECT_FALSE(WritePng("/nonexistent-dir/x.png", Image(2, 2)));
    EXPECT_TRUE(capture.Contains("/nonexistent-dir/x.png"));
}

/// A ball map as it looks wrapped on a sphere, lit from the upper left.
Image SpherePreview(const Image& map, float yaw, float pitch, int size) {
    Image im(size, size);
    const float r = size * 0.48f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = (x + 0.5f - size * 0.5f) / r, dy = -(y + 0.5f - size * 0.5f) / r;
            const float rr = dx * dx + dy * dy;
            if (rr >= 1) continue;
            const float dz = std::sqrt(1 - rr);
            const float y1 = dy * std::cos(pitch) - dz * std::sin(pitch), z1 = dy * std::sin(pitch) + dz * std::cos(pitch);
            const float x2 = dx * std::cos(yaw) + z1 * std::sin(yaw), z2 = -dx * std::sin(yaw) + z1 * std::cos(yaw);
            const Rgba8 c = game::BallPainter::SampleSphere(map, x2, y1, z2);
            const float light = 0.45f + 0.6f * std::max(0.0f, -0.4f * dx + 0.5f * dy + 0.75f * dz);
            auto lit = [&](uint8_t v) { return static_cast<uint8_t>(std::min(255.0f, v * light)); };
            im.Set(x, y, {lit(c.r), lit(c.g), lit(c.b), 255});
        }
    return im;
}

TEST(ContactSheet, LaysOutTilesWithLabelsAndShowsTransparency) {
    std::vector<GeneratedImage> images;
    for (int i = 0; i < 12; ++i) {
        Image im(40, 20);
        for (int k = 0; k < 40 * 20; ++k) im.pixels[k * 4 + 3] = 255, im.pixels[k * 4] = 200;
        images.push_back({"tile_" + std::to_string(i), std::move(im)});
    }
    images.push_back({"clear", Image(10, 10)});
    const Image sheet = MakeContactSheet(images, 64);
    // Ten to a row: two rows; 8 px padding around 64 px tiles, labels below.
    EXPECT_EQ(sheet.width, 10 * (64 + 8) + 8);
    EXPECT_GT(sheet.height, 2 * (64 + 8));
    EXPECT_EQ(sheet.At(8 + 32, 8 + 32).r, 200);  // the first tile's picture, scaled into its square
    // Under each tile, the label puts bright pixels on the dark background.
    int bright = 0;
    for (int y = 8 + 64; y < 8 + 64 + 14; ++y)
        for (int x = 8; x < 8 + 64; ++x) bright += sheet.At(x, y).r > 150;
    EXPECT_GT(bright, 20);
    // A transparent picture shows the checkerboard, which has two shades.
    const int cx = 8 + 2 * 72, cy = 8 + (64 + 16 + 8);
    std::set<uint8_t> shades;
    for (int x = 0; x < 64; ++x) shades.insert(sheet.At(cx + x, cy + 4).r);
    EXPECT_EQ(shades.size(), 2u);
    EXPECT_TRUE(MakeContactSheet({}, 64).width > 0);
}

TEST(ContactSheet, WritesTheShippedArtWhenAsked) {
    const char* path = std::getenv("SWISHLINE_ART_SHEET");
    if (!path) GTEST_SKIP() << "set SWISHLINE_ART_SHEET=FILE.png to write the contact sheet";
    const std::vector<GeneratedImage> all = BuildAllTextures(std::string(SWISHLINE_SOURCE_DIR) + "/assets/recipes/textures");
    ASSERT_FALSE(all.empty());
    ASSERT_TRUE(WritePng(path, MakeContactSheet(all, 160)));
    std::vector<GeneratedImage> spheres;
    for (const GeneratedImage& g : all) {
        if (g.name.rfind("ball_", 0) != 0 || g.image.width != 2 * g.image.height) continue;
        spheres.push_back({g.name + " front", SpherePreview(g.image, 0.0f, 0.35f, 200)});
        spheres.push_back({g.name + " side", SpherePreview(g.image, 1.5708f, -0.3f, 200)});
    }
    std::string balls = path;
    balls = balls.substr(0, balls.size() - (balls.size() > 4 && balls.substr(balls.size() - 4) == ".png" ? 4 : 0)) + "_balls.png";
    ASSERT_TRUE(WritePng(balls, MakeContactSheet(spheres, 200)));
}

}  // namespace
}  // namespace engine
