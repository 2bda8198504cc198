// FrameFit: where a picture of limited shape lies in a window of any shape.
// Depends on: nothing.
#pragma once

#include <cmath>

namespace engine {

/// A rectangle of whole pixels, origin bottom-left.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

/// The largest rectangle centred in a `windowWidth` × `windowHeight` window
/// whose height / width lies within [minHeightPerWidth, maxHeightPerWidth]
/// (0 leaves that side open): a window too wide gets bars left and right, one
/// too tall bars above and below.
inline PixelRect FitFrame(int windowWidth, int windowHeight, double minHeightPerWidth, double maxHeightPerWidth) {
    PixelRect r{0, 0, windowWidth, windowHeight};
    if (windowWidth <= 0 || windowHeight <= 0) return r;
    const double shape = static_cast<double>(windowHeight) / windowWidth;
    if (minHeightPerWidth > 0 && shape < minHeightPerWidth) {
        r.width = static_cast<int>(std::lround(windowHeight / minHeightPerWidth));
        r.x = (windowWidth - r.width) / 2;
    } else if (maxHeightPerWidth > 0 && shape > maxHeightPerWidth) {
        r.height = static_cast<int>(std::lround(windowWidth * maxHeightPerWidth));
        r.y = (windowHeight - r.height) / 2;
    }
    return r;
}

}  // namespace engine
