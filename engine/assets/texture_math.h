// Texture maths: the small, deterministic toolkit every texture painter uses —
// 2D/3D vectors, float colours, an integer hash, value noise, our own sin/cos/
// atan2 and signed-distance shapes. Everything here uses only IEEE-exact
// operations (+ − × ÷, sqrt, floor) so a recipe paints the same bytes on every
// machine and standard library; no libm transcendental is called per pixel.
// Fused multiply-add contraction would break that, so engine_assets is built
// with -ffp-contract=off (CMakeLists.txt); clang also honours the pragma below.
// Depends on: the C++ standard library only.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#endif

// Hot helpers are forced inline: GCC at -O2 otherwise keeps some of these
// small struct-returning functions out of line, which doubles paint times.
#if defined(__GNUC__)
#define TEX_INLINE inline __attribute__((always_inline))
#else
#define TEX_INLINE inline
#endif

namespace engine::tex {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kTwoPi = 6.28318530717959f;

/// A 2D point or vector in pixels (x right, y down).
struct V2 {
    float x = 0, y = 0;
};
TEX_INLINE V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
TEX_INLINE V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
TEX_INLINE V2 operator*(V2 a, float s) { return {a.x * s, a.y * s}; }
TEX_INLINE float Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
TEX_INLINE float Length(V2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }

/// A 3D vector (unit-sphere directions for sphere maps: y up).
struct V3 {
    float x = 0, y = 0, z = 0;
};
TEX_INLINE V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
TEX_INLINE V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
TEX_INLINE V3 operator*(V3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
TEX_INLINE float Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
TEX_INLINE V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline V3 Normalize(V3 a) {
    const float l = std::sqrt(Dot(a, a));
    return l > 0 ? a * (1.0f / l) : V3{0, 1, 0};
}

/// A straight-alpha colour, channels in 0..1.
struct Col {
    float r = 0, g = 0, b = 0, a = 1;
};
TEX_INLINE Col Mix(Col a, Col b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
TEX_INLINE Col Scale(Col c, float s) { return {c.r * s, c.g * s, c.b * s, c.a}; }
TEX_INLINE Col Add(Col c, Col d, float s) { return {c.r + d.r * s, c.g + d.g * s, c.b + d.b * s, c.a}; }
TEX_INLINE Col WithAlpha(Col c, float a) { return {c.r, c.g, c.b, a}; }

TEX_INLINE float Clamp01(float v) { return std::min(std::max(v, 0.0f), 1.0f); }  // minss/maxss, no branches
TEX_INLINE float Lerp(float a, float b, float t) { return a + (b - a) * t; }
TEX_INLINE float SmoothStep(float e0, float e1, float x) {
    const float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
/// Coverage of a signed distance `d` (negative inside) for an edge `aa` wide.
TEX_INLINE float Coverage(float d, float aa = 1.0f) { return Clamp01(0.5f - d / aa); }

/// 8-bit channel from 0..1, rounded; the one place floats become bytes.
TEX_INLINE uint8_t ToByte(float v) { return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f); }

// ---- deterministic trigonometry -------------------------------------------

/// sin(x) from a fixed polynomial (error < 2e-6), identical on every machine.
inline float Sin(float x) {
    // Reduce to [-pi, pi], then fold to [-pi/2, pi/2].
    x = x - kTwoPi * std::floor(x / kTwoPi + 0.5f);
    if (x > kPi * 0.5f) x = kPi - x;
    if (x < -kPi * 0.5f) x = -kPi - x;
    const float x2 = x * x;
    return x * (1.0f + x2 * (-1.0f / 6 + x2 * (1.0f / 120 + x2 * (-1.0f / 5040 + x2 * (1.0f / 362880)))));
}
inline float Cos(float x) { return Sin(x + kPi * 0.5f); }

/// atan2(y, x) in (-pi, pi] from a fixed polynomial (error < 1e-5).
inline float Atan2(float y, float x) {
    const float ax = std::fabs(x), ay = std::fabs(y);
    if (ax == 0 && ay == 0) return 0;
    const float a = std::min(ax, ay) / std::max(ax, ay);
    const float s = a * a;
    float r = a * (0.9998660f + s * (-0.3302995f + s * (0.1801410f + s * (-0.0851330f + s * 0.0208351f))));
    if (ay > ax) r = kPi * 0.5f - r;
    if (x < 0) r = kPi - r;
    return y < 0 ? -r : r;
}

// ---- hashing and noise ------------------------------------------------------

/// A 32-bit integer mix (lowbias32); the root of all randomness in textures.
TEX_INLINE uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
/// Hash of a lattice point; one mix of a linear combination is plenty for noise.
TEX_INLINE uint32_t Hash3(int x, int y, int z, uint32_t seed) {
    return Hash(static_cast<uint32_t>(x) * 0x8da6b343U + static_cast<uint32_t>(y) * 0xd8163841U +
                static_cast<uint32_t>(z) * 0xcb1ab31fU + seed);
}
/// Uniform in [0, 1) from a hash.
TEX_INLINE float Unit(uint32_t h) { return static_cast<float>(h >> 8) * (1.0f / 16777216.0f); }

/// A tiny deterministic generator for placing things (stars, knots, planks).
class Rng {
public:
    explicit Rng(uint32_t seed) : state(Hash(seed ^ 0x9e3779b9U)) {}
    uint32_t Next() {
        state += 0x6d2b79f5U;
        return Hash(state);
    }
    /// Uniform in [a, b).
    float Range(float a, float b) { return a + (b - a) * Unit(Next()); }

private:
    uint32_t state;
};

TEX_INLINE float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

/// Value noise in [0, 1] on an integer lattice; smooth (C2) between points.
TEX_INLINE float Noise3(float x, float y, float z, uint32_t seed) {
    const float fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy), iz = static_cast<int>(fz);
    const float tx = Fade(x - fx), ty = Fade(y - fy), tz = Fade(z - fz);
    auto v = [&](int dx, int dy, int dz) { return Unit(Hash3(ix + dx, iy + dy, iz + dz, seed)); };
    const float a = Lerp(Lerp(v(0, 0, 0), v(1, 0, 0), tx), Lerp(v(0, 1, 0), v(1, 1, 0), tx), ty);
    const float b = Lerp(Lerp(v(0, 0, 1), v(1, 0, 1), tx), Lerp(v(0, 1, 1), v(1, 1, 1), tx), ty);
    return Lerp(a, b, tz);
}
TEX_INLINE float Noise3(V3 p, uint32_t seed) { return Noise3(p.x, p.y, p.z, seed); }

/// Fractal sum of `octaves` value-noise layers, in about [0, 1].
inline float Fbm3(V3 p, int octaves, uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * Noise3(p, seed + static_cast<uint32_t>(i) * 1013U);
        norm += amp;
        amp *= 0.5f;
        p = p * 2.03f;
    }
    return sum / norm;
}

/// 2D value noise that repeats every `periodX` lattice cells along x, so a
/// texture made from it tiles horizontally.
TEX_INLINE float Noise2Wrap(float x, float y, int periodX, uint32_t seed) {
    const float fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx);
    if (ix < 0 || ix >= periodX) {
        ix %= periodX;
        if (ix < 0) ix += periodX;
    }
    const int ix1 = ix + 1 == periodX ? 0 : ix + 1;
    const int iy = static_cast<int>(fy);
    const float tx = Fade(x - fx), ty = Fade(y - fy);
    auto v = [&](int cx, int cy) { return Unit(Hash3(cx, cy, 0, seed)); };
    return Lerp(Lerp(v(ix, iy), v(ix1, iy), tx), Lerp(v(ix, iy + 1), v(ix1, iy + 1), tx), ty);
}

