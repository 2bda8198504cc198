// RenderProfile: pass timing fenced by glFinish, pixels from clipped triangles.
#include "engine/render/render_profile.h"

#include <chrono>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/render/gl_api.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

// State shared by every scope. `mark` is the moment up to which time has been charged; each scope
// boundary charges the span since then before it changes `open` or `object`, so nested passes
// split time instead of counting it twice.
struct State {
    RenderProfile::Figures figures;
    std::vector<RenderPass> open;  ///< innermost last
    Clock::time_point mark;
    RenderProfile::ObjectFigures* object = nullptr;  ///< the object being drawn
};

State& S() {
    static State s;
    return s;
}

/// Waits for the GPU and charges the time since the last mark to the
/// innermost pass; returns that time (ms).
double Charge() {
    State& s = S();
    // Without this wait the clock would measure little more than queuing commands, and the GPU
    // work would land in a later span.
    if (GlApi::Live()) glFinish();
    const auto now = Clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - s.mark).count();
    // With no pass open the span is dropped, yet the mark still moves, so the next pass does not
    // inherit it.
    if (!s.open.empty()) s.figures.ms[static_cast<size_t>(s.open.back())] += ms;
    s.mark = now;
    return ms;
}

}  // namespace

const char* RenderProfile::Name(RenderPass pass) {
    static const char* names[kRenderPassCount] = {"3d", "reflection", "ui", "blur", "resolve"};
    return names[static_cast<size_t>(pass)];
}

void RenderProfile::SetEnabled(bool on) {
    enabled = on;
    S() = State{};
}

RenderProfile::Figures RenderProfile::TakeFrame() {
    // Open passes and the mark stay, so a pass open across this call charges its later time to the
    // new figures.
    return std::exchange(S().figures, Figures{});
}

RenderProfile::Scope::Scope(RenderPass pass) {
    if (!enabled) return;
    Charge();  // what ran before belongs to the pass around this one
    S().open.push_back(pass);
    open = true;
}

RenderProfile::Scope::~Scope() {
    if (!open) return;
    // Charged before the pop, while this pass is still innermost: 3 ms of scene, 2 ms of
    // reflection inside it, then 1 ms of scene give 4 and 2.
    Charge();
    S().open.pop_back();
}

RenderProfile::ObjectScope::ObjectScope(const std::string& name) {
    State& s = S();
    if (!enabled || !perObject || s.open.empty() || s.object) return;
    Charge();  // what ran before is not this object's
    // Map entries keep their address as others are added, so the pointer holds during the draw.
    // Objects with the same name in one pass share an entry.
    s.object = &s.figures.objects[std::string(Name(s.open.back())) + ": " + name];
    ++s.object->draws;
    open = true;
}

RenderProfile::ObjectScope::~ObjectScope() {
    if (!open) return;
    State& s = S();
    s.object->ms += Charge();
    s.object = nullptr;
}

void RenderProfile::AddPixels(double pixels) {
    State& s = S();
    if (!enabled || s.open.empty()) return;
    s.figures.pixels[static_cast<size_t>(s.open.back())] += pixels;
    if (s.object) s.object->pixels += pixels;
}

double RenderProfile::TrianglePixels(const Vector4& a, const Vector4& b, const Vector4& c, const Vector4& viewport,
                                     int cull) {
    // Sutherland–Hodgman against the near plane and the four sides, in clip space.
    std::vector<Vector4> poly{a, b, c}, next;
    // `inside` gives a signed distance, zero or more being kept. An edge from 1 to -3 crosses at 1
    // / (1 + 3), a quarter of the way along.
    const auto clip = [&](auto inside) {
        next.clear();
        for (size_t i = 0; i < poly.size(); ++i) {
            const Vector4& p = poly[i];
            const Vector4& q = poly[(i + 1) % poly.size()];
            const float dp = inside(p), dq = inside(q);
            if (dp >= 0) next.push_back(p);
            if ((dp >= 0) != (dq >= 0)) next.push_back(p + (q - p) * (dp / (dp - dq)));
        }
        poly.swap(next);
    };
    clip([](const Vector4& v) { return v.z + v.w; });
    // Passing this and the next clip means w >= |x|, so no corner with negative w reaches the
    // divide below.
    clip([](const Vector4& v) { return v.w - v.x; });
    clip([](const Vector4& v) { return v.w + v.x; });
    clip([](const Vector4& v) { return v.w - v.y; });
    clip([](const Vector4& v) { return v.w + v.y; });
    if (poly.size() < 3) return 0;
    double twiceArea = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Vector4& p = poly[i];
        const Vector4& q = poly[(i + 1) % poly.size()];
        // The viewport's origin is left out because shifting a polygon does not change its area.
        const double px = p.x / p.w * 0.5 * viewport.z, py = p.y / p.w * 0.5 * viewport.w;
        const double qx = q.x / q.w * 0.5 * viewport.z, qy = q.y / q.w * 0.5 * viewport.w;
        twiceArea += px * qy - qx * py;
    }
    // Positive area is counter-clockwise, so a sign opposite to `cull` is rejected; 0 rejects
    // nothing.
    if (cull * twiceArea < 0) return 0;
    return std::abs(twiceArea) / 2;
}

}  // namespace engine
