// DistanceField: per-pixel distance to the nearest of many strokes, built by
// stamping each segment only over its own neighbourhood. Text and other
// line art are drawn by thresholding it, which also gives outlines and
// shadows for free (larger thresholds).
// Depends on: texture_math.h.
#pragma once

#include <vector>

#include "engine/assets/texture_math.h"

namespace engine {

/// Unsigned distance, in pixels, to a set of segments.
class DistanceField {
public:
    /// A w × h field; distances beyond `reach` pixels are not tracked.
    DistanceField(int w, int h, float reach);

    /// Adds the segment a–b (pixel coordinates; a == b adds a dot).
    void AddSegment(tex::V2 a, tex::V2 b);
    /// Distance at pixel (x, y), at most the reach.
    float At(int x, int y) const { return dist[static_cast<size_t>(y) * width + x]; }
    /// Size in pixels.
    int Width() const { return width; }
    int Height() const { return height; }

private:
    int width, height;
    float reach;
    std::vector<float> dist;
};

}  // namespace engine
