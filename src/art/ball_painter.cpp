// BallPainter: sixteen ball styles, each a colour function of the direction
// on the unit sphere.
//
// Map layout: pixel (x, y) has u = (x + 0.5) / w, v = (y + 0.5) / h;
// longitude = 2π u, latitude = π (1/2 − v); the direction is
// (cos lat cos lon, sin lat, cos lat sin lon), y up. The front of the ball
// (+z) is at u = 0.25.
//
// Speed: slow, low-frequency noise is evaluated on a grid a quarter (or half)
// the map's resolution and interpolated; per pixel we only do cheap work.
#include "src/art/ball_painter.h"

#include <array>
#include <vector>

#include "engine/assets/distance_field.h"
#include "engine/assets/stroke_font.h"
#include "engine/assets/texture_canvas.h"
#include "engine/assets/texture_math.h"

namespace game {

using namespace engine;

namespace {

using namespace tex;

/// What each pixel's colour function gets.
struct Px {
    V3 d;          // unit direction, y up
    float lon;     // 0..2π
    float cosLat;  // 1 at the equator, 0 at the poles
    float seamInvG;  // 1 / |∇| of the curved-seam function on this row (it depends on y only)
    int x, y;
};

/// A scalar field over the sphere sampled on a coarse grid of the map and
/// interpolated (wraps around in u).
class CoarseField {
public:
    // Samples f once per grid point, during construction, so f may capture locals by reference. A
    // 1024 × 512 map with step 4 gives 256 × 129 points; the extra row lets the lowest pixels
    // interpolate downwards. Both map sides must be at least stepPixels.
    template <class F>
    CoarseField(int w, int h, int stepPixels, F&& f) : gw(w / stepPixels), gh(h / stepPixels + 1) {
        values.resize(static_cast<size_t>(gw) * gh);
        for (int gy = 0; gy < gh; ++gy) {
            // The half pixel puts grid point gy on the centre of pixel row gy * stepPixels, so At
            // returns the sample itself there. The extra bottom row would fall past the pole, (512
            // + 0.5) / 512, and is clamped to it.
            const float v = (static_cast<float>(gy * stepPixels) + 0.5f) / static_cast<float>(h);
            const float lat = kPi * (0.5f - std::min(v, 1.0f));
            const float cl = Cos(lat), sl = Sin(lat);
            for (int gx = 0; gx < gw; ++gx) {
                const float lon = kTwoPi * (static_cast<float>(gx * stepPixels) + 0.5f) / static_cast<float>(w);
                values[static_cast<size_t>(gy) * gw + gx] = f(V3{cl * Cos(lon), sl, cl * Sin(lon)});
            }
        }
        // Where each map column and row falls between grid points.
        const float inv = 1.0f / static_cast<float>(stepPixels);
        cols.resize(w);
        for (int x = 0; x < w; ++x) {
            const float fx = static_cast<float>(x) * inv;
            const int ix = static_cast<int>(fx);
            // The modulo joins the last column to the first: at x = 1023 with step 4, fx is
            // 255.75, so it blends column 255 with column 0 at 0.75. This spacing is even when the
            // width is a multiple of the step.
            cols[x] = {ix % gw, (ix + 1) % gw, fx - static_cast<float>(ix)};
        }
        rows.resize(h);
        for (int y = 0; y < h; ++y) {
            const float fy = static_cast<float>(y) * inv;
            // Stopping at gh - 2 keeps the row below, iy + 1, inside the grid.
            const int iy = std::min(static_cast<int>(fy), gh - 2);
            rows[y] = {iy * gw, (iy + 1) * gw, std::min(fy - static_cast<float>(iy), 1.0f)};
        }
    }
    // Bilinear blend of four samples from the precomputed cells. There is no bounds check: x and y
    // must be pixels of the map the field was built for.
    float At(int x, int y) const {
        const Cell& c = cols[x];
        const Cell& r = rows[y];
        const float* r0 = &values[static_cast<size_t>(r.i0)];
        const float* r1 = &values[static_cast<size_t>(r.i1)];
        return Lerp(Lerp(r0[c.i0], r0[c.i1], c.t), Lerp(r1[c.i0], r1[c.i1], c.t), r.t);
    }

private:
    // In cols the indices are grid columns; in rows they are already multiplied by gw, so they are
    // offsets of row starts in values. t is the weight of i1.
    struct Cell {
        int i0, i1;
        float t;
    };
    int gw, gh;
    std::vector<float> values;
    std::vector<Cell> cols, rows;
};

/// The seams of a basketball: the equator, one meridian great circle (x = 0)
/// and two curved side seams around ±x that cross the equator and bend
/// towards the poles. Returns the approximate angular distance (radians) to
/// the nearest seam of the family `which` (0 any, 1 the great circles,
/// 2 the curved side seams).
constexpr float kSeamC0 = 0.72f, kSeamC1 = 0.52f;
// The curved seam is the zero line of f = |x| - kSeamC0 + kSeamC1 y², whose gradient has length
// sqrt(1 + (2 kSeamC1 y)²). The inverse is 1 at the equator and about 0.69 at the poles.
float SeamInvGradient(float y) { return 1.0f / std::sqrt(1 + 4 * kSeamC1 * kSeamC1 * y * y); }
TEX_INLINE float SeamDistance(const Px& p, int which = 0) {
    const V3 d = p.d;
    // These are sines of the angles to the two great circles, which nearly equal the angles over
    // the narrow reach of a seam.
    const float great = std::min(std::fabs(d.y), std::fabs(d.x));
    // The seam crosses the equator at |x| = 0.72 and has moved in to 0.59 at |y| = 0.5. Dividing
    // by the gradient length turns f into a distance, so the line keeps its width where it bends.
    const float f = std::fabs(d.x) - (kSeamC0 - kSeamC1 * d.y * d.y);
    const float curved = std::fabs(f) * p.seamInvG;
    if (which == 1) return great;
    if (which == 2) return curved;
    return std::min(great, curved);
}

// The defaults stand for whatever the recipe leaves out. Paint reads the colour, the width and the
// switch, while groove keeps its value here.
struct SeamLook {
    Col color{0.08f, 0.06f, 0.05f, 1};
    float width = 0.026f;  // radians
    float groove = 0.3f;   // darkening of the surface beside the seam
    bool on = true;
};

/// The seams drawn over `base`; invAa is 1 / (one pixel in radians).
TEX_INLINE Col ApplySeam(Col base, const Px& p, const SeamLook& s, float invAa) {
    if (!s.on) return base;
    const float dist = SeamDistance(p);
    // The groove extends 2.6 widths from the seam's centre line, 0.0676 radians by default; pixels
    // beyond it leave early with their colour unchanged.
    const float reach = s.width * 2.6f;
    if (dist > reach) return base;
    const float t = 1 - dist / reach;
    const float g = t * t * (3 - 2 * t);
    // Squaring the smooth step holds the darkening close to the line: the full 0.3 at the centre,
    // fading to nothing at the reach.
    base = Scale(base, 1 - s.groove * g * g);
    // The edge lies half a width from the centre line and is softened over one pixel: coverage is
    // 0.5 on the edge, 1 half a pixel inside and 0 half a pixel outside.
    return Mix(base, s.color, Clamp01(0.5f - (dist - s.width * 0.5f) * invAa));
}

/// Pebble grain in map space: small bumps about two pixels across, from a
/// 128 × 64 tile that repeats seamlessly (too fine for the repeat to show).
class PebbleTile {
public:
    // Fills the tile once per ball, so the grain costs each pixel one lookup.
    explicit PebbleTile(uint32_t seed) : v(kW * kH) {
        // Value noise on a lattice of one point per two pixels, wrapped both ways.
        auto lattice = [&](int x, int y) { return Unit(Hash3(x & (kW / 2 - 1), y & (kH / 2 - 1), 0, seed)); };
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const int lx = x / 2, ly = y / 2;
                // A pixel lies a quarter or three quarters of the way between lattice points, so
                // neither pixel of a pair falls on a point and both blend alike.
                const float tx = Fade((x & 1) * 0.5f + 0.25f), ty = Fade((y & 1) * 0.5f + 0.25f);
                v[y * kW + x] = Lerp(Lerp(lattice(lx, ly), lattice(lx + 1, ly), tx),
                                     Lerp(lattice(lx, ly + 1), lattice(lx + 1, ly + 1), tx), ty);
            }
    }
    // The masks act as a modulo for any map position. The grain also meets itself at the map's
    // left and right edges when the width is a multiple of 128.
    float At(int x, int y) const { return v[(y & (kH - 1)) * kW + (x & (kW - 1))]; }

private:
    // Both sides must stay powers of two, because At and the lattice wrap with bit masks.
    static constexpr int kW = 128, kH = 64;
    std::vector<float> v;
};

// Turns a tile value of 0..1 into a brightness factor of 1 - grain to 1 + grain, so the default
// 0.08 gives 0.92 to 1.08 and leaves the average tone alone.
TEX_INLINE Col Grained(Col c, const Px& p, float grain, const PebbleTile& pebble) {
    if (grain <= 0) return c;
    return Scale(c, 1 + grain * (pebble.At(p.x, p.y) - 0.5f) * 2);
}

/// Runs `f(px)` for every pixel of the map and stores the opaque result.
template <class F>
void ForEachPixel(TextureCanvas& canvas, F&& f) {
    const int w = canvas.Width(), h = canvas.Height();
    // Longitude depends on the column and latitude on the row, so the trigonometry is done once
    // for each and a pixel needs just two products.
    std::vector<float> cosLon(w), sinLon(w), lons(w);
    for (int x = 0; x < w; ++x) {
        lons[x] = kTwoPi * (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
        cosLon[x] = Cos(lons[x]);
        sinLon[x] = Sin(lons[x]);
    }
    for (int y = 0; y < h; ++y) {
        const float lat = kPi * (0.5f - (static_cast<float>(y) + 0.5f) / static_cast<float>(h));
        const float cl = Cos(lat), sl = Sin(lat), invG = SeamInvGradient(sl);
        for (int x = 0; x < w; ++x) {
            Px p{{cl * cosLon[x], sl, cl * sinLon[x]}, lons[x], cl, invG, x, y};
            Col c = f(p);
            // Mixing, scaling and adding may have touched alpha, so it is reset here; styles need
            // not look after it.
            c.a = 1;
            canvas.Put(x, y, c);
        }
    }
}

/// Orthonormal tangent frame at unit vector c.
void Frame(V3 c, V3& t1, V3& t2) {
    // Near the poles the y axis is almost parallel to c and the cross product would shrink towards
    // zero, so the x axis takes its place.
    const V3 up = std::fabs(c.y) < 0.9f ? V3{0, 1, 0} : V3{1, 0, 0};
    t1 = Normalize(Cross(up, c));
    // c and t1 are perpendicular unit vectors, so t2 has unit length without normalising. For c =
    // +z this gives t1 = +x and t2 = +y.
    t2 = Cross(c, t1);
}

// A star lives in the plane that touches the sphere at c, with t1 and t2 as its axes; the outline
// is stored in those two coordinates, with outer and inner corners in turn.
struct Star {
    V3 c, t1, t2;
    std::array<V2, 10> outline;
    float reach2;  // squared tangent-plane radius beyond which the star cannot show
    bool alt;
};

/// What every ball style paints with: the recipe, the map and its size, the
/// seed, one pixel in radians, the seams and the grain. Each style is one
/// member function; every one ends a pixel the same way (Finish).
struct BallBrush {
    // The recipe, style name and canvas are references to objects of Paint and its caller, so a
    // brush must not outlive that call. They also let the const style methods draw. Paint fills
    // the members by position, so their order here matters.
    RecipeReader& r;
    const std::string& style;
    int w, h;
    uint32_t seed;
    float aa, invAa;
    TextureCanvas& canvas;
    SeamLook seam;
    float grain;
    PebbleTile pebble;

    // Kept apart from Finish for Eightball, which grains its ball and its disc separately.
    Col grained(Col c, const Px& p) const { return Grained(c, p, grain, pebble); }
    /// The last step of every style's pixel: the grain, then the seams over it.
    Col Finish(Col c, const Px& p) const { return ApplySeam(grained(c, p), p, seam, invAa); }

    void Banded() const;
    void Stars() const;
    void Flames() const;
    void Checks() const;
    void Neon() const;
    void Marble() const;
    void Camo() const;
    void Galaxy() const;
    void Rainbow() const;
    void Watermelon() const;
    void Eightball() const;
    void Beach() const;
    void Zebra() const;
    void Lava() const;
};

// Serves three styles: "classic" is the base colour alone, "stripes" adds bands around the equator
// and "metal" adds brushed streaks. All three share the soft tone and the finish.
void BallBrush::Banded() const {
    const Col base =
        r.Color("base", style == "metal" ? Col{0.80f, 0.82f, 0.85f, 1} : Col{0.88f, 0.42f, 0.11f, 1});
    // The plain ball has no accent colours: reading them would let a stray key pass unnoticed.
    const bool plain = style == "classic";
    const Col accent = plain ? Col{}
                             : r.Color("accent", style == "metal" ? Col{0.50f, 0.53f, 0.57f, 1}
                                                                  : Col{0.85f, 0.12f, 0.16f, 1});
    // Read for "stripes" alone, for the same reason as the accent above.
    const Col accent2 = style != "stripes" ? Col{} : r.Color("accent2", {0.12f, 0.22f, 0.58f, 1});
    const CoarseField tone(w, h, 4, [&](V3 d) { return Fbm3(d * 3.0f, 3, seed + 7); });
    const bool stripes = style == "stripes", metal = style == "metal";
    // Brushed streaks about 40 px long, a whole number of them around the ball so it wraps.
    const int streakCells = std::max(1, w / 40);
    // At w = 1024 there are 25 cells, so x runs from 0 to just under 25 and the noise, given the
    // period 25, meets itself at the edge.
    const float streakScale = static_cast<float>(streakCells) / static_cast<float>(w);
    ForEachPixel(canvas, [&](const Px& p) {
        Col c = base;
        if (stripes) {
            // A wide band on the equator with a thin pair of pinstripes each side.
            const float t = std::fabs(p.d.y);
            // t is the sine of the latitude, so the band ends at 0.17, nearly 10° from the
            // equator. The same half-pixel ramp as for the seams softens it.
            c = Mix(c, accent, Clamp01(0.5f - (t - 0.17f) * invAa));
            // Negative between t = 0.235 and 0.305, which draws one stripe on each side of the
            // band.
            const float pin = std::fabs(t - 0.27f) - 0.035f;
            c = Mix(c, accent2, Clamp01(0.5f - pin * invAa));
        } else if (metal) {
            // Brushed steel: streaks run around the ball along the latitude rows.
            const float streak = Noise2Wrap(static_cast<float>(p.x) * streakScale,
                                            static_cast<float>(p.y) * 0.8f, streakCells, seed + 3);
            const float fine = Unit(Hash3(p.x, p.y, 0, seed + 5));
            // The weight is the share of base. With every noise at 0.5 it is 0.55 + 0.15 + 0.05 +
            // 0 = 0.75, so the accent shows as darker streaks in a mostly base surface.
            c = Mix(accent, base, 0.55f + 0.3f * streak + 0.1f * fine + 0.2f * (tone.At(p.x, p.y) - 0.5f));
        }
        c = Scale(c, 0.94f + 0.12f * tone.At(p.x, p.y));
        return Finish(c, p);
    });
}

// Spreads the stars over the sphere, finds the nearest star for each small block of pixels, then
// tests each pixel against that one star instead of all of them.
void BallBrush::Stars() const {
    const Col base = r.Color("base", {0.07f, 0.12f, 0.36f, 1});
    const Col accent = r.Color("accent", {1.0f, 0.82f, 0.22f, 1});
    const Col accent2 = r.Color("accent2", {0.95f, 0.96f, 1.0f, 1});
    const int count = r.Int("count", 18, 4, 64);
    Rng rng(seed);
    std::vector<Star> stars(count);
    // The side of a square holding one star's share of the sphere's area 4π; for 18 stars about
    // 0.84. Star sizes are fractions of it, so more stars means smaller ones.
    const float spacing = std::sqrt(4 * kPi / static_cast<float>(count));
    for (int i = 0; i < count; ++i) {
        Star& s = stars[i];
        // Equal steps in y cut the sphere into zones of equal area, and turning by the golden
        // angle, 2.39996 radians, from star to star keeps neighbours apart. The small random turn
        // breaks the regular spiral.
        const float y = 1 - 2 * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        // The max keeps a rounding error from putting a negative number under the root.
        const float rr = std::sqrt(std::max(0.0f, 1 - y * y));
        const float phi = static_cast<float>(i) * 2.39996323f + rng.Range(-0.2f, 0.2f);
        s.c = Normalize({rr * Cos(phi), y, rr * Sin(phi)});
        Frame(s.c, s.t1, s.t2);
        const float ro = spacing * rng.Range(0.26f, 0.38f), rot = rng.Range(0, kTwoPi);
        for (int k = 0; k < 10; ++k) {
            // Ten corners, 36° apart: the even ones are the tips and the odd ones the notches, at
            // 0.44 of the tip radius.
            const float a = rot + kPi * static_cast<float>(k) / 5;
            const float rad = (k % 2 == 0) ? ro : ro * 0.44f;
            s.outline[k] = {Cos(a) * rad, Sin(a) * rad};
        }
        // Three pixels of margin leave room for the soft edge. The square is stored so that the
        // pixel loop can compare it without a root.
        s.reach2 = (ro + 3 * kPi / static_cast<float>(h)) * (ro + 3 * kPi / static_cast<float>(h));
        s.alt = (i % 3 == 1);
    }
    const CoarseField tone(w, h, 4, [&](V3 d) { return Fbm3(d * 2.5f, 3, seed + 9); });
    // The nearest star of each 4 × 4 block, found once at the block centre.
    // Stars are far smaller than their spacing, so a pixel inside a star
    // always has that star as its block's nearest.
    constexpr int kBlock = 4;
    // The height is rounded up so that the last rows have a block. The width is not, so the lookup
    // below clamps the column instead.
    const int bw = w / kBlock, bh = (h + kBlock - 1) / kBlock;
    // One byte per block is enough, as count is at most 64.
    std::vector<uint8_t> nearest(static_cast<size_t>(bw) * bh);
    for (int by = 0; by < bh; ++by) {
        const float lat =
            kPi * (0.5f - (static_cast<float>(by * kBlock) + kBlock * 0.5f) / static_cast<float>(h));
        for (int bx = 0; bx < bw; ++bx) {
            const float lon =
                kTwoPi * (static_cast<float>(bx * kBlock) + kBlock * 0.5f) / static_cast<float>(w);
            const V3 d{Cos(lat) * Cos(lon), Sin(lat), Cos(lat) * Sin(lon)};
            int best = 0;
            // Below the least dot product of two unit vectors, -1, so the first star is accepted.
            float bestDot = -2;
            for (int i = 0; i < count; ++i) {
                const float k = Dot(d, stars[i].c);
                // For unit vectors the largest dot product means the smallest angle.
                if (k > bestDot) bestDot = k, best = i;
            }
            nearest[static_cast<size_t>(by) * bw + bx] = static_cast<uint8_t>(best);
        }
    }
    ForEachPixel(canvas, [&](const Px& p) {
        Col c = Scale(base, 0.85f + 0.3f * tone.At(p.x, p.y));
        const Star* best =
            &stars[nearest[static_cast<size_t>(p.y / kBlock) * bw + std::min(p.x / kBlock, bw - 1)]];
        const float bestDot = Dot(p.d, best->c);
        // More than 60° from the star's centre nothing of it can show: even with 4 stars the
        // largest tip radius is about 0.67, or 34°. Leaving here also keeps the division below
        // away from zero.
        if (bestDot < 0.5f) return Finish(c, p);
        // Gnomonic projection onto the star's tangent plane: no stretching near the poles.
        const V3 q = p.d * (1.0f / bestDot) - best->c;
        const V2 t{Dot(q, best->t1), Dot(q, best->t2)};
        // A cheap circle test that spares most pixels outside the star the walk around ten edges.
        if (Dot(t, t) < best->reach2) {
            const float sd = SdPolygon(t, best->outline.data(), 10);
            c = Mix(c, best->alt ? accent2 : accent, Clamp01(0.5f - sd * invAa));
        }
        return Finish(c, p);
    });
}

void BallBrush::Flames() const {
    const Col base = r.Color("base", {0.07f, 0.03f, 0.03f, 1});
    const Col accent = r.Color("accent", {0.85f, 0.12f, 0.04f, 1});
    const Col accent2 = r.Color("accent2", {1.0f, 0.55f, 0.08f, 1});
    const Col accent3 = r.Color("accent3", {1.0f, 0.93f, 0.55f, 1});
    // The direction is scaled by 1.1 in y but 3.4 in x and z, so the noise is stretched upwards
    // into tongues about three times as tall as wide. The finer step of 2 suits the hard colour
    // edges cut from it.
    const CoarseField flame(w, h, 2, [&](V3 d) {
        return Fbm3(V3{d.x * 3.4f, d.y * 1.1f, d.z * 3.4f}, 4, seed + 11);
    });
    ForEachPixel(canvas, [&](const Px& p) {
        const float up = (1 - p.d.y) * 0.5f;  // 0 at the top pole, 1 at the bottom
        // Heat grows towards the bottom and the noise shifts it by up to 1 either way. At the
        // equator with middling noise it is 0.625 - 0.12 = 0.505, right at the first threshold, so
        // the flame tips wander around there.
        const float v = up * 1.25f + (flame.At(p.x, p.y) - 0.5f) * 2.0f - 0.12f;
        const float e = 0.012f;
        Col c = base;
        // The thresholds rise from layer to layer, so each hotter colour covers part of the one
        // before; this order must be kept.
        c = Mix(c, accent, SmoothStep(0.50f - e, 0.50f + e, v));
        c = Mix(c, accent2, SmoothStep(0.70f - e, 0.70f + e, v));
        c = Mix(c, accent3, SmoothStep(0.95f - e, 0.95f + e, v));
        c = Mix(c, Col{1, 1, 0.92f, 1}, SmoothStep(1.15f - e, 1.15f + e, v) * 0.7f);
        // A faint glow just outside the flames: it builds up from 0.3 to the edge at 0.5 and is
        // cut off by 0.52.
        c = Add(c, accent, 0.25f * SmoothStep(0.3f, 0.5f, v) * (1 - SmoothStep(0.5f, 0.52f, v)));
        return Finish(c, p);
    });
}

void BallBrush::Checks() const {
    // Harlequin checks: twelve sectors in four latitude bands, plain caps
    // beyond ±60° so nothing converges at the poles.
    const Col base = r.Color("base", {0.1f, 0.1f, 0.1f, 1});
    const Col accent = r.Color("accent", {0.95f, 0.95f, 0.95f, 1});
    const Col cap = r.Color("cap", {0.85f, 0.1f, 0.12f, 1});
    // Rounded down to an even number, 13 to 12 for example; with an odd count, two sectors of one
    // colour would meet where the longitude wraps.
    const int sectors = r.Int("sectors", 12, 4, 32) / 2 * 2;
    const float sector = kTwoPi / static_cast<float>(sectors), band = kPi / 6;
    ForEachPixel(canvas, [&](const Px& p) {
        const float lat = kPi * 0.5f - kPi * (static_cast<float>(p.y) + 0.5f) / static_cast<float>(h);
        const float capEdge = std::fabs(lat) - kPi / 3;
        // fb counts 30° bands from -60°, so 0 to 4 covers the checks and values outside belong to
        // the caps.
        const float fs = p.lon / sector, fb = (lat + kPi / 3) / band;
        // floor, not a plain cast, because fb is negative below -60° and a cast would round it
        // towards zero.
        const int is = static_cast<int>(std::floor(fs)), ib = static_cast<int>(std::floor(fb));
        const bool even = ((is + ib) & 1) == 0;
        // A step in longitude gets shorter towards the poles; the cosine turns it into true
        // radians, so the edges stay one pixel soft at each latitude.
        const float ds = std::min(fs - std::floor(fs), std::ceil(fs) - fs) * sector * p.cosLat;
        const float db = std::min(fb - std::floor(fb), std::ceil(fb) - fb) * band;
        const float edge = std::min(ds, db);
        const Col own = even ? base : accent, other = even ? accent : base;
        // On an edge both sides give an even mix of the two colours, so neighbouring checks meet
        // without a jump; half a pixel inside, a check has its own colour in full.
        Col c = Mix(other, own, Clamp01(0.5f + edge * invAa));
        // The cap covers half at 60° and all from half a pixel beyond it.
        c = Mix(c, cap, Clamp01(0.5f - (-capEdge) * invAa));
        return Finish(c, p);
    });
}

// Draws the seams as glowing tubes, great circles in accent and side seams in accent2. Of the seam
// settings it uses the width alone, so the tubes appear even if the recipe turns seams off, and
// grain has no effect.
void BallBrush::Neon() const {
    const Col base = r.Color("base", {0.03f, 0.03f, 0.08f, 1});
    const Col accent = r.Color("accent", {0.15f, 0.95f, 1.0f, 1});
    const Col accent2 = r.Color("accent2", {1.0f, 0.17f, 0.84f, 1});
    const CoarseField tone(w, h, 4, [&](V3 d) { return Fbm3(d * 3.0f, 3, seed + 2); });
    ForEachPixel(canvas, [&](const Px& p) {
        Col c = Scale(base, 0.8f + 0.5f * tone.At(p.x, p.y));
        // Faint hex-ish grid of dots between the tubes.
        const float dots =
            Noise2Wrap(static_cast<float>(p.x) * 0.25f, static_cast<float>(p.y) * 0.25f, w / 4, seed);
        c = Add(c, accent, 0.05f * SmoothStep(0.6f, 0.9f, dots));
        const float d1 = SeamDistance(p, 1), d2 = SeamDistance(p, 2);
        const float tube = seam.width * 0.5f;
        auto glow = [&](float dist) {
            // The glow is 0.75 up to the tube's edge and falls to a quarter of that, about 0.19,
            // 0.05 radians further out.
            const float k = std::max(0.0f, dist - tube) / 0.05f;
            return 0.75f / (1 + k * k * 3);
        };
        c = Add(c, accent, glow(d1));
        c = Add(c, accent2, glow(d2));
        // The tubes go on after both glows, or the added light would change their pale colour.
        c = Mix(c, Mix(accent, Col{1, 1, 1, 1}, 0.55f), Clamp01(0.5f - (d1 - tube) * invAa));
        c = Mix(c, Mix(accent2, Col{1, 1, 1, 1}, 0.55f), Clamp01(0.5f - (d2 - tube) * invAa));
        // Finish is left out, as it would paint the dark seams over the tubes.
        return c;
    });
}

void BallBrush::Marble() const {
    const Col base = r.Color("base", {0.95f, 0.93f, 0.90f, 1});
    const Col accent = r.Color("accent", {0.36f, 0.40f, 0.47f, 1});
    const Col accent2 = r.Color("accent2", {0.80f, 0.73f, 0.63f, 1});
    const CoarseField warp(w, h, 4, [&](V3 d) { return Fbm3(d * 1.5f, 4, seed + 13); });
    const CoarseField cloud(w, h, 4, [&](V3 d) { return Fbm3(d * 3.5f, 4, seed + 17); });
    ForEachPixel(canvas, [&](const Px& p) {
        // One warp value bends both vein sets, so they swirl together.
        const float wv = warp.At(p.x, p.y);
        const float t1 = Sin((p.d.x + p.d.y * 0.6f) * 3.0f + wv * 6.0f);
        const float t2 = Sin((p.d.z - p.d.y * 0.8f) * 5.0f + wv * 5.0f + 1.3f);
        const float k1 = 1 - std::fabs(t1), k2 = 1 - std::fabs(t2);
        // A vein runs where the sine crosses zero, since k is 1 there. Raising k to a power
        // narrows the line: k = 0.9 gives 0.66 at power 4 for the halo, 0.19 at 16 for the vein
        // and 0.08 at 24 for the thin vein.
        const float k1_2 = k1 * k1, k1_4 = k1_2 * k1_2, k1_8 = k1_4 * k1_4;
        const float k2_2 = k2 * k2, k2_4 = k2_2 * k2_2, k2_8 = k2_4 * k2_4;
        const float vein = k1_8 * k1_8;  // sharp core line
        const float halo = k1_4;         // soft cloud beside it
        const float thin = k2_8 * k2_8 * k2_8;
        Col c = Mix(base, accent2, SmoothStep(0.45f, 0.75f, cloud.At(p.x, p.y)) * 0.6f);
        c = Mix(c, accent2, halo * 0.35f);
        c = Mix(c, accent, vein * 0.8f);
        c = Mix(c, accent, thin * 0.45f);
        return Finish(c, p);
    });
}

void BallBrush::Camo() const {
    const Col base = r.Color("base", {0.33f, 0.37f, 0.16f, 1});
    const Col accent = r.Color("accent", {0.16f, 0.21f, 0.11f, 1});
    const Col accent2 = r.Color("accent2", {0.45f, 0.36f, 0.22f, 1});
    const Col accent3 = r.Color("accent3", {0.66f, 0.63f, 0.45f, 1});
    const CoarseField f1(w, h, 2, [&](V3 d) { return Fbm3(d * 2.4f, 4, seed + 19); });
    // The offset samples another part of the noise, so these patches do not follow the outlines of
    // f1.
    const CoarseField f2(w, h, 4, [&](V3 d) { return Fbm3(d * 2.8f + V3{5, 1, 3}, 4, seed + 23); });
    ForEachPixel(canvas, [&](const Px& p) {
        const float a = f1.At(p.x, p.y), b = f2.At(p.x, p.y);
        const float e = 0.006f;
        Col c = base;
        // Accent3 takes the low end of a and accent the high end, so the lightest and darkest
        // patches cannot touch. The patches from b lie over the first and under the second.
        c = Mix(c, accent3, 1 - SmoothStep(0.40f - e, 0.40f + e, a));
        c = Mix(c, accent2, SmoothStep(0.57f - e, 0.57f + e, b));
        c = Mix(c, accent, SmoothStep(0.58f - e, 0.58f + e, a));
        return Finish(c, p);
    });
}

void BallBrush::Galaxy() const {
    const Col base = r.Color("base", {0.03f, 0.02f, 0.09f, 1});
    const Col accent = r.Color("accent", {0.45f, 0.12f, 0.70f, 1});
    const Col accent2 = r.Color("accent2", {0.10f, 0.40f, 0.85f, 1});
    const Col accent3 = r.Color("accent3", {1.0f, 0.40f, 0.70f, 1});
    const CoarseField n1(w, h, 4, [&](V3 d) { return Fbm3(d * 1.8f, 4, seed + 29); });
    const CoarseField n2(w, h, 4, [&](V3 d) { return Fbm3(d * 3.1f + V3{2, 7, 1}, 4, seed + 31); });
    // Cuts space into cubes of side 1 / freq with at most one star each. The cube's hash decides
    // on the star, its place and its brightness, so all pixels in a cube agree without a stored
    // list.
    auto starLayer = [&](V3 d, float freq, float prob, float radius, uint32_t s) {
        const V3 q = d * freq;
        const float fx = std::floor(q.x), fy = std::floor(q.y), fz = std::floor(q.z);
        const uint32_t hsh = Hash3(static_cast<int>(fx), static_cast<int>(fy), static_cast<int>(fz), s);
        // prob is the share of cubes that hold a star: 0.22 for the fine layer and 0.12 for the
        // coarse one.
        if (Unit(hsh) > prob) return 0.0f;
        const V3 c{fx + 0.2f + 0.6f * Unit(Hash(hsh + 1)), fy + 0.2f + 0.6f * Unit(Hash(hsh + 2)),
                   fz + 0.2f + 0.6f * Unit(Hash(hsh + 3))};
        const V3 dv = q - c;
        const float dist = std::sqrt(Dot(dv, dv));
        // radius is measured in cubes, so the stars reach 0.45 / 60 = 0.0075 radians in the fine
        // layer and 0.22 / 18 = 0.012 in the coarse one.
        const float k = Clamp01(1 - dist / radius);
        return k * k * (0.5f + 0.5f * Unit(Hash(hsh + 4)));
    };
    ForEachPixel(canvas, [&](const Px& p) {
        const float a = n1.At(p.x, p.y), b = n2.At(p.x, p.y);
        Col c = base;
        // The clouds are added as light rather than mixed, so they brighten where they overlap.
        c = Add(c, accent, SmoothStep(0.42f, 0.75f, a) * 0.9f);
        c = Add(c, accent2, SmoothStep(0.45f, 0.8f, b) * 0.8f);
        c = Add(c, accent3, SmoothStep(0.62f, 0.85f, a * 0.5f + b * 0.5f) * 0.6f);
        const float s = starLayer(p.d, 60.0f, 0.22f, 0.45f, seed + 37) +
                        starLayer(p.d, 18.0f, 0.12f, 0.22f, seed + 41) * 1.6f;
        c = Add(c, Col{1, 1, 1, 1}, s);
        // The seams are drawn without the grain, so the recipe's grain does not show in this
        // style.
        return ApplySeam(c, p, seam, invAa);
    });
}

void BallBrush::Rainbow() const {
    const std::vector<Col> bands = r.Colors("bands",
                                            {{0.90f, 0.16f, 0.20f, 1},
                                             {1.0f, 0.52f, 0.10f, 1},
                                             {1.0f, 0.84f, 0.12f, 1},
                                             {0.25f, 0.75f, 0.28f, 1},
                                             {0.16f, 0.55f, 0.90f, 1},
                                             {0.30f, 0.25f, 0.70f, 1},
                                             {0.62f, 0.25f, 0.72f, 1}},
                                            2);
    // A tilted axis, so the bands run aslant rather than along the equator.
    const V3 axis = Normalize({0.45f, 0.85f, 0.28f});
    const float n = static_cast<float>(bands.size());
    ForEachPixel(canvas, [&](const Px& p) {
        const float t = Dot(p.d, axis);
        const float f = (t + 1) * 0.5f * n;
        // At the tip of the axis t is 1 and f equals n, one past the last band, so the index is
        // clamped.
        const int i = std::min(static_cast<int>(f), static_cast<int>(bands.size()) - 1);
        const float fr = f - static_cast<float>(i);
        // t is the cosine of the angle to the axis, so it changes by the sine per radian. The
        // floor of 0.25 prevents a division by zero at the two ends of the axis.
        const float slope = std::max(0.25f, std::sqrt(std::max(0.0f, 1 - t * t)));  // dt per radian
        // A band is 2 / n wide in t, 0.286 for seven bands; this converts the distance to the
        // nearer edge from a share of a band to radians.
        const float toEdge = std::min(fr, 1 - fr) * 2 / n / slope;
        // Picks the band across the nearer edge. The first and last bands have none beyond them
        // and blend with themselves.
        const int j = fr < 0.5f ? std::max(i - 1, 0) : std::min(i + 1, static_cast<int>(bands.size()) - 1);
        Col c = Mix(bands[j], bands[i], Clamp01(0.5f + toEdge * invAa));
        c = Scale(c, 1.04f - 0.1f * std::fabs(fr - 0.5f));
        return Finish(c, p);
    });
}

void BallBrush::Watermelon() const {
    const Col base = r.Color("base", {0.35f, 0.62f, 0.22f, 1});
    const Col accent = r.Color("accent", {0.07f, 0.30f, 0.10f, 1});
    const CoarseField wob(w, h, 4, [&](V3 d) { return Fbm3(d * 4.0f, 4, seed + 43); });
    const CoarseField tone(w, h, 4, [&](V3 d) { return Fbm3(d * 2.0f, 3, seed + 47); });
    // A whole number of stripes makes the sine close where the longitude wraps.
    const float stripes = static_cast<float>(r.Int("stripes", 9, 3, 24));
    ForEachPixel(canvas, [&](const Px& p) {
        const float s = Sin(p.lon * stripes + (wob.At(p.x, p.y) - 0.5f) * 6.0f + p.d.y * 1.5f);
        // The phase moves by stripes * 2π / w per pixel, 0.055 for 9 stripes at 1024, and the sine
        // moves no faster than its phase; half as much again softens the edge.
        const float ds = stripes * kTwoPi / static_cast<float>(w) * 1.5f;  // change of s per pixel
        Col c = Mix(base, accent, SmoothStep(-0.05f - ds, -0.05f + ds, s));
        c = Scale(c, 0.9f + 0.2f * tone.At(p.x, p.y));
        // One pixel in about 33 is made a fifth brighter.
        const float speck = Unit(Hash3(p.x, p.y, 1, seed));
        c = Scale(c, speck > 0.97f ? 1.2f : 1.0f);
        return Finish(c, p);
    });
}

void BallBrush::Eightball() const {
    const Col base = r.Color("base", {0.05f, 0.05f, 0.06f, 1});
    const Col accent = r.Color("accent", {0.97f, 0.97f, 0.94f, 1});
    const Col ink = r.Color("ink", {0.06f, 0.06f, 0.07f, 1});
    const std::string number = r.String("number", "8");
    // size() counts bytes, so a character outside ASCII uses up two or more of them.
    if (number.empty() || number.size() > 2) throw RecipeError("\"number\" must be one or two characters");
    const float radius = 0.40f;  // tangent-plane units (≈ radians)
    // The number, drawn once into a small field spanning the disc.
    const int fs = 128;
    // The field covers 0.88 tangent-plane units, a little more than the disc's 0.80, which makes
    // about 145 field pixels per unit.
    const float span = radius * 2.2f, scale = static_cast<float>(fs) / span;
    DistanceField field(fs, fs, 12);
    // Height and stroke are given in tangent-plane units and scaled to field pixels: the digits
    // are about 61 pixels high.
    const float cap = 0.42f * scale;
    const float tw = StrokeFont::TextWidth(number, cap);
    StrokeFont::AddText(field, number, {fs * 0.5f - tw * 0.5f, fs * 0.5f - cap * 0.5f}, cap);
    const float stroke = 0.068f * scale;
    const V3 front{0, 0, 1};
    V3 t1, t2;
    Frame(front, t1, t2);
    const CoarseField tone(w, h, 4, [&](V3 d) { return Fbm3(d * 3.0f, 3, seed + 53); });
    ForEachPixel(canvas, [&](const Px& p) {
        Col c = Scale(base, 0.9f + 0.2f * tone.At(p.x, p.y));
        // Grain and seams go on before the disc here, so this style does not end with Finish,
        // which would draw the seams across the number.
        c = ApplySeam(grained(c, p), p, seam, invAa);
        // The white disc and its number sit on top of the seams.
        const float k = Dot(p.d, front);
        // Dividing by k projects onto the plane at the front. Without this test, directions on the
        // far side, with negative k, would project onto the same points and repeat the disc there.
        // Its edge is at k = 0.93, well inside the limit.
        if (k > 0.5f) {
            const V3 q = p.d * (1.0f / k) - front;
            // t2 points up while field rows run downwards, so the sign is turned; otherwise the
            // number would stand on its head.
            const V2 t{Dot(q, t1), -Dot(q, t2)};
            const float disc = Length(t) - radius;
            // The accent needs its own grain, since it covers the grained ball.
            c = Mix(c, grained(accent, p), Clamp01(0.5f - disc * invAa));
            const int fx = static_cast<int>((t.x + span * 0.5f) * scale);
            const int fy = static_cast<int>((t.y + span * 0.5f) * scale);
            if (fx >= 0 && fy >= 0 && fx < fs && fy < fs) {
                // Subtracting the stroke gives the lines their thickness, and dividing by scale
                // returns to tangent-plane units so that invAa applies.
                const float dd = (field.At(fx, fy) - stroke) / scale;
                c = Mix(c, ink, Clamp01(0.5f - dd * invAa));
            }
        }
        return c;
    });
}

void BallBrush::Beach() const {
    const std::vector<Col> gores = r.Colors("gores",
                                            {{0.92f, 0.18f, 0.17f, 1},
                                             {0.98f, 0.98f, 0.96f, 1},
                                             {1.0f, 0.80f, 0.12f, 1},
                                             {0.98f, 0.98f, 0.96f, 1},
                                             {0.15f, 0.45f, 0.88f, 1},
                                             {0.98f, 0.98f, 0.96f, 1}},
                                            2);
    const Col cap = r.Color("cap", {0.98f, 0.98f, 0.96f, 1});
    const Col rim = r.Color("rim", {0.15f, 0.45f, 0.88f, 1});
    const float n = static_cast<float>(gores.size()), sector = kTwoPi / n;
    const float capLat = 0.30f;  // angular radius of the polar caps
    ForEachPixel(canvas, [&](const Px& p) {
        const float fs = p.lon / sector;
        const int count = static_cast<int>(gores.size());
        const int i = std::min(static_cast<int>(fs), count - 1);  // lon < 2π, so fs < count
        const float fr = fs - static_cast<float>(i);
        // Picks the gore across the nearer edge, wrapping both ways: the left neighbour of gore 0
        // is the last one.
        const int j = fr < 0.5f ? (i == 0 ? count - 1 : i - 1) : (i + 1 == count ? 0 : i + 1);
        // Without the cosine the soft edge would be too narrow towards the poles, where the gores
        // taper.
        const float edge = std::min(fr, 1 - fr) * sector * p.cosLat;
        Col c = Mix(gores[j], gores[i], Clamp01(0.5f + edge * invAa));
        // The angle to the nearer pole, 0 at the pole and π/2 at the equator.
        const float fromPole = kPi * 0.5f - std::fabs(kPi * 0.5f - kPi * (static_cast<float>(p.y) + 0.5f) /
                                                                       static_cast<float>(h));
        // The rim colour fills the cap out to 0.33 radians and the cap then covers it out to 0.30,
        // which leaves a ring 0.03 wide. Swapping the two lines would hide the cap.
        c = Mix(c, rim, Clamp01(0.5f - (fromPole - capLat - 0.03f) * invAa));
        c = Mix(c, cap, Clamp01(0.5f - (fromPole - capLat) * invAa));
        return Finish(c, p);
    });
}

void BallBrush::Zebra() const {
    const Col base = r.Color("base", {0.96f, 0.95f, 0.92f, 1});
    const Col accent = r.Color("accent", {0.07f, 0.07f, 0.07f, 1});
    const CoarseField wob(w, h, 4, [&](V3 d) { return Fbm3(d * 1.7f, 4, seed + 59); });
    ForEachPixel(canvas, [&](const Px& p) {
        const float freq = 13.0f;
        // Stripes run across the y axis, shifted by the noise by up to 4.5 radians and by a gentle
        // wave in longitude. The wave's factor is a whole number, 2, so it closes at the wrap.
        const float s = Sin(p.d.y * freq + (wob.At(p.x, p.y) - 0.5f) * 9.0f + Sin(p.lon * 2) * 0.6f);
        // The phase changes by about freq per radian of latitude, so by freq * aa per pixel; the
        // 1.6 allows for what the noise and wave add.
        const float ds = freq * aa * 1.6f;
        Col c = Mix(base, accent, SmoothStep(0.1f - ds, 0.1f + ds, s));
        return Finish(c, p);
    });
}

void BallBrush::Lava() const {
    const Col base = r.Color("base", {0.12f, 0.07f, 0.06f, 1});
    const Col accent = r.Color("accent", {1.0f, 0.30f, 0.04f, 1});
    const Col accent2 = r.Color("accent2", {1.0f, 0.85f, 0.30f, 1});
    const float cells = r.Float("cells", 3.2f, 1.0f, 12.0f);
    // Cracks are where the nearest two cell points are equally near (F2 − F1 small).
    const CoarseField crack(w, h, 4, [&](V3 d) {
        const V3 q = d * cells;
        const int cx = static_cast<int>(std::floor(q.x)), cy = static_cast<int>(std::floor(q.y)),
                  cz = static_cast<int>(std::floor(q.z));
        // Squared distances to the nearest and second nearest points. 9 is a safe start: the point
        // in the pixel's own cell is at most 3 away, squared.
        float f1 = 9, f2 = 9;
        for (int k = -1; k <= 1; ++k)
            for (int j = -1; j <= 1; ++j)
                for (int i = -1; i <= 1; ++i) {
                    // Each cell holds one point. Three separate groups of ten bits from one hash
                    // give its three coordinates, each from 0 to 1.
                    const uint32_t hs = Hash3(cx + i, cy + j, cz + k, seed + 61);
                    const V3 pt{static_cast<float>(cx + i) + static_cast<float>(hs & 1023) / 1023.0f,
                                static_cast<float>(cy + j) + static_cast<float>((hs >> 10) & 1023) / 1023.0f,
                                static_cast<float>(cz + k) + static_cast<float>((hs >> 20) & 1023) / 1023.0f};
                    const V3 dv = q - pt;
                    const float dd = Dot(dv, dv);
                    if (dd < f1)
                        f2 = f1, f1 = dd;
                    else if (dd < f2)
                        f2 = dd;
                }
        // The roots are left to the end so that the 27 comparisons work on squares.
        return std::sqrt(f2) - std::sqrt(f1);
    });
    const CoarseField rock(w, h, 4, [&](V3 d) { return Fbm3(d * 5.0f, 4, seed + 67); });
    ForEachPixel(canvas, [&](const Px& p) {
        // The field was computed in space scaled by cells, so dividing brings the distance back to
        // the unit sphere.
        const float e = crack.At(p.x, p.y) / cells;  // ≈ radians from the crack
        const float rk = rock.At(p.x, p.y);
        Col c = Scale(base, 0.6f + 0.9f * rk);
        const float glow = 1 - SmoothStep(0.0f, 0.09f, e);
        const float core = Clamp01(0.5f - (e - 0.012f) * invAa);
        c = Mix(c, Scale(accent, 0.8f), glow * glow * 0.8f);
        // The core turns from accent2 to accent as it widens: all accent2 up to e = 0.005, then
        // 0.72 of it at the core's edge of 0.012.
        c = Mix(c, Mix(accent, accent2, Clamp01(1.2f - e * 40)), core);
        return Finish(c, p);
    });
}

/// The styles a recipe may name.
const std::pair<const char*, void (BallBrush::*)() const> kStyles[] = {
    {"classic", &BallBrush::Banded},      {"stripes", &BallBrush::Banded},
    {"metal", &BallBrush::Banded},        {"stars", &BallBrush::Stars},
    {"flames", &BallBrush::Flames},       {"checks", &BallBrush::Checks},
    {"neon", &BallBrush::Neon},           {"marble", &BallBrush::Marble},
    {"camo", &BallBrush::Camo},           {"galaxy", &BallBrush::Galaxy},
    {"rainbow", &BallBrush::Rainbow},     {"watermelon", &BallBrush::Watermelon},
    {"eightball", &BallBrush::Eightball}, {"beach", &BallBrush::Beach},
    {"zebra", &BallBrush::Zebra},         {"lava", &BallBrush::Lava},
};

}  // namespace

// Reads the keys shared by all styles, then looks the name up in kStyles and runs its method,
// which reads the style's own keys and fills the canvas.
Image BallPainter::Paint(RecipeReader& r, int w, int h) {
    // With w = 2h a pixel at the equator spans the same angle both ways, 2π / w = π / h, so the
    // single value aa serves all the soft edges.
    if (w != 2 * h) throw RecipeError("a ball map must be twice as wide as it is high (got " + std::to_string(w) +
                                      "x" + std::to_string(h) + ")");
    const std::string style = r.String("style");
    const uint32_t seed = r.Seed();
    const float aa = kPi / static_cast<float>(h);  // one pixel, in radians
    TextureCanvas canvas(w, h);

    SeamLook seam;
    seam.color = r.Color("seam", seam.color);
    seam.width = r.Float("seamWidth", seam.width, 0.0f, 0.2f);
    seam.on = r.Bool("seams", true);
    const float grain = r.Float("grain", 0.08f, 0.0f, 1.0f);
    // The values follow the member order of BallBrush.
    const BallBrush brush{r, style, w, h, seed, aa, 1.0f / aa, canvas, seam, grain, PebbleTile(seed)};
    for (const auto& [name, paint] : kStyles) {
        if (style == name) {
            (brush.*paint)();
            return canvas.Take();
        }
    }
    throw RecipeError("unknown ball style \"" + style + "\"");
}

// The inverse of the map layout above: turns a direction back into a map position. The direction
// need not have unit length, since both angles come from ratios.
Rgba8 BallPainter::SampleSphere(const Image& map, float dx, float dy, float dz) {
    float lon = Atan2(dz, dx);
    // Atan2 gives -π to π, while the map counts longitude from 0 to 2π.
    if (lon < 0) lon += kTwoPi;
    const float lat = Atan2(dy, std::sqrt(dx * dx + dz * dz));
    // Bilinear, wrapping around in u and clamped at the poles.
    const float fx = lon / kTwoPi * static_cast<float>(map.width) - 0.5f;
    const float fy = std::clamp((0.5f - lat / kPi) * static_cast<float>(map.height) - 0.5f, 0.0f,
                                static_cast<float>(map.height - 1));
    // fx can be as low as -0.5, so it needs floor; fy has been clamped to 0 or more, where the
    // cast does the same.
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(fy);
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    // At longitude 0 on a map 1024 wide, fx is -0.5: x0 becomes -1 and wraps to 1023, xb is 0, and
    // the two columns share the result equally.
    const int xa = x0 < 0 ? x0 + map.width : (x0 >= map.width ? x0 - map.width : x0);
    const int xb = xa + 1 == map.width ? 0 : xa + 1;
    // Rows do not wrap: at the bottom row both samples come from the same row.
    const int ya = y0, yb = std::min(y0 + 1, map.height - 1);
    const Rgba8 a = map.At(xa, ya), b = map.At(xb, ya), c = map.At(xa, yb), d = map.At(xb, yb);
    auto mix = [&](uint8_t pa, uint8_t pb, uint8_t pc, uint8_t pd) {
        // Adding 0.5 before the cast rounds to the nearest step instead of down.
        return static_cast<uint8_t>(Lerp(Lerp(pa, pb, tx), Lerp(pc, pd, tx), ty) + 0.5f);
    };
    return {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b), mix(a.a, b.a, c.a, d.a)};
}

}  // namespace game
