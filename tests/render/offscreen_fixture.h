// Shared fixture of the drawing tests: an offscreen display on SDL's
// "offscreen" driver (EGL on llvmpipe). A machine without an EGL device
// skips these tests with the reason.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/engine_context.h"
#include "engine/core/image.h"
#include "engine/render/display.h"

namespace engine::test {

class OffscreenTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 96;
    static constexpr int kHeight = 128;

    void SetUp() override {
        EngineContext::Reset();
        setenv("LP_NUM_THREADS", "2", 0);
        display = std::make_unique<Display>();
        if (!display->Open(DisplayMode::Offscreen, kWidth, kHeight)) {
            const std::string& why = display->LastError();
            // Only a missing device or context is the machine's fault; anything after that is ours.
            if (why.rfind("no window", 0) == 0 || why.rfind("no GL ES", 0) == 0 || why.rfind("SDL video", 0) == 0) {
                GTEST_SKIP() << "no EGL device for an offscreen display: " << why;
            }
            FAIL() << "the offscreen display does not open: " << why;
        }
    }
    void TearDown() override {
        if (display) display->Close();
    }

    /// Pixel (x, y) of the read-back frame with the origin at the bottom-left.
    static Rgba8 PixelBottomUp(const Image& img, int x, int y) { return img.At(x, img.height - 1 - y); }

    std::unique_ptr<Display> display;
};

/// Loose colour comparison for rasterised output.
inline ::testing::AssertionResult Near(Rgba8 got, Rgba8 want, int tolerance = 8) {
    auto d = [](int a, int b) { return a > b ? a - b : b - a; };
    if (d(got.r, want.r) <= tolerance && d(got.g, want.g) <= tolerance && d(got.b, want.b) <= tolerance &&
        d(got.a, want.a) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << ", "
                                         << int(got.a) << "), want (" << int(want.r) << ", " << int(want.g) << ", "
                                         << int(want.b) << ", " << int(want.a) << ") ± " << tolerance;
}

}  // namespace engine::test
