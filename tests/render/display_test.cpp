// The display's device defaults: which renderers count as software
// rasterisers, and the multisampling they get unless asked for more.
#include <gtest/gtest.h>

#include "engine/render/display.h"
#include "engine/render/quality_settings.h"
#include "offscreen_fixture.h"

namespace engine::test {
namespace {

// Checks the display's defaults from both ends. The renderer's name alone decides what counts as a
// software rasteriser, which needs no open display; then a real offscreen display shows the effect
// of that answer on samples and pixel lights. The second test has nothing to measure on a graphics
// chip and skips there.
TEST(DisplayDevice, SoftwareRasterisersAreToldFromGraphicsChipsByName) {
    const struct {
        const char* renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Google SwiftShader", true},
        {"Software Rasterizer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"Adreno (TM) 640", false},
        {"Mali-G78", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Display::NamesSoftwareRasteriser(c.renderer), c.software) << c.renderer;
}

class DisplayDefaultsTest : public OffscreenTest {};

TEST_F(DisplayDefaultsTest, ASoftwareRasteriserDrawsWithoutMultisamplingUnlessAsked) {
    if (!display->IsSoftwareRasteriser()) GTEST_SKIP() << "drawn on a graphics chip: " << display->RendererName();
    EXPECT_EQ(display->MsaaSamples(), 0);
    EXPECT_EQ(QualitySettings::DefaultPixelLightCount(true), 0);
    // The request is written while the display is closed, so that Open sees it when it sets the
    // device up again.
    display->Close();
    display->requestedMsaaSamples = 4;
    ASSERT_TRUE(display->Open(DisplayMode::Offscreen, kWidth, kHeight)) << display->LastError();
    EXPECT_EQ(display->MsaaSamples(), 4) << "an explicit request is kept";
}

}  // namespace
}  // namespace engine::test
