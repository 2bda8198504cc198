// The render profile's per-object figures: each draw is charged to its object
// by name within its pass, and nothing is gathered unless asked.
#include <gtest/gtest.h>

#include "engine/render/render_profile.h"

namespace engine {
namespace {

struct RenderProfileTest : ::testing::Test {
    void TearDown() override {
        RenderProfile::SetPerObject(false);
        RenderProfile::SetEnabled(false);
    }
    /// One frame: a floor drawn twice and a ball in the 3D pass, a ball in a reflection.
    static RenderProfile::Figures Frame() {
        {
            const RenderProfile::Scope scene(RenderPass::Scene);
            for (double px : {100.0, 50.0}) {
                const RenderProfile::ObjectScope floor("Floor");
                RenderProfile::AddPixels(px);
            }
            {
                const RenderProfile::ObjectScope ball("Ball");
                RenderProfile::AddPixels(7);
                // A draw inside another is the outer one's.
                const RenderProfile::ObjectScope inner("Ball");
                RenderProfile::AddPixels(1);
            }
            const RenderProfile::Scope mirror(RenderPass::Reflection);
            const RenderProfile::ObjectScope ball("Ball");
            RenderProfile::AddPixels(3);
        }
        const RenderProfile::ObjectScope outside("Lost");  // no pass open: nobody's
        RenderProfile::AddPixels(1000);
        return RenderProfile::TakeFrame();
    }
};

TEST_F(RenderProfileTest, EachDrawIsChargedToItsObjectWithinItsPass) {
    RenderProfile::SetEnabled(true);
    RenderProfile::SetPerObject(true);
    const RenderProfile::Figures f = Frame();
    ASSERT_EQ(f.objects.size(), 3u);
    const auto& floor = f.objects.at("3d: Floor");
    EXPECT_EQ(floor.draws, 2);
    EXPECT_DOUBLE_EQ(floor.pixels, 150);
    const auto& ball = f.objects.at("3d: Ball");
    EXPECT_EQ(ball.draws, 1);
    EXPECT_DOUBLE_EQ(ball.pixels, 8);
    EXPECT_DOUBLE_EQ(f.objects.at("reflection: Ball").pixels, 3);
    // The passes still count every pixel of their own.
    EXPECT_DOUBLE_EQ(f.pixels[static_cast<size_t>(RenderPass::Scene)], 158);
    EXPECT_DOUBLE_EQ(f.pixels[static_cast<size_t>(RenderPass::Reflection)], 3);
    for (const auto& [name, o] : f.objects) EXPECT_GE(o.ms, 0) << name;
    // The next frame starts afresh.
    EXPECT_TRUE(RenderProfile::TakeFrame().objects.empty());
}

TEST_F(RenderProfileTest, NoObjectFiguresUnlessAskedOrWhileProfilingIsOff) {
    RenderProfile::SetEnabled(true);
    const RenderProfile::Figures passesOnly = Frame();
    EXPECT_TRUE(passesOnly.objects.empty());
    EXPECT_DOUBLE_EQ(passesOnly.pixels[static_cast<size_t>(RenderPass::Scene)], 158);

    RenderProfile::SetEnabled(false);
    RenderProfile::SetPerObject(true);
    const RenderProfile::Figures off = Frame();
    EXPECT_TRUE(off.objects.empty());
    EXPECT_DOUBLE_EQ(off.pixels[static_cast<size_t>(RenderPass::Scene)], 0);
}

}  // namespace
}  // namespace engine
