// RenderSettings: scene-wide lighting — the ambient colour and linear fog,
// kept by the engine context (its reset puts the defaults back).
// Depends on: math, core (engine context).
#pragma once

#include "engine/core/engine_context.h"
#include "engine/math/math_types.h"

namespace engine {

/// The values behind RenderSettings.
struct RenderLighting {
    Color ambientLight{0.32f, 0.33f, 0.38f, 1};
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.55f, 1};
    float fogStartDistance = 20;
    float fogEndDistance = 80;
};

class RenderSettings {
public:
    /// Light every lit surface gets from everywhere.
    static constexpr ServiceField<RenderLighting, &RenderLighting::ambientLight> ambientLight{};
    static constexpr ServiceField<RenderLighting, &RenderLighting::fog> fog{};
    static constexpr ServiceField<RenderLighting, &RenderLighting::fogColor> fogColor{};
    /// Linear fog: none before fogStartDistance, full at fogEndDistance (from the camera).
    static constexpr ServiceField<RenderLighting, &RenderLighting::fogStartDistance> fogStartDistance{};
    static constexpr ServiceField<RenderLighting, &RenderLighting::fogEndDistance> fogEndDistance{};
};

}  // namespace engine
