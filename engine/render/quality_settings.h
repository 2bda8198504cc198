// QualitySettings: knobs that trade looks for speed.
// Depends on: nothing.
#pragma once

namespace engine {

class QualitySettings {
public:
    /// Point lights shading each object per pixel (0..4), strongest first;
    /// the next ones (up to kMaxPointLights in all) light it per vertex, diffuse only.
    static inline int pixelLightCount = 1;
    /// The most point lights a lit object takes, per pixel and per vertex together.
    static constexpr int kMaxPointLights = 4;
};

}  // namespace engine
