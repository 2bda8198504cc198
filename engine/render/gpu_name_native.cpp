// GPU name on a desktop: GL_RENDERER.
#include "engine/render/gpu_name.h"

#include "engine/render/gl_api.h"

namespace engine {

std::string GpuName() {
    const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return r ? r : "?";
}

}  // namespace engine
