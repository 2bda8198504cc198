// DistanceField: stamps segments into a per-pixel nearest-distance buffer.
#include "engine/assets/distance_field.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Keeps, for each pixel, the distance to the closest segment added so far, taking the minimum as
// segments are stamped, so their order does not matter. The buffer starts at the reach, which is
// also what a pixel far from every segment reports.
DistanceField::DistanceField(int w, int h, float reachPixels)
    : width(w), height(h), reach(reachPixels), dist(static_cast<size_t>(w) * h, reachPixels) {}

void DistanceField::AddSegment(tex::V2 a, tex::V2 b) {
    // The segment's box, grown by the reach and cut to the field. With x from 10 to 20 and reach 4
    // it spans columns 6 to 24; a segment far outside gives an empty range.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - reach)));
    const int x1 = std::min(width - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + reach)));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - reach)));
    const int y1 = std::min(height - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + reach)));
    for (int y = y0; y <= y1; ++y) {
        float* row = &dist[static_cast<size_t>(y) * width];
        for (int x = x0; x <= x1; ++x) {
            // Measured from the pixel's centre, hence the half.
            const float d = tex::SdSegment({x + 0.5f, y + 0.5f}, a, b);
            if (d < row[x]) row[x] = d;
        }
    }
}

}  // namespace engine
