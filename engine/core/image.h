// Image: a plain RGBA8 pixel buffer, rows top to bottom. The common currency
// between generated art, textures, screenshots and PNG files.
// Depends on: nothing.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

/// One pixel, 8 bits per channel, straight (not premultiplied) alpha.
struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba8&) const = default;
};

/// A width × height RGBA8 image; row 0 is the top row.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  ///< width * height * 4 bytes

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}

    /// Pixel (x, y) with (0, 0) the top-left corner; no bounds check.
    Rgba8 At(int x, int y) const {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    void Set(int x, int y, Rgba8 c) {
        uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
    bool Empty() const { return width <= 0 || height <= 0; }
};

}  // namespace engine
