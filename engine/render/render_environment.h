// RenderEnvironment: a scene's lighting mood — ambient light and fog —
// written into RenderSettings when the component is enabled, so a scene
// file can set it.
// Depends on: engine/core (Component), render_settings.h.
#pragma once

#include "engine/core/component.h"
#include "engine/math/math_types.h"

namespace engine {

class RenderEnvironment : public Component {
    ENGINE_COMPONENT(RenderEnvironment, Component)
public:
    RenderEnvironment() = default;
    RenderEnvironment(const RenderEnvironment& other) = default;

    Color ambientLight{0.32f, 0.33f, 0.38f, 1};
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.55f, 1};
    float fogStartDistance = 20;
    float fogEndDistance = 80;

    /// Writes the values into RenderSettings.
    void Apply() const;
    void OnEnable() override { Apply(); }
};

}  // namespace engine
