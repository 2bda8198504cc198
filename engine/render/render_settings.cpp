// RenderSettings: defaults.
#include "engine/render/render_settings.h"

namespace engine {

// Restores the starting look: a dim bluish ambient light, and grey fog switched off.
void RenderSettings::Reset() {
    ambientLight = Color(0.32f, 0.33f, 0.38f, 1);
    fog = false;
    fogColor = Color(0.5f, 0.5f, 0.55f, 1);
    fogStartDistance = 20;
    fogEndDistance = 80;
}

}  // namespace engine
