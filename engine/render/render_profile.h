// RenderProfile: where a frame's drawing goes, pass by pass — the 3D picture,
// the cameras that draw into textures (the floor's reflection, a monitor),
// the UI, the blur and the resolve (the multisampled or scaled picture
// turned into the one-sample frame). Off unless a benchmark switches it on:
// then every pass boundary waits for the GPU (glFinish), so each pass's time
// is its own, and the frame is slower than an unprofiled one. A pass inside
// another (a reflection drawn from the main camera's hooks) is charged to
// itself, not to the one around it. Pixels are the pixels rasterised: every
// pixel each draw covers, overdraw and hidden pixels included, worked out
// from the geometry on the CPU (GL ES has no sample counter). Per object
// (also off unless asked): every camera draw is fenced as well and charged to
// its object by name, within its pass — what each surface costs, at the price
// of a fence per draw (the pass figures then include those waits).
// Depends on: engine/math.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <string>

#include "engine/math/math_types.h"

namespace engine {

enum class RenderPass { Scene, Reflection, Ui, Blur, Resolve };
constexpr size_t kRenderPassCount = 5;

class RenderProfile {
public:
    /// Time (ms) and pixels rasterised per pass over the frames since the last TakeFrame.
    struct ObjectFigures {
        double ms = 0, pixels = 0;
        int draws = 0;
    };
    struct Figures {
        std::array<double, kRenderPassCount> ms{};
        std::array<double, kRenderPassCount> pixels{};
        /// Per object, keyed by pass and name ("3d: Floor"); only when per-object profiling is on.
        std::map<std::string, ObjectFigures> objects;
    };
    static const char* Name(RenderPass pass);

    /// Switches profiling on or off (off: every call below costs a test of a flag).
    static void SetEnabled(bool on);
    static bool Enabled() { return enabled; }
    /// Switches the per-object figures on or off (they are gathered only while profiling is enabled).
    static void SetPerObject(bool on) { perObject = on; }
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

    /// Charges one draw, from its construction to its end, to the object
    /// `name` in the innermost open pass (and to the pass as always).
    class ObjectScope {
    public:
        explicit ObjectScope(const std::string& name);
        ~ObjectScope();
        ObjectScope(const ObjectScope&) = delete;
        ObjectScope& operator=(const ObjectScope&) = delete;

    private:
        bool open = false;
    };

    /// Adds pixels to the innermost open pass (and to the object being drawn, if any).
    static void AddPixels(double pixels);
    /// Pixels a triangle covers in `viewport` (x, y, w, h in pixels), its
    /// corners in clip space; clipped to the view volume's near and side planes.
    /// `cull`: +1 keeps only counter-clockwise (on screen) triangles, −1 only
    /// clockwise ones, 0 both.
    static double TrianglePixels(const Vector4& a, const Vector4& b, const Vector4& c, const Vector4& viewport, int cull);

private:
    static inline bool enabled = false;
    static inline bool perObject = false;
};

}  // namespace engine
