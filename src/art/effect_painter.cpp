// EffectPainter: particle sprites as radial and signed-distance falloffs.
// All but the flame are white so the particle system's colours tint them.
#include "src/art/effect_painter.h"

#include "engine/assets/texture_canvas.h"
#include "engine/assets/texture_math.h"

namespace game {

using namespace engine;

using namespace tex;

Image EffectPainter::Paint(RecipeReader& r, int w, int h) {
    const std::string shape = r.String("shape");
    TextureCanvas canvas(w, h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const V2 c{fw * 0.5f, fh * 0.5f};
    if (shape == "soft") {
        // (1 − r²)² reaches 0 with zero slope at the rim: no visible edge.
        const float radius = std::min(fw, fh) * 0.5f;
        canvas.Shade([&](V2 p) {
            const float t = Clamp01(Length(p - c) / radius);
            const float k = 1 - t * t;
            return Col{1, 1, 1, k * k};
        });
    } else if (shape == "spark") {
        // A streak along x: a bright thin core inside a soft halo, both tapering to the tips.
        canvas.Shade([&](V2 p) {
            const float t = std::fabs(p.x - c.x) / (fw * 0.5f);
            const float s = std::fabs(p.y - c.y) / (fh * 0.5f);
            const float taper = Clamp01(1 - t * t);
            const float width = 0.08f + 0.75f * taper;
            const float halo = taper / (1 + (s / (width * 0.55f)) * (s / (width * 0.55f)) * 4);
            const float core = taper * Clamp01(1 - s / (width * 0.35f));
            const float a = Clamp01(halo * 0.75f + core);
            return Col{1, 1, 1, a * SmoothStep(1.0f, 0.85f, s)};
        });
    } else if (shape == "star") {
        const float ro = std::min(fw, fh) * 0.46f;
        V2 outline[24];
        const int n = StarOutline(c, ro, ro * 0.42f, r.Int("points", 5, 3, 12), -kPi * 0.5f, outline);
        canvas.Shade([&](V2 p) {
            const float d = SdPolygon(p, outline, n) + ro * 0.06f;
            const float glow = 0.35f / (1 + (std::max(d, 0.0f) / (ro * 0.12f)) * (std::max(d, 0.0f) / (ro * 0.12f)));
            const float fade = 1 - SmoothStep(ro * 0.8f, ro * 1.08f, Length(p - c));
            return Col{1, 1, 1, Clamp01(Coverage(d) + glow * fade)};
        });
    } else if (shape == "flame") {
        const Col outer = r.Color("outer", {1.0f, 0.30f, 0.05f, 1});
        const Col mid = r.Color("mid", {1.0f, 0.62f, 0.12f, 1});
        const Col inner = r.Color("inner", {1.0f, 0.96f, 0.75f, 1});
        // A teardrop: round body low in the sprite, drawn up to a point.
        const float rad = fw * 0.36f;
        const V2 body{c.x, fh - rad * 1.25f}, tip{c.x, fh * 0.04f};
        canvas.Shade([&](V2 p) {
            const float k = Clamp01((body.y - p.y) / (body.y - tip.y));  // 0 at body centre, 1 at tip
            const float widthHere = rad * (1 - k) * (1 - k * 0.3f);
            const float bend = Sin(k * kPi * 1.3f) * rad * 0.18f * k;  // a gentle lick to one side
            const float dx = std::fabs(p.x - c.x - bend);
            const float d = p.y < body.y ? dx - widthHere : Length(p - body) - rad;
            const float inside = Clamp01(-d / (rad * 0.8f));
            const float a = SmoothStep(0.0f, 0.55f, inside);
            Col col = Mix(outer, mid, SmoothStep(0.15f, 0.5f, inside));
            col = Mix(col, inner, SmoothStep(0.55f, 0.9f, inside) * (1 - k * 0.6f));
            return WithAlpha(col, a * (1 - k * k * 0.5f));
        });
    } else if (shape == "confetti") {
        const V2 half{fw * 0.5f - 1.5f, fh * 0.5f - 1.5f};
        const float radius = std::min(fw, fh) * 0.22f;
        canvas.Shade([&](V2 p) {
            const float d = SdBox(p, c, half, radius);
            // A faint diagonal fold so a tumbling piece catches the light.
            const float fold = 1 - 0.12f * SmoothStep(0, 2.5f, std::fabs((p.x - c.x) * 0.5f - (p.y - c.y)));
            return Col{fold, fold, fold, Coverage(d)};
        });
    } else {
        throw RecipeError("unknown particle shape \"" + shape + "\"");
    }
    return canvas.Take();
}

}  // namespace game
