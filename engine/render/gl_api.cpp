// GlApi: context bookkeeping and error reporting.
#include "engine/render/gl_api.h"

#include <cstdio>

#include "engine/core/log.h"

namespace engine {

// Tracks the one GL context, changing the generation both when it is made and when it goes, and
// logs pending errors.
void GlApi::ContextCreated() {
    live = true;
    ++generation;
}

void GlApi::ContextDestroyed() {
    live = false;
    ++generation;
}

bool GlApi::CheckError(const char* where) {
    if (!live) return false;
    bool any = false;
    // Several error flags can be pending and each call returns one, so it reads until none is
    // left.
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        Log::Warning(std::string("render: GL error 0x") + [e] {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%04x", static_cast<unsigned>(e));
            return std::string(buf);
        }() + " in " + where);
        any = true;
    }
    return any;
}

}  // namespace engine
