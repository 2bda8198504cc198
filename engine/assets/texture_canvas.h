// TextureCanvas: an RGBA8 image being painted. Shapes arrive as signed
// distance functions and are composited "over" with 1-pixel anti-aliasing.
// Depends on: engine/core/image.h, texture_math.h.
#pragma once

#include <algorithm>
#include <utility>

#include "engine/assets/texture_math.h"
#include "engine/core/image.h"

namespace engine {

/// An image plus the compositing every painter needs.
class TextureCanvas {
public:
    /// A canvas of w × h pixels, transparent black.
    TextureCanvas(int w, int h) : image(w, h) {}

    /// Size in pixels.
    int Width() const { return image.width; }
    int Height() const { return image.height; }

    /// Composites `c` (straight alpha) over pixel (x, y).
    TEX_INLINE void Blend(int x, int y, tex::Col c) {
        if (c.a <= 0) return;
        uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
        const float da = p[3] * (1.0f / 255), sa = tex::Clamp01(c.a);
        const float oa = sa + da * (1 - sa);
        if (oa <= 0) return;
        const float k = da * (1 - sa);
        p[0] = tex::ToByte((c.r * sa + p[0] * (1.0f / 255) * k) / oa);
        p[1] = tex::ToByte((c.g * sa + p[1] * (1.0f / 255) * k) / oa);
        p[2] = tex::ToByte((c.b * sa + p[2] * (1.0f / 255) * k) / oa);
        p[3] = tex::ToByte(oa);
    }
    /// Overwrites pixel (x, y).
    TEX_INLINE void Put(int x, int y, tex::Col c) {
        uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
        p[0] = tex::ToByte(c.r), p[1] = tex::ToByte(c.g), p[2] = tex::ToByte(c.b), p[3] = tex::ToByte(c.a);
    }
    /// Pixel (x, y) as a 0..1 colour.
    tex::Col Get(int x, int y) const {
        const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }

    /// Calls shade(p) for each pixel centre p and composites the colour it returns.
    template <class F>
    void Shade(F&& shade) {
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                Blend(x, y, shade(tex::V2{x + 0.5f, y + 0.5f}));
    }
    /// Shade() restricted to the pixels of [x0, x1) × [y0, y1) (clipped).
    template <class F>
    void ShadeRect(float x0, float y0, float x1, float y1, F&& shade) {
        const int ix0 = std::max(0, static_cast<int>(x0)), iy0 = std::max(0, static_cast<int>(y0));
        const int ix1 = std::min(image.width, static_cast<int>(x1) + 1), iy1 = std::min(image.height, static_cast<int>(y1) + 1);
        for (int y = iy0; y < iy1; ++y)
            for (int x = ix0; x < ix1; ++x) Blend(x, y, shade(tex::V2{x + 0.5f, y + 0.5f}));
    }
    /// Fills the shape sdf(p) < 0 with `c`, anti-aliased over `aa` pixels.
    template <class F>
    void Fill(F&& sdf, tex::Col c, float aa = 1.0f) {
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const float cov = tex::Coverage(sdf(tex::V2{x + 0.5f, y + 0.5f}), aa);
                if (cov > 0) Blend(x, y, tex::WithAlpha(c, c.a * cov));
            }
    }
    /// A white glyph: alpha is the coverage of sdf(p) < 0, colour is white.
    /// The distance is first taken at the centre of each 4 × 4 block; a block
    /// far from the edge (with a 2× safety margin for distance functions that
    /// are only roughly exact) is filled whole, so only edge pixels pay.
    template <class F>
    void Glyph(F&& sdf, float aa = 1.0f) {
        constexpr int kBlock = 4;
        const float sure = 2.0f * (kBlock * 0.7072f) + aa;
        for (int by = 0; by < image.height; by += kBlock)
            for (int bx = 0; bx < image.width; bx += kBlock) {
                const int ex = std::min(bx + kBlock, image.width), ey = std::min(by + kBlock, image.height);
                const float dc = sdf(tex::V2{bx + kBlock * 0.5f, by + kBlock * 0.5f});
                if (dc > sure || dc < -sure) {
                    const tex::Col c{1, 1, 1, dc < 0 ? 1.0f : 0.0f};
                    for (int y = by; y < ey; ++y)
                        for (int x = bx; x < ex; ++x) Put(x, y, c);
                    continue;
                }
                for (int y = by; y < ey; ++y)
                    for (int x = bx; x < ex; ++x)
                        Put(x, y, {1, 1, 1, tex::Coverage(sdf(tex::V2{x + 0.5f, y + 0.5f}), aa)});
            }
    }

    /// Hands the finished image over; the canvas is empty afterwards.
    Image Take() { return std::move(image); }
    /// The image painted so far.
    const Image& View() const { return image; }

private:
    Image image;
};

}  // namespace engine
