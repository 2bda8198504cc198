// Light: a directional or point light. Directional lights shine along their
// object's forward (+z) axis; point lights fall off smoothly to zero at
// `range`. The lit shaders take the brightest directional light and up to
// QualitySettings::pixelLightCount point lights per object.
// Depends on: engine/core (Component).
#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/math/math_types.h"

namespace engine {

enum class LightType { Directional, Point };

template <>
struct EnumNames<LightType> {
    static constexpr std::array<const char*, 2> names{"Directional", "Point"};
};

class Light : public Component {
    ENGINE_COMPONENT(Light, Component)
public:
    Light() = default;
    Light(const Light& other) = default;
    ~Light() override;

    /// Named lightType because "type" names the component class in scene files.
    LightType lightType = LightType::Directional;
    Color color{1, 0.96f, 0.9f, 1};
    float intensity = 1;
    /// Point lights: distance where the light reaches zero.
    float range = 10;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace engine
