// GPU name in a browser: WebGL's GL_RENDERER is "WebKit WebGL" everywhere;
// WEBGL_debug_renderer_info gives the driver's own name where the browser
// allows it (Chromium does; some browsers hide it).
#include "engine/render/gpu_name.h"

#include <emscripten.h>

#include <cstdlib>

namespace engine {
namespace {

EM_JS(char*, UnmaskedRenderer, (), {
    var gl = (typeof GLctx !== "undefined") ? GLctx : null;
    var ext = gl && gl.getExtension("WEBGL_debug_renderer_info");
    var name = ext ? gl.getParameter(ext.UNMASKED_RENDERER_WEBGL) : "";
    return stringToNewUTF8(name || "");
});

}  // namespace

std::string GpuName() {
    char* name = UnmaskedRenderer();
    std::string out = name ? name : "";
    std::free(name);
    return out;
}

}  // namespace engine
