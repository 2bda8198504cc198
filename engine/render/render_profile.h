// RenderProfile: where a frame's drawing goes, pass by pass — the 3D picture,
// the cameras that draw into textures (the floor's reflection, a monitor),
// the UI, the blur and the resolve (the multisampled or scaled picture
// turned into the one-sample frame). Off unless a benchmark switches it on:
// then every pass boundary waits for the GPU (glFinish), so each pass's time
// is its own, and the frame is slower than an unprofiled one. A pass inside
// another (a reflection drawn from the main camera's hooks) is charged to
// itself, not to the one around it. Pixels are the pixels rasterised: every
// pixel each draw covers, overdraw and hidden pixels included, worked out
// from the geometry on the CPU (GL ES has no sample counter).
// Depends on: engine/math.
#pragma once

#include <array>
#include <cstddef>

#include "engine/math/math_types.h"

namespace engine {

enum class RenderPass { Scene, Reflection, Ui, Blur, Resolve };
constexpr size_t kRenderPassCount = 5;

class RenderProfile {
public:
    /// Time (ms) and pixels rasterised per pass over the frames since the last TakeFrame.
    struct Figures {
        std::array<double, kRenderPassCount> ms{};
        std::array<double, kRenderPassCount> pixels{};
    };
    static const char* Name(RenderPass pass);

    /// Switches profiling on or off (off: every call below costs a test of a flag).
    static void SetEnabled(bool on);
    static bool Enabled() { return enabled; }
    /// The figures gathered since the last call, and a fresh start.
    static Figures TakeFrame();

    /// Charges the GPU work from its construction to its end to `pass`.
    class Scope {
    public:
        explicit Scope(RenderPass pass);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        bool open = false;
    };

    /// Adds pixels to the innermost open pass.
    static void AddPixels(double pixels);
    /// Pixels a triangle covers in `viewport` (x, y, w, h in pixels), its
    /// corners in clip space; clipped to the view volume's near and side planes.
    /// `cull`: +1 keeps only counter-clockwise (on screen) triangles, −1 only
    /// clockwise ones, 0 both.
    static double TrianglePixels(const Vector4& a, const Vector4& b, const Vector4& c, const Vector4& viewport, int cull);

private:
    static inline bool enabled = false;
};

}  // namespace engine
