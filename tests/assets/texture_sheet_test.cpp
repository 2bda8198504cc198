// PNG encoding and the contact sheet: pixels round-trip, failures are
// logged, tiles are laid out with their labels over a checkerboard.
#include <gtest/gtest.h>

#include <set>

#include "engine/assets/png_encode.h"
#include "engine/assets/texture_builder.h"
#include "engine/core/log.h"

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

}  // namespace
}  // namespace engine
