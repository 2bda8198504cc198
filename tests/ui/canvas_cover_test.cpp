// What a full-screen opaque cover hides is left out of a canvas's drawing:
// only an untextured, fully opaque rectangle over the whole screen hides
// what comes before it; the last such cover wins.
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

TEST(CanvasCover, OnlyAnOpaquePlainFullScreenRectangleHidesWhatIsBeneath) {
    const UiDrawItem logo = Rect(100, 400, 600, 700);
    struct Case {
        const char* what;
        UiDrawItem cover;
        size_t firstShown;
    } cases[] = {
        {"an opaque black cover", Rect(0, 0, kW, kH), 2},
        {"one larger than the screen", Rect(-10, -10, kW + 10, kH + 10), 2},
        {"a cover fading", Rect(0, 0, kW, kH, 0.99f), 0},
        {"a textured one", Rect(0, 0, kW, kH, 1, true), 0},
        {"one short of the top", Rect(0, 0, kW, kH - 1), 0},
    };
    for (const Case& c : cases) {
        const std::vector<UiDrawItem> items = {logo, logo, c.cover, logo};
        EXPECT_EQ(Canvas::FirstUncovered(items, kW, kH), c.firstShown) << c.what;
    }
    const std::vector<UiDrawItem> twoCovers = {Rect(0, 0, kW, kH), logo, Rect(0, 0, kW, kH), logo};
    EXPECT_EQ(Canvas::FirstUncovered(twoCovers, kW, kH), 2u);
}

}  // namespace
