// What an opaque plain rectangle drawn later hides is left out of a canvas's
// drawing: only an untextured, unclipped, fully opaque rectangle hides, and
// only what lies wholly inside it (a rectangle reaching a screen edge reaches
// past it); rectangles of overlays drawn above hide as the canvas's own do.
#include <gtest/gtest.h>

#include "engine/render/texture.h"
#include "engine/ui/canvas.h"

namespace {

using namespace engine;

constexpr int kW = 720, kH = 1280;

UiDrawItem Rect(float x0, float y0, float x1, float y1, float alpha = 1, bool textured = false) {
    UiDrawItem item;
    const Color c(0, 0, 0, alpha);
    for (Vector2 p : {Vector2(x0, y0), Vector2(x1, y0), Vector2(x1, y1), Vector2(x0, y0), Vector2(x1, y1), Vector2(x0, y1)})
        item.vertices.push_back({p, Vector2(0), c});
    if (textured) item.texture = Texture::White();
    return item;
}

TEST(CanvasCover, WhatAnOpaquePlainRectangleDrawnLaterWhollyCoversIsLeftOut) {
    const UiDrawItem logo = Rect(100, 400, 600, 700, 1, true);
    const UiDrawItem band = Rect(0, 1130, kW, kH);  // the top band
    UiDrawItem clipped = Rect(0, 0, kW, kH);
    clipped.clipped = true;
    clipped.clipRect = Vector4(0, 0, 10, 10);
    struct Case {
        const char* what;
        UiDrawItem cover;
        size_t kept;  ///< of logo, logo, cover, logo
    } cases[] = {
        {"an opaque black cover", Rect(0, 0, kW, kH), 2},
        {"one larger than the screen", Rect(-10, -10, kW + 10, kH + 10), 2},
        {"a panel just round the logo", Rect(100, 400, 600, 700), 2},
        {"a panel covering half the logo", Rect(0, 0, 350, kH), 4},
        {"a cover fading", Rect(0, 0, kW, kH, 0.99f), 4},
        {"a textured one", Rect(0, 0, kW, kH, 1, true), 4},
        {"a clipped one", clipped, 4},
    };
    for (const Case& c : cases) {
        std::vector<UiDrawItem> items = {logo, logo, c.cover, logo};
        Canvas::HideCovered(items, {}, kW, kH);
        EXPECT_EQ(items.size(), c.kept) << c.what;
        EXPECT_EQ(items.back().vertices.front().position, logo.vertices.front().position) << c.what << ": drawn after";
    }
    // Off the screen past the band's top edge, and what a higher overlay paints.
    std::vector<UiDrawItem> score = {Rect(20, 1150, 200, 1300, 0.8f), Rect(20, 1100, 200, 1200, 0.8f), band};
    Canvas::HideCovered(score, {}, kW, kH);
    EXPECT_EQ(score.size(), 2u) << "the card under the band and past the screen's top goes; the one reaching below stays";
    std::vector<UiDrawItem> below = {Rect(20, 1150, 200, 1260, 0.8f), logo};
    Canvas::HideCovered(below, {Vector4(0, 1130, kW, kH)}, kW, kH);
    ASSERT_EQ(below.size(), 1u) << "hidden by an opaque rectangle of an overlay drawn later";
    EXPECT_EQ(below[0].vertices.front().position, logo.vertices.front().position);
}

}  // namespace
