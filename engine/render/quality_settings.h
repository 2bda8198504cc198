// QualitySettings: knobs that trade looks for speed.
// Depends on: nothing.
#pragma once

namespace engine {

class QualitySettings {
public:
    /// Point lights shading each object per pixel (0..4); the rest are dropped.
    static inline int pixelLightCount = 4;
    /// The most point lights a lit shader takes.
    static constexpr int kMaxPointLights = 4;
};

}  // namespace engine
