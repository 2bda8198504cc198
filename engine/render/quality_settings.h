// QualitySettings: knobs that trade looks for speed, kept by the engine
// context (its reset puts the defaults back).
// Depends on: core (engine context).
#pragma once

#include "engine/core/engine_context.h"

namespace engine {

/// The values behind QualitySettings.
struct QualityLevels {
    int pixelLightCount = 1;
    int reflectionDivisor = 1;
    int reflectionInterval = 1;
};

class QualitySettings {
public:
    /// Point lights shading each object per pixel (0..4), strongest first;
    /// the next ones (up to kMaxPointLights in all) light it per vertex, diffuse only.
    static constexpr ServiceField<QualityLevels, &QualityLevels::pixelLightCount> pixelLightCount{};
    /// Mirrors draw at their own texture size divided by this (1, 2, 4).
    static constexpr ServiceField<QualityLevels, &QualityLevels::reflectionDivisor> reflectionDivisor{};
    /// Mirrors redraw at most every this many frames (1: whenever what they show moved).
    static constexpr ServiceField<QualityLevels, &QualityLevels::reflectionInterval> reflectionInterval{};
    /// "The device's default" where a setting takes a count (MSAA samples, pixel lights).
    static constexpr int kAuto = -1;

    /// The defaults for a device. A software rasteriser shades every sample
    /// and every light term on the CPU: there the picture goes without
    /// multisampling and point lights light per vertex, which keeps it near
    /// a phone GPU's frame time; a graphics chip gets 4× MSAA and one pixel light.
    static int DefaultMsaaSamples(bool softwareRasteriser) { return softwareRasteriser ? 0 : 4; }
    static int DefaultPixelLightCount(bool softwareRasteriser) { return softwareRasteriser ? 0 : 1; }
    /// The most point lights a lit object takes, per pixel and per vertex together.
    static constexpr int kMaxPointLights = 4;
};

}  // namespace engine
