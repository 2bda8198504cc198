// The shipped art on contact sheets, for people to look at: with
// SWISHLINE_ART_SHEET=FILE.png set, the sheet of every shipped texture is
// written there and, beside it, FILE_balls.png: each ball map wrapped on a
// lit sphere from two sides.
//   SWISHLINE_ART_SHEET=/tmp/art.png ./test_art --gtest_filter='ContactSheet.*'
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/assets/png_encode.h"
#include "engine/assets/texture_builder.h"
#include "src/art/ball_painter.h"

namespace engine {
namespace {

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
