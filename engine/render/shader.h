// Shader: the fixed set of surface programs a material can name — how it
// is lit, blended, depth-written and culled, and where it sorts. The GLSL
// lives in the .cpp and is compiled on first use.
//   Lit              Blinn-Phong: ambient + directional + point lights, specular, emission, fog
//   Unlit            _Color × _MainTex
//   Transparent      Lit, alpha blended, sorted back to front
//   UnlitTransparent Unlit, alpha blended
//   Additive         Unlit, added to what is behind (glow, fire), two-sided
//   ReflectiveFloor  Lit, mixed with _ReflectionTex sampled at the pixel's screen position
// Depends on: nothing.
#pragma once

#include <string>
#include <vector>

namespace engine {

/// How a surface combines with what is already drawn.
enum class BlendMode { Opaque, Alpha, Additive };
/// Which faces are dropped.
enum class CullMode { Back, Off };

/// Render queues: lower draws first; 2500 and up count as transparent.
namespace render_queue {
inline constexpr int kGeometry = 2000;
inline constexpr int kTransparentStart = 2500;
inline constexpr int kTransparent = 3000;
}  // namespace render_queue

class Shader {
public:
    std::string name;
    int renderQueue = render_queue::kGeometry;
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    bool zWrite = true;
    bool lit = false;
    bool reflective = false;

    /// The shader of that name, or null.
    static const Shader* Find(const std::string& shaderName);
    /// Every shader name, for messages.
    static std::vector<std::string> Names();
};

}  // namespace engine