// ---- signed distances (pixels; negative inside) -----------------------------

TEX_INLINE float SdCircle(V2 p, V2 c, float r) { return Length(p - c) - r; }

/// Rounded box centred at `c` with half extents `h` and corner radius `r`.
TEX_INLINE float SdBox(V2 p, V2 c, V2 h, float r = 0) {
    const float qx = std::fabs(p.x - c.x) - h.x + r, qy = std::fabs(p.y - c.y) - h.y + r;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

/// Distance to the segment a–b (a capsule when you subtract a radius).
TEX_INLINE float SdSegment(V2 p, V2 a, V2 b) {
    const V2 pa = p - a, ba = b - a;
    const float bb = Dot(ba, ba);
    const float h = bb > 0 ? Clamp01(Dot(pa, ba) / bb) : 0.0f;
    return Length(pa - ba * h);
}

/// Signed distance to a simple polygon of `n` points (any winding).
inline float SdPolygon(V2 p, const V2* v, int n) {
    float d = Dot(p - v[0], p - v[0]);
    float s = 1;
    for (int i = 0, j = n - 1; i < n; j = i, ++i) {
        const V2 e = v[j] - v[i], w = p - v[i];
        const float h = Clamp01(Dot(w, e) / Dot(e, e));
        const V2 b = w - e * h;
        d = std::min(d, Dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

/// Distance to a circular arc of radius r about c, from angle a0 to a1
/// (radians, y down so angles run clockwise on screen; a0 < a1).
inline float SdArc(V2 p, V2 c, float r, float a0, float a1) {
    const V2 q = p - c;
    float ang = Atan2(q.y, q.x);
    while (ang < a0) ang += kTwoPi;
    if (ang <= a1) return std::fabs(Length(q) - r);
    const V2 e0 = c + V2{Cos(a0) * r, Sin(a0) * r}, e1 = c + V2{Cos(a1) * r, Sin(a1) * r};
    return std::min(Length(p - e0), Length(p - e1));
}

/// The 2·points outline vertices of a star (tips at radius ro, notches at ri),
/// first tip at angle `rot`; `out` must hold 2·points entries (points ≤ 12).
inline int StarOutline(V2 c, float ro, float ri, int points, float rot, V2* out) {
    const int n = std::min(points, 12) * 2;
    for (int i = 0; i < n; ++i) {
        const float a = rot + kPi * static_cast<float>(i) / static_cast<float>(n / 2);
        const float r = (i % 2 == 0) ? ro : ri;
        out[i] = {c.x + Cos(a) * r, c.y + Sin(a) * r};
    }
    return n;
}

/// Star with `points` tips, outer radius ro, inner radius ri, first tip at
/// angle `rot` (radians; 0 = pointing right). Builds the outline on every
/// call: per-pixel loops should build it once with StarOutline.
inline float SdStar(V2 p, V2 c, float ro, float ri, int points, float rot) {
    V2 v[24];
    return SdPolygon(p, v, StarOutline(c, ro, ri, points, rot, v));
}

/// Hue (0..1 around the wheel) to a saturated colour.
inline Col Hue(float h) {
    h = h - std::floor(h);
    const float r = Clamp01(std::fabs(h * 6 - 3) - 1);
    const float g = Clamp01(2 - std::fabs(h * 6 - 2));
    const float b = Clamp01(2 - std::fabs(h * 6 - 4));
    return {r, g, b, 1};
}

}  // namespace engine::tex
