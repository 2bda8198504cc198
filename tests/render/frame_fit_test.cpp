// The picture's place in windows of every shape.
#include "engine/render/frame_fit.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(FrameFitTest, PortraitShapesFillTheWindowOthersGetBars) {
    constexpr double kMin = 16.0 / 9.0, kMax = 21.0 / 9.0;
    struct Case {
        int w, h;
        PixelRect expected;
    };
    const Case cases[] = {
        {720, 1280, {0, 0, 720, 1280}},     // 9:16, the reference
        {1080, 2160, {0, 0, 1080, 2160}},   // 9:18
        {1080, 2520, {0, 0, 1080, 2520}},   // 9:21, the tallest kept whole
        {1280, 720, {437, 0, 405, 720}},    // landscape: bars left and right
        {800, 800, {175, 0, 450, 800}},     // square
        {1000, 3000, {0, 333, 1000, 2333}}, // taller than 9:21: bars above and below
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitFrame(c.w, c.h, kMin, kMax), c.expected) << c.w << "x" << c.h;
    }
    EXPECT_EQ(FitFrame(1280, 720, 0, 0), (PixelRect{0, 0, 1280, 720})) << "no limits: the whole window";
}

}  // namespace
}  // namespace engine
