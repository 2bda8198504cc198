// ArenaPainter: floor, wall, backboard, net and bulb.
//
// The floor is the largest texture we make (1024²), so it is built row-wise
// from small tables (per-plank warp curves) with a few hashes per pixel.
#include "src/art/arena_painter.h"

#include <algorithm>
#include <vector>

#include "engine/assets/texture_canvas.h"
#include "engine/assets/texture_math.h"

namespace game {

using namespace engine;

namespace {

using namespace tex;

/// 1D value noise (smooth), period-free.
float Noise1(float x, uint32_t seed) {
    const float fx = std::floor(x);
    const int ix = static_cast<int>(fx);
    return Lerp(Unit(Hash3(ix, 0, 0, seed)), Unit(Hash3(ix + 1, 0, 0, seed)), Fade(x - fx));
}

Image Floor(RecipeReader& r, int w, int h) {
    const Col wood = r.Color("wood", {0.80f, 0.55f, 0.30f, 1});
    const Col woodDark = r.Color("woodDark", {0.62f, 0.38f, 0.18f, 1});
    const Col paint = r.Color("paint", {0.97f, 0.97f, 0.95f, 1});
    const Col lane = r.Color("lane", {0.90f, 0.35f, 0.12f, 1});
    const int plank = r.Int("plankHeight", 64, 8, 512);
    if (h % plank != 0) throw RecipeError("\"height\" must be a whole number of planks");
    const float lineWidth = r.Float("lineWidth", 14, 0, 64);
    // Painted lines run along the planks, so the floor still tiles that way.
    const float laneTop = r.Float("laneTop", 0.30f, 0, 1) * static_cast<float>(h);
    const float laneBottom = r.Float("laneBottom", 0.70f, 0, 1) * static_cast<float>(h);
    const float laneAlpha = r.Float("laneAlpha", 0.55f, 0, 1);
    const uint32_t seed = r.Seed();
    const int rows = h / plank;
    TextureCanvas canvas(w, h);

    struct Row {
        int joint[2];
        float tone[3];  // one per plank in the row (the one across the wrap counts once)
        float phase;
    };
    std::vector<Row> rowInfo(rows);
    Rng rng(seed);
    for (Row& row : rowInfo) {
        const int a = static_cast<int>(rng.Range(0, static_cast<float>(w)));
        const int b = (a + static_cast<int>(rng.Range(0.35f, 0.65f) * static_cast<float>(w))) % w;
        row.joint[0] = std::min(a, b), row.joint[1] = std::max(a, b);
        for (float& t : row.tone) t = rng.Range(0, 1);
        row.phase = rng.Range(0, 1000);
    }
    std::vector<float> warp(w);
    std::vector<float> grain1[2] = {std::vector<float>((plank + 16) * 4 + 2), std::vector<float>((plank + 16) * 4 + 2)};
    std::vector<float> grain2((plank + 16) * 4 + 2);
    const int period = std::max(1, w / 128);
    for (int ry = 0; ry < rows; ++ry) {
        const Row& row = rowInfo[ry];
        for (int x = 0; x < w; ++x)
            warp[x] = (Noise2Wrap(static_cast<float>(x) / 128.0f, static_cast<float>(ry) * 3.7f, period, seed + 3) - 0.5f) *
                      14.0f;
        // Grain profiles across this row of planks, tabulated every quarter
        // pixel over the rows the warp can reach; pixels interpolate them.
        const float vMin = static_cast<float>(ry * plank) - 8;
        const int steps = (plank + 16) * 4 + 2;
        for (int piece = 0; piece < 2; ++piece)
            for (int k = 0; k < steps; ++k) {
                const float v = vMin + static_cast<float>(k) * 0.25f;
                grain1[piece][k] = Noise1(v * 0.42f + row.phase + static_cast<float>(piece) * 57.0f, seed + 5);
            }
        for (int k = 0; k < steps; ++k) grain2[k] = Noise1((vMin + static_cast<float>(k) * 0.25f) * 1.7f + row.phase, seed + 7);
        const Col pieceColour[2] = {Mix(wood, woodDark, row.tone[0] * 0.7f), Mix(wood, woodDark, row.tone[1] * 0.7f)};
        auto table = [&](const std::vector<float>& t, float v) {
            // The warp stays within ±7 px, inside the table's 8 px margins.
            const float f = (v - vMin) * 4;
            const int i = static_cast<int>(f);
            return Lerp(t[i], t[i + 1], f - static_cast<float>(i));
        };
        for (int yy = 0; yy < plank; ++yy) {
            const int y = ry * plank + yy;
            const float fy = static_cast<float>(y) + 0.5f;
            const float gap = std::min(static_cast<float>(yy) + 0.5f, static_cast<float>(plank - yy) - 0.5f);
            const float laneMix = (fy > laneTop && fy < laneBottom) ? laneAlpha : 0.0f;
            const float lineCov =
                Coverage(std::min(std::fabs(fy - laneTop), std::fabs(fy - laneBottom)) - lineWidth * 0.5f) * 0.93f;
            uint32_t speckle = Hash3(0, y, 0, seed + 9);
            for (int x = 0; x < w; ++x) {
                const int piece = x < row.joint[0] ? 0 : (x < row.joint[1] ? 1 : 0);  // wraps: first and last are one plank
                // Grain: bands across the plank, bent by the warp curve; then
                // speckle, then the dark gaps at the plank joints — one factor.
                const float g1 = table(grain1[piece], fy + warp[x]);
                const float g2 = table(grain2, fy + warp[x] * 0.5f);
                speckle = speckle * 1664525U + 1013904223U;  // a running LCG: one random per pixel, cheaply
                float shade = (0.86f + 0.16f * g1 + 0.06f * g2) * (0.97f + 0.06f * Unit(speckle));
                const int jx = std::min(std::abs(x - row.joint[0]), std::abs(x - row.joint[1]));
                const float gapDist = std::min(gap, static_cast<float>(jx) + 0.5f);
                if (gapDist < 2.5f) shade *= 0.55f + 0.45f * SmoothStep(0.5f, 2.5f, gapDist);
                Col c = Scale(pieceColour[piece], shade);
                // Painted lane and lines, worn a little by the grain.
                const float wear = 0.9f + 0.1f * g2;
                if (laneMix > 0) c = Mix(c, lane, laneMix * wear);
                if (lineCov > 0) c = Mix(c, paint, lineCov * wear);
                canvas.Put(x, y, c);
            }
        }
    }
    return canvas.Take();
}

Image Wall(RecipeReader& r, int w, int h) {
    const Col base = r.Color("base", {0.08f, 0.08f, 0.14f, 1});
    const std::vector<Col> neon = r.Colors("neon", {{1.0f, 0.17f, 0.84f, 1}, {0.15f, 0.90f, 1.0f, 1}}, 1);
    const int panels = r.Int("panels", 4, 1, 32);
    const uint32_t seed = r.Seed();
    TextureCanvas canvas(w, h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const float pw = fw / static_cast<float>(panels);
    const float n = static_cast<float>(neon.size());
    // What depends on y only (neon glow, the tubes) and on x only (panel seams).
    std::vector<Col> glowAdd(h), tubeCol(h);
    std::vector<float> tubeCov(h), seamDist(w);
    for (int y = 0; y < h; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        Col add{0, 0, 0, 1}, tube{0, 0, 0, 1};
        float cov = 0;
        for (size_t i = 0; i < neon.size(); ++i) {
            const float ty = fh * (static_cast<float>(i) + 0.5f) / n;
            const float d = std::fabs(py - ty), radius = 5.0f;
            const float k = std::max(0.0f, d - radius) / (fh * 0.05f);
            add = Add(add, neon[i], 0.9f / (1 + k * k * 4));
            const float cv = Coverage(d - radius);
            if (cv > cov) cov = cv, tube = Mix(neon[i], Col{1, 1, 1, 1}, 0.6f);
        }
        glowAdd[y] = add, tubeCol[y] = tube, tubeCov[y] = cov;
    }
    std::vector<float> seamShade(w);
    for (int x = 0; x < w; ++x) {
        const float px = static_cast<float>(x) + 0.5f;
        const float lx = px - std::floor(px / pw) * pw;
        seamDist[x] = std::min(lx, pw - lx);
        seamShade[x] = 0.45f + 0.55f * SmoothStep(0.5f, 3.0f, seamDist[x]);
        seamShade[x] += 0.05f * (1 - SmoothStep(2.5f, 4.0f, std::fabs(seamDist[x] - 4)));  // bevel highlight
    }
    // A faint mottling: value noise every 16 pixels, its lattice tabulated (wraps in x).
    const int lw = std::max(1, w / 16), lh = h / 16 + 2;
    std::vector<float> lattice(static_cast<size_t>(lw) * lh);
    for (int j = 0; j < lh; ++j)
        for (int i = 0; i < lw; ++i) lattice[static_cast<size_t>(j) * lw + i] = Unit(Hash3(i, j, 0, seed));
    canvas.Shade([&](V2 p) {
        const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        // Panels: a soft vertical gradient each, dark seams between them.
        const float seamD = seamDist[x];
        const int i0 = std::min(x >> 4, lw - 1), i1 = i0 + 1 == lw ? 0 : i0 + 1, j0 = y >> 4;
        const float tx = Fade(static_cast<float>(x & 15) * (1.0f / 16)), ty = Fade(static_cast<float>(y & 15) * (1.0f / 16));
        const float* l0 = &lattice[static_cast<size_t>(j0) * lw];
        const float* l1 = l0 + lw;
        const float mottle = Lerp(Lerp(l0[i0], l0[i1], tx), Lerp(l1[i0], l1[i1], tx), ty);
        // Perforated sheet metal: a dot every 16 px (a whole number of them across, so it tiles).
        const float hx = static_cast<float>(x & 15) - 7.5f, hy = static_cast<float>(y & 15) - 7.5f;
        const float hole = Coverage(std::sqrt(hx * hx + hy * hy) - 1.8f);
        const float shade =
            (0.85f + 0.3f * (1 - p.y / fh)) * (0.94f + 0.06f * mottle) * seamShade[x] * (1 - 0.45f * hole);
        Col c = Scale(base, shade);
        // Rivets near the panel corners.
        if (seamD < 20 && (p.y < 20 || p.y > fh - 20)) {
            const float lx = p.x - std::floor(p.x / pw) * pw;
            const float rv = std::min(SdCircle({lx, p.y}, {12, 12}, 3.5f), SdCircle({lx, p.y}, {pw - 12, 12}, 3.5f));
            const float rv2 =
                std::min(SdCircle({lx, p.y}, {12, fh - 12}, 3.5f), SdCircle({lx, p.y}, {pw - 12, fh - 12}, 3.5f));
            c = Mix(c, Scale(base, 2.2f), Coverage(std::min(rv, rv2)));
        }
        // Neon tubes across the wall, each with a white-hot core and a wide glow.
        c = Add(c, glowAdd[y], 1);
        return Mix(c, tubeCol[y], tubeCov[y]);
    });
    return canvas.Take();
}

Image Backboard(RecipeReader& r, int w, int h) {
    const Col frame = r.Color("frame", {1, 1, 1, 1});
    const Col target = r.Color("target", {0.88f, 0.12f, 0.14f, 1});
    const float glass = r.Float("glassAlpha", 0.30f, 0, 1);
    TextureCanvas canvas(w, h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const float border = std::min(fw, fh) * 0.04f;
    const V2 c{fw * 0.5f, fh * 0.5f};
    // The shooter's square: about a third of the board wide, just above the rim.
    const V2 tHalf{fw * 0.17f, fh * 0.19f};
    const V2 tc{c.x, fh - border * 2.2f - tHalf.y};
    const float tThick = border * 0.75f;
    canvas.Shade([&](V2 p) {
        const float d = SdBox(p, c, {fw * 0.5f - 1, fh * 0.5f - 1}, border * 1.2f);
        const float inner = SdBox(p, c, {fw * 0.5f - 1 - border, fh * 0.5f - 1 - border}, border * 0.4f);
        // Glass with two diagonal reflection streaks.
        const float diag = (p.x + p.y * 0.7f) / fw;
        const float streak = SmoothStep(0.03f, 0.0f, std::fabs(diag - 0.42f)) * 0.25f +
                             SmoothStep(0.012f, 0.0f, std::fabs(diag - 0.50f)) * 0.2f;
        Col col{1, 1, 1, glass + streak};
        const float square = std::fabs(SdBox(p, tc, tHalf, 2)) - tThick * 0.5f;
        col = Mix(col, WithAlpha(target, 1), Coverage(square));
        col = Mix(col, WithAlpha(frame, 1), Coverage(-inner));  // the frame is outside the inner box
        return WithAlpha(col, col.a * Coverage(d));
    });
    return canvas.Take();
}

Image Net(RecipeReader& r, int w, int h) {
    const int across = r.Int("diamonds", 8, 1, 64);
    const float thick = r.Float("thickness", 3.2f, 0.5f, 16);
    TextureCanvas canvas(w, h);
    const float cell = static_cast<float>(w) / static_cast<float>(across);
    canvas.Shade([&](V2 p) {
        // Strings on the two diagonals; u and v count cells along them.
        const float u = (p.x + p.y) / cell, v = (p.x - p.y) / cell;
        const float du = std::fabs(u - std::floor(u + 0.5f)) * cell * 0.7071f;
        const float dv = std::fabs(v - std::floor(v + 0.5f)) * cell * 0.7071f;
        const float d = std::min(du, dv) - thick * 0.5f;
        // Knots where strings cross are a little fatter.
        const float knot = Length({du, dv}) - thick * 1.1f;
        const float a = Coverage(std::min(d, knot));
        // Twisted cord: brightness ripples along each string.
        const float along = du < dv ? v : u;
        const float twist = 0.85f + 0.15f * std::fabs(Sin(along * cell * 0.8f));
        const float core = 1 - 0.2f * Clamp01(std::min(du, dv) / (thick * 0.5f));
        const float b = twist * core;
        return Col{b, b, b, a * 0.95f};
    });
    return canvas.Take();
}

Image Bulb(RecipeReader& r, int w, int h) {
    const Col warm = r.Color("color", {1.0f, 0.82f, 0.45f, 1});
    TextureCanvas canvas(w, h);
    const V2 c{w * 0.5f, h * 0.5f};
    const float R = std::min(w, h) * 0.5f;
    canvas.Shade([&](V2 p) {
        const float t = Length(p - c) / R;
        // Glass globe (a third of the sprite), white-hot filament core, warm halo
        // that reaches zero exactly at the sprite's edge.
        const float glass = Coverage((t - 0.36f) * R);
        const float fall = Clamp01(1 - t * t);
        const float halo = fall * fall * 0.75f / (1 + (t / 0.3f) * (t / 0.3f));
        const float hot = 1 - SmoothStep(0.0f, 0.26f, t);
        Col col = Mix(warm, Col{1, 1, 0.97f, 1}, hot);
        col = Mix(col, Scale(warm, 0.85f), SmoothStep(0.26f, 0.36f, t) * glass);  // deeper tint at the rim
        // A small specular glint on the glass.
        col = Mix(col, Col{1, 1, 1, 1}, Coverage(SdCircle(p, c + V2{-R * 0.13f, -R * 0.15f}, R * 0.07f)) * 0.85f);
        return WithAlpha(col, Clamp01(glass + halo));
    });
    return canvas.Take();
}

}  // namespace

const std::vector<std::string>& ArenaPainter::Generators() {
    static const std::vector<std::string> names{"floor", "wall", "backboard", "net", "bulb"};
    return names;
}

Image ArenaPainter::Paint(const std::string& g, RecipeReader& r, int w, int h) {
    if (g == "floor") return Floor(r, w, h);
    if (g == "wall") return Wall(r, w, h);
    if (g == "backboard") return Backboard(r, w, h);
    if (g == "net") return Net(r, w, h);
    if (g == "bulb") return Bulb(r, w, h);
    throw RecipeError("unknown generator \"" + g + "\"");
}

}  // namespace game
