// IconPainter: one signed-distance function per glyph, in design units on a
// 128 × 128 square (x right, y down, centre 64, 64). Strokes are capsules, so
// ends and corners come out round, which suits a toy-like arcade UI.
#include "src/art/icon_painter.h"

#include "engine/assets/texture_canvas.h"
#include "engine/assets/texture_math.h"

namespace game {

using namespace engine;

namespace {

using namespace tex;

// Draws one named UI glyph by signed distance, negative inside a shape and positive outside it.
// Paint finds the recipe's glyph name in kNames, turns its position into an Id and hands the
// canvas a function that maps points into the 128-unit design square and calls Glyph. Glyph builds
// the picture from simple distances: a minimum joins shapes, a maximum with a negated distance
// cuts one away, and subtracting a number grows and rounds an outline. Geometry that does not
// depend on the point sits in Prebuilt, filled on first use.
float Union(float a, float b) { return std::min(a, b); }
// Keeps a where b is absent. A point 5 inside a and 2 inside b gives max(-5, 2) = 2, which is
// outside.
float Cut(float a, float b) { return std::max(a, -b); }
/// Smooth union: blends shapes over about k units, for organic silhouettes.
float SmoothUnion(float a, float b, float k) {
    // The weight h is 1 once a is at least k below b, so a is returned unchanged. At a = b it is
    // 0.5 and the result sinks k/4 below both, which fills the joint; k must not be 0.
    const float h = Clamp01(0.5f + 0.5f * (b - a) / k);
    return Lerp(b, a, h) - k * h * (1 - h);
}
float Capsule(V2 p, V2 a, V2 b, float thick) { return SdSegment(p, a, b) - thick * 0.5f; }
float Polyline(V2 p, std::initializer_list<V2> pts, float thick) {
    float d = 1e9f;
    // The first point has no predecessor, so it adds no segment. A list of one point would leave d
    // huge and draw nothing.
    const V2* prev = nullptr;
    for (const V2& q : pts) {
        if (prev) d = std::min(d, SdSegment(p, *prev, q));
        prev = &q;
    }
    return d - thick * 0.5f;
}
/// Ellipse centred at c with radii rx, ry, turned by `angle` (approximate distance).
float Ellipse(V2 p, V2 c, float rx, float ry, float angle) {
    const V2 q = p - c;
    const float cs = Cos(angle), sn = Sin(angle);
    // Turns the point back by the angle instead of turning the ellipse. With y down, a negative
    // angle lifts the right-hand end, as on the music note heads.
    const V2 r{q.x * cs + q.y * sn, -q.x * sn + q.y * cs};
    // First-order distance (k − 1) / |∇k| of the implicit k = |(x/rx, y/ry)|:
    // exact at the outline, so edges anti-alias evenly all the way round.
    const float k = Length({r.x / rx, r.y / ry});
    const float g = Length({r.x / (rx * rx), r.y / (ry * ry)});
    // Both lengths are 0 at the centre, where the quotient would be 0/0. The distance to the
    // nearest edge there is the smaller radius.
    if (k <= 0 || g <= 0) return -std::min(rx, ry);
    return (k - 1) * k / g;
}
/// Box turned about its centre by the angle whose cosine and sine are cs, sn.
float TurnedBox(V2 p, V2 c, V2 half, float radius, float cs, float sn) {
    const V2 q = p - c;
    return SdBox({q.x * cs + q.y * sn, -q.x * sn + q.y * cs}, {0, 0}, half, radius);
}

/// Shapes worth building once rather than per pixel.
struct Prebuilt {
    V2 star[10];
    float gearCos[8], gearSin[8];
    Prebuilt() {
        StarOutline({64, 68}, 54, 22, 5, -kPi * 0.5f, star);
        for (int i = 0; i < 8; ++i) {
            gearCos[i] = Cos(kPi * 0.25f * static_cast<float>(i));
            gearSin[i] = Sin(kPi * 0.25f * static_cast<float>(i));
        }
    }
};
const Prebuilt& Pre() {
    // Built on the first call and constant afterwards; C++ guarantees that this first construction
    // happens once, even with several threads.
    static const Prebuilt pre;
    return pre;
}
float Triangle(V2 p, V2 a, V2 b, V2 c) {
    const V2 v[3] = {a, b, c};
    return SdPolygon(p, v, 3);
}

float Speaker(V2 p) {
    const V2 body[6] = {{20, 50}, {40, 50}, {62, 28}, {62, 100}, {40, 78}, {20, 78}};
    return SdPolygon(p, body, 6) - 3;
}

// The order must match kNames entry for entry, because Paint casts a position in that table
// straight to an Id. Count stays last: it is the number of glyphs and the search limit.
enum class Id { Pause, Back, Settings, Sound, SoundOff, Music, Ball, MoreGames, ArrowLeft, ArrowRight, Social1, Social2, Social3, Rate, Info, Stats, Trophy, Close, Check, Backspace, Count };
const char* const kNames[] = {"pause", "back", "settings", "sound", "sound_off", "music", "ball", "more_games", "arrow_left", "arrow_right", "social_1", "social_2", "social_3", "rate", "info", "stats", "trophy", "close", "check", "backspace"};

float Glyph(Id id, V2 p) {
    const V2 c{64, 64};
    if (id == Id::Pause)
        return Union(SdBox(p, {45, 64}, {12, 38}, 6), SdBox(p, {83, 64}, {12, 38}, 6));
    if (id == Id::Back) {
        // The half circle ends at (70, 38) and (70, 98), exactly where the two capsules start, and
        // its half-width 6 equals half their thickness 12, so the joins do not show.
        float d = SdArc(p, {70, 68}, 30, -kPi * 0.5f, kPi * 0.5f) - 6;
        d = Union(d, Capsule(p, {46, 38}, {70, 38}, 12));
        d = Union(d, Capsule(p, {70, 98}, {40, 98}, 12));
        return Union(d, Triangle(p, {16, 38}, {50, 14}, {50, 62}) - 2);
    }
    if (id == Id::Settings) {
        float d = SdCircle(p, c, 38);
        const Prebuilt& pre = Pre();
        for (int i = 0; i < 8; ++i) {
            const float cs = pre.gearCos[i], sn = pre.gearSin[i];
            // The tooth's first half-extent points along the radius. Centred 44 out with
            // half-length 10 it spans 34 to 54, so it overlaps the disc of radius 38 by 4 and
            // leaves no gap.
            d = Union(d, TurnedBox(p, {64 + cs * 44, 64 + sn * 44}, {10, 9}, 3, cs, sn));
        }
        return Cut(d, SdCircle(p, c, 16));
    }
    if (id == Id::Sound) {
        float d = Speaker(p);
        d = Union(d, SdArc(p, {60, 64}, 22, -0.9f, 0.9f) - 5);
        return Union(d, SdArc(p, {60, 64}, 40, -0.9f, 0.9f) - 5);
    }
    if (id == Id::SoundOff) {
        float d = Speaker(p);
        d = Union(d, Capsule(p, {80, 50}, {108, 78}, 10));
        return Union(d, Capsule(p, {108, 50}, {80, 78}, 10));
    }
    if (id == Id::Music) {
        float d = Ellipse(p, {42, 94}, 16, 11, -0.35f);
        d = Union(d, Ellipse(p, {90, 84}, 16, 11, -0.35f));
        d = Union(d, SdBox(p, {54, 62}, {3.5f, 32}, 1));
        d = Union(d, SdBox(p, {102, 52}, {3.5f, 32}, 1));
        const V2 beam[4] = {{50.5f, 26}, {105.5f, 14}, {105.5f, 30}, {50.5f, 42}};
        return Union(d, SdPolygon(p, beam, 4));
    }
    if (id == Id::Ball) {
        const float disc = SdCircle(p, c, 50);
        // Unsigned distances to the centre lines and to two large circles centred outside the
        // ball. Subtracting 3.2 below turns these curves into grooves 6.4 wide.
        float seams = std::min(std::fabs(p.x - 64), std::fabs(p.y - 64));
        seams = std::min(seams, std::fabs(SdCircle(p, {-6, 64}, 52)));
        seams = std::min(seams, std::fabs(SdCircle(p, {134, 64}, 52)));
        return Cut(disc, seams - 3.2f);
    }
    if (id == Id::MoreGames) {
        // A shelf of games: three tiles and a plus for the ones still to find.
        float d = SdBox(p, {38, 38}, {24, 24}, 9);
        d = Union(d, SdBox(p, {90, 38}, {24, 24}, 9));
        d = Union(d, SdBox(p, {38, 90}, {24, 24}, 9));
        d = Union(d, Capsule(p, {90, 70}, {90, 110}, 13));
        return Union(d, Capsule(p, {70, 90}, {110, 90}, 13));
    }
    if (id == Id::ArrowLeft) return Polyline(p, {{80, 24}, {40, 64}, {80, 104}}, 18);
    if (id == Id::ArrowRight) return Polyline(p, {{48, 24}, {88, 64}, {48, 104}}, 18);
    if (id == Id::Social1) {
        const float square = SdBox(p, c, {50, 50}, 20);
        // The stem runs to y = 116, past the square's lower edge at 114, so the cut opens through
        // that edge.
        float f = Capsule(p, {72, 116}, {72, 54}, 15);
        f = Union(f, SdArc(p, {90, 54}, 18, kPi, kPi * 1.5f) - 7.5f);
        f = Union(f, Capsule(p, {90, 36}, {100, 36}, 15));
        f = Union(f, Capsule(p, {56, 68}, {92, 68}, 13));
        return Cut(square, f);
    }
    if (id == Id::Social2) {
        // A small songbird facing right: round body, raised swept wing, head, beak, forked tail.
        float d = Ellipse(p, {60, 74}, 34, 24, -0.32f);
        d = SmoothUnion(d, SdCircle(p, {88, 46}, 16), 9);
        d = SmoothUnion(d, Ellipse(p, {46, 50}, 30, 12, -0.95f), 7);
        d = SmoothUnion(d, Triangle(p, {36, 86}, {6, 80}, {16, 100}), 5);
        d = Union(d, Triangle(p, {100, 38}, {120, 40}, {101, 50}));
        // The eye is cut last, since a body part joined afterwards would fill it in. The beak uses
        // the plain Union to keep its corners sharp.
        return Cut(d, SdCircle(p, {91, 43}, 3.4f));
    }
    if (id == Id::Social3) {
        const float box = SdBox(p, c, {56, 40}, 18);
        return Cut(box, Triangle(p, {52, 44}, {52, 84}, {86, 64}) - 2);
    }
    if (id == Id::Rate) return SdPolygon(p, Pre().star, 10) - 4;
    if (id == Id::Info) {
        float d = std::fabs(SdCircle(p, c, 48)) - 7;
        d = Union(d, SdCircle(p, {64, 38}, 8.5f));
        return Union(d, SdBox(p, {64, 78}, {7.5f, 22}, 3));
    }
    if (id == Id::Stats) {
        float d = SdBox(p, {64, 108}, {48, 4}, 2);
        const float heights[4] = {30, 54, 40, 76};
        for (int i = 0; i < 4; ++i) {
            const float x = 30 + 23 * static_cast<float>(i);
            // Centre and half-height both derive from the height, so the bars share a bottom at y
            // = 100: height 30 spans 70 to 100, 4 above the base line's top edge.
            d = Union(d, SdBox(p, {x, 100 - heights[i] * 0.5f}, {8, heights[i] * 0.5f}, 3));
        }
        return d;
    }
    if (id == Id::Trophy) {
        // The second term is negative only below y = 20, so the maximum slices the top off the
        // disc and leaves a bowl from 20 to 70.
        float d = std::max(SdCircle(p, {64, 30}, 40), 20 - p.y);
        d = Union(d, SdArc(p, {24, 42}, 15, kPi * 0.5f, kPi * 1.5f) - 4.5f);
        d = Union(d, SdArc(p, {104, 42}, 15, -kPi * 0.5f, kPi * 0.5f) - 4.5f);
        d = Union(d, SdBox(p, {64, 82}, {7, 14}, 1));
        d = Union(d, SdBox(p, {64, 96}, {18, 5}, 2));
        return Union(d, SdBox(p, {64, 108}, {30, 7}, 3));
    }
    if (id == Id::Close) return Union(Capsule(p, {34, 34}, {94, 94}, 17), Capsule(p, {94, 34}, {34, 94}, 17));
    if (id == Id::Check) return Polyline(p, {{24, 66}, {52, 94}, {104, 38}}, 18);
    if (id == Id::Backspace) {
        // A key cap pointing left with a cross in it: delete the character before.
        const V2 cap[5] = {{14, 64}, {44, 28}, {114, 28}, {114, 100}, {44, 100}};
        // The absolute value turns the filled cap into an outline 12 wide, leaving room for the
        // cross.
        float d = std::fabs(SdPolygon(p, cap, 5) - 2) - 6;
        d = Union(d, Capsule(p, {64, 50}, {92, 78}, 11));
        return Union(d, Capsule(p, {92, 50}, {64, 78}, 11));
    }
    return 1e9f;
}

}  // namespace

Image IconPainter::Paint(RecipeReader& r, int w, int h) {
    const std::string glyph = r.String("glyph");
    int index = 0;
    while (index < static_cast<int>(Id::Count) && glyph != kNames[index]) ++index;
    if (index == static_cast<int>(Id::Count)) throw RecipeError("unknown icon glyph \"" + glyph + "\"");
    const Id id = static_cast<Id>(index);
    TextureCanvas canvas(w, h);
    // Fit the 128-unit design square into the image, centred.
    const float scale = static_cast<float>(std::min(w, h)) / 128.0f;
    // The shorter side sets the scale and the longer one gets equal margins: 200 × 100 gives scale
    // 0.78125 and offset (50, 0).
    const V2 offset{(static_cast<float>(w) - 128 * scale) * 0.5f, (static_cast<float>(h) - 128 * scale) * 0.5f};
    canvas.Glyph([&](V2 p) {
        // The point goes into design units, and the distance is multiplied by scale to come back
        // in pixels. Without that, edge softness would change with icon size.
        return Glyph(id, (p - offset) * (1.0f / scale)) * scale;
    });
    return canvas.Take();
}

}  // namespace game
