// RenderSettings: scene-wide lighting — the ambient colour and linear fog.
// Depends on: math.
#pragma once

#include "engine/math/math_types.h"

namespace engine {

class RenderSettings {
public:
    /// Light every lit surface gets from everywhere.
    static inline Color ambientLight{0.32f, 0.33f, 0.38f, 1};
    static inline bool fog = false;
    static inline Color fogColor{0.5f, 0.5f, 0.55f, 1};
    /// Linear fog: none before fogStartDistance, full at fogEndDistance (from the camera).
    static inline float fogStartDistance = 20;
    static inline float fogEndDistance = 80;
    /// Back to the defaults (tests, new scenes).
    static void Reset();
};

}  // namespace engine
