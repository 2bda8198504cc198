// Debug: diagnostic lines in world space, drawn by every camera until they
// expire (duration 0: this frame only).
// Depends on: math.
#pragma once

#include <vector>

#include "engine/math/math_types.h"

namespace engine {

class Debug {
public:
    /// A line from `start` to `end` for `duration` seconds of game time.
    static void DrawLine(const Vector3& start, const Vector3& end, const Color& color = Color::White(),
                         float duration = 0);
    /// A line from `start` along `direction` (its length is the line's).
    static void DrawRay(const Vector3& start, const Vector3& direction, const Color& color = Color::White(),
                        float duration = 0) {
        DrawLine(start, start + direction, color, duration);
    }

    struct Line {
        Vector3 start, end;
        Color color;
        double expires;  ///< game time after which the line is gone
    };
    /// The lines to draw this frame.
    static const std::vector<Line>& Lines();
    /// Drops expired lines (the render system calls it after the frame's cameras).
    static void EndFrame();
    static void ClearAll();
};

}  // namespace engine
