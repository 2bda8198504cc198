// RenderEnvironment: scene values → RenderSettings.
#include "engine/render/render_environment.h"

#include "engine/render/render_settings.h"

namespace engine {

// Copies the values into the shared RenderSettings and remembers no earlier ones, so they stay
// until something else overwrites them.
void RenderEnvironment::Apply() const {
    RenderSettings::ambientLight = ambientLight;
    RenderSettings::fog = fog;
    RenderSettings::fogColor = fogColor;
    RenderSettings::fogStartDistance = fogStartDistance;
    RenderSettings::fogEndDistance = fogEndDistance;
}

}  // namespace engine
