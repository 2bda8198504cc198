// Shader: the table of surface programs.
#include "engine/render/shader.h"

#include <array>

namespace engine {

namespace {
// Builds the six surface shaders once, on first use, and looks them up by exact, case-sensitive
// name. Entries start from the Shader defaults (opaque, back faces culled, depth written, unlit),
// so only differences are set. The table is never changed or moved afterwards, so the pointers
// Find returns stay valid and can serve as cache keys in ShaderPrograms.
const std::array<Shader, 6>& Table() {
    static const std::array<Shader, 6> table = [] {
        std::array<Shader, 6> t;
        t[0].name = "Lit";
        t[0].lit = true;
        t[1].name = "Unlit";
        t[2].name = "Transparent";
        t[2].lit = true;
        t[2].blend = BlendMode::Alpha;
        // Blended surfaces leave depth alone, so one does not hide another drawn after it.
        t[2].zWrite = false;
        t[2].renderQueue = render_queue::kTransparent;
        t[3].name = "UnlitTransparent";
        t[3].blend = BlendMode::Alpha;
        t[3].zWrite = false;
        t[3].renderQueue = render_queue::kTransparent;
        t[4].name = "Additive";
        t[4].blend = BlendMode::Additive;
        t[4].zWrite = false;
        t[4].cull = CullMode::Off;
        t[4].renderQueue = render_queue::kTransparent;
        t[5].name = "ReflectiveFloor";
        t[5].lit = true;
        t[5].reflective = true;
        return t;
    }();
    return table;
}
}  // namespace

const Shader* Shader::Find(const std::string& shaderName) {
    for (const Shader& s : Table()) {
        if (s.name == shaderName) return &s;
    }
    return nullptr;
}

std::vector<std::string> Shader::Names() {
    std::vector<std::string> out;
    for (const Shader& s : Table()) out.push_back(s.name);
    return out;
}

}  // namespace engine
