// UiPainter: medals, logo, panels and the other UI shapes.
//
// 9-slice panels keep all their shading inside the border rows and columns
// (the recipe's "sliceBorder"), so the stretched middle stays flat.
#include "src/art/ui_painter.h"

#include <nlohmann/json.hpp>

#include "src/art/ball_painter.h"
#include "engine/assets/distance_field.h"
#include "engine/assets/stroke_font.h"
#include "engine/assets/texture_canvas.h"
#include "engine/assets/texture_math.h"

namespace game {

using namespace engine;

namespace {

using namespace tex;

// Blends two distances into one shape with a rounded joint. Where a and b differ by k or more, h
// clamps to 0 or 1 and the result is the plain minimum. Where they are equal, h is 0.5 and the
// result drops k/4 below both, so k = 8 swells the joint by 2 units. k must not be zero.
float SmoothUnion(float a, float b, float k) {
    const float h = Clamp01(0.5f + 0.5f * (b - a) / k);
    return Lerp(b, a, h) - k * h * (1 - h);
}

Image Shadow(RecipeReader& r, int w, int h) {
    const float opacity = r.Float("opacity", 0.7f, 0.0f, 1.0f);
    TextureCanvas canvas(w, h);
    const V2 c{w * 0.5f, h * 0.5f};
    const float rx = w * 0.5f, ry = h * 0.5f;
    canvas.Shade([&](V2 p) {
        const float dx = (p.x - c.x) / rx, dy = (p.y - c.y) / ry;
        const float t = Clamp01(dx * dx + dy * dy);  // squared radius
        const float k = 1 - t;
        return Col{0, 0, 0, opacity * k * k * (0.6f + 0.4f * k)};
    });
    return canvas.Take();
}

Image Panel(RecipeReader& r, int w, int h) {
    const std::string style = r.String("style");
    // The upper limit of half the shorter side keeps opposite borders from overlapping.
    const int border = r.Int("sliceBorder", 32, 1, std::min(w, h) / 2);
    const float radius = r.Float("radius", 26, 1, static_cast<float>(std::min(w, h)) / 2);
    const float soft = r.Float("softness", 1.5f, 0.5f, 8);
    // The curved corner must end inside the border, or the stretched middle would distort it. The
    // defaults need 26 + 1.5 + 1 = 28.5 pixels and fit in 32; a radius of 30 needs 32.5 and
    // throws.
    if (radius + soft + 1 > static_cast<float>(border))
        throw RecipeError("\"sliceBorder\" must cover the corner radius plus the soft edge");
    TextureCanvas canvas(w, h);
    const V2 c{w * 0.5f, h * 0.5f}, half{w * 0.5f - 1, h * 0.5f - 1};
    const float fh = static_cast<float>(h), fb = static_cast<float>(border);
    if (style == "rounded") {
        // The colour is plain white and the shape lives in alpha alone.
        canvas.Shade([&](V2 p) { return Col{1, 1, 1, Coverage(SdBox(p, c, half, radius), soft)}; });
    } else if (style == "button") {
        // Capping the lip at half the border leaves the other half for the gradient that leads
        // into it.
        const float lip = r.Float("lip", 6, 0, fb * 0.5f);
        canvas.Shade([&](V2 p) {
            // Every term that varies with p.y ends within fb of the top or bottom, so the middle
            // rows hold a constant 0.93. With h 96, border 32 and lip 6, the lower gradient runs
            // from row 64 to 88, reaching 0.865, and the lip then drops to 0.62 by row 90.
            const float d = SdBox(p, c, half, radius);
            // Face: a glossy band near the top, a darker lip along the bottom.
            const float top = 1 - SmoothStep(2, fb, p.y);
            const float bottom = SmoothStep(fh - fb, fh - lip - 2, p.y);
            float v = 0.93f + 0.07f * top;
            v = Lerp(v, 0.80f, bottom * 0.5f);
            if (p.y > fh - lip - 2) v = Lerp(v, 0.62f, SmoothStep(fh - lip - 2, fh - lip, p.y));
            // A thin line that follows the outline 4 pixels inside it, faded out by 0.7 of the
            // border so that it shows along the top and upper corners.
            const float gloss = Coverage(std::fabs(d + 4) - 1.2f) * (1 - SmoothStep(0, fb * 0.7f, p.y));
            v = Lerp(v, 1.0f, gloss * 0.8f);
            return Col{v, v, v, Coverage(d, soft)};
        });
    } else {
        throw RecipeError("unknown panel style \"" + style + "\"");
    }
    return canvas.Take();
}

// Paints back to front: far strap, near strap, loop, then the disc. The disc has to come last
// because it hides the cut ends of the straps and the lower part of the loop.
Image Medal(RecipeReader& r, int w, int h) {
    const std::string rank = r.String("rank");
    // The size is counted in bytes, so a character that takes several bytes in the string uses up
    // more of the limit.
    if (rank.empty() || rank.size() > 2) throw RecipeError("\"rank\" must be one or two characters");
    const Col metal = r.Color("metal", {0.95f, 0.74f, 0.20f, 1});
    const Col light = r.Color("light", {1.0f, 0.93f, 0.60f, 1});
    const Col dark = r.Color("dark", {0.62f, 0.40f, 0.06f, 1});
    const Col ribbon = r.Color("ribbon", {0.86f, 0.16f, 0.20f, 1});
    const Col ribbon2 = r.Color("ribbonStripe", {0.98f, 0.98f, 0.98f, 1});
    TextureCanvas canvas(w, h);
    // Positions below are written for a 256-unit square and multiplied by s. At 128 pixels s is
    // 0.5, which puts the centre at y 80 and makes R 43 pixels.
    const float s = static_cast<float>(std::min(w, h)) / 256.0f;  // design units → pixels
    const V2 centre{w * 0.5f, 160 * s};
    const float R = 86 * s;

    // Ribbon: two straps crossing behind the medal; the far one darker.
    auto strap = [&](V2 topA, V2 topB, V2 botB, V2 botA, float shade) {
        // The corners must run around the outline in this order; swapping the two bottom ones
        // would make the sides cross.
        const V2 quad[4] = {topA, topB, botB, botA};
        const V2 mid0 = (topA + topB) * 0.5f, mid1 = (botA + botB) * 0.5f;
        const float x0 = std::min(std::min(topA.x, topB.x), std::min(botA.x, botB.x)) - 2;
        const float x1 = std::max(std::max(topA.x, topB.x), std::max(botA.x, botB.x)) + 2;
        const float y1 = std::max(botA.y, botB.y) + 2;
        canvas.ShadeRect(x0, 0, x1, y1, [&](V2 p) {
            const float d = SdPolygon(p, quad, 4);
            if (d > 1) return Col{0, 0, 0, 0};
            // Two passes make a double stripe: the first paints 7 units either side of the middle
            // line, the second restores the ribbon colour within 3 units. That leaves two light
            // bands, each 4 units wide.
            const float stripe = SdSegment(p, mid0, mid1) - 7 * s;
            Col c = Mix(ribbon, ribbon2, Coverage(stripe));
            c = Mix(c, ribbon, Coverage(SdSegment(p, mid0, mid1) - 3 * s));
            const float edge = Coverage(d + 2.5f * s);  // hemmed edge a touch darker
            c = Scale(c, shade * (0.8f + 0.2f * edge));
            return WithAlpha(c, Coverage(d));
        });
    };
    // The far strap goes first so that the near one covers it at the crossing. In a square image
    // the outer lower corners lie about 65 units from the medal's centre, well inside its radius
    // of 86.
    strap({150 * s, 0}, {200 * s, 0}, {132 * s, 120 * s}, {94 * s, 104 * s}, 0.78f);
    strap({56 * s, 0}, {106 * s, 0}, {162 * s, 104 * s}, {124 * s, 120 * s}, 1.0f);

    // Loop that holds the ribbon.
    canvas.ShadeRect(centre.x - 20 * s, centre.y - R - 16 * s, centre.x + 20 * s, centre.y - R + 20 * s, [&](V2 p) {
        // Taking the absolute distance to a circle of radius 13 and subtracting 4 gives a ring
        // from 9 to 17 units. Its centre sits 2 units inside the medal's top edge, so the upper
        // part stays visible.
        const float d = std::fabs(SdCircle(p, {centre.x, centre.y - R + 2 * s}, 13 * s)) - 4 * s;
        return WithAlpha(Mix(dark, light, Clamp01(0.5f - (p.x - centre.x) / (30 * s))), Coverage(d));
    });

    // The number, embossed.
    const float cap = 76 * s, stroke = 8.5f * s;
    // The field holds distances to the strokes' centre lines; thickness appears when a lookup
    // subtracts stroke. The extra 4 units extend its range past the edge of the digits.
    DistanceField digits(w, h, stroke + 4 * s);
    const float tw = StrokeFont::TextWidth(rank, cap);
    StrokeFont::AddText(digits, rank, {centre.x - tw * 0.5f, centre.y - cap * 0.5f}, cap);

    // Already of unit length, and y grows downwards, so this points to the upper left. It must
    // stay a unit vector for facing to remain within −1..1.
    const V2 lightDir{-0.6f, -0.8f};
    canvas.ShadeRect(centre.x - R - 2, centre.y - R - 2, centre.x + R + 2, centre.y + R + 2, [&](V2 p) {
        const V2 q = p - centre;
        const float dist = Length(q);
        const float d = dist - R;
        if (d > 1) return Col{0, 0, 0, 0};
        // At the exact centre the direction is undefined, so a zero vector avoids dividing by
        // zero.
        const V2 n = dist > 0 ? q * (1.0f / dist) : V2{0, 0};
        const float facing = Dot(n, lightDir);  // −1..1, lit side positive
        Col c;
        if (dist > R - 14 * s) {
            // Bevelled rim: lit on the upper left, shaded lower right.
            c = Mix(dark, light, Clamp01(0.5f + 0.55f * facing));
        } else {
            // Face: soft gradient plus faint sunburst rays.
            const float ang = Atan2(q.y, q.x);
            // The multiplier has to be a whole number: the angle jumps by a full turn on one side
            // of the centre, and a fraction would leave a visible seam in the rays there.
            const float rays = 0.5f + 0.5f * Sin(ang * 24);
            c = Mix(metal, light, Clamp01(0.35f - q.y / (R * 2.2f) - q.x / (R * 3.0f)));
            // Rays fade in between 0.3 and 0.8 of the radius, which hides the crowded point where
            // they would meet.
            c = Scale(c, 0.96f + 0.06f * rays * SmoothStep(R * 0.3f, R * 0.8f, dist));
            // Inner engraved ring.
            const float ring = std::fabs(dist - (R - 22 * s)) - 1.6f * s;
            // The dark groove covers 20.4 to 23.6 units in from the edge. The light line on the
            // next row of code covers 18.5 to 20.5, so it reads as the groove's outer lip.
            c = Mix(c, dark, Coverage(ring) * 0.8f);
            c = Mix(c, light, Coverage(std::fabs(dist - (R - 19.5f * s)) - 1.0f * s) * 0.7f);
            // Embossed digits: a light edge up-left, shadow down-right, darker face.
            const int ix = static_cast<int>(p.x), iy = static_cast<int>(p.y);
            // Looking up the field further down and right moves the drawn copy up and left, which
            // gives the light edge; the opposite offset on lx and ly gives the shadow. Offsets are
            // whole pixels: at s = 0.5, 3 * s truncates to 1. Clamping keeps the shifted lookups
            // inside the field.
            const int ox = std::clamp(ix + static_cast<int>(3 * s), 0, w - 1), oy = std::clamp(iy + static_cast<int>(3 * s), 0, h - 1);
            const int lx = std::clamp(ix - static_cast<int>(2 * s), 0, w - 1), ly = std::clamp(iy - static_cast<int>(2 * s), 0, h - 1);
            c = Mix(c, Scale(dark, 0.8f), Coverage(digits.At(lx, ly) - stroke) * 0.7f);
            c = Mix(c, light, Coverage(digits.At(ox, oy) - stroke) * 0.9f);
            // The unshifted face is mixed in after both shifted copies, so just their protruding
            // rims remain visible.
            const float face = Coverage(digits.At(ix, iy) - stroke);
            c = Mix(c, Mix(dark, metal, 0.45f), face);
        }
        // Thin dark outline around the whole medal.
        c = Mix(c, Scale(dark, 0.6f), Coverage(-(d + 1.5f * s)));  // thin dark rim
        return WithAlpha(c, Coverage(d));
    });
    return canvas.Take();
}

// The logo's ball: a classic map wrapped on a lit sphere of radius `br` at
// `bc`, dark-outlined, with motion streaks trailing down-left of it.
void FlyingBall(TextureCanvas& canvas, V2 bc, float br, float edge, Col outline, Col trail, uint32_t seed) {
    // The remainder keeps the unsigned seed within int range. Seeds that agree in their last three
    // decimal digits therefore give the same ball: 123456 and 456 both become 456.
    nlohmann::json ballRecipe = {
        {"style", "classic"}, {"name", "logo_ball"}, {"seed", static_cast<int>(seed % 1000)}, {"grain", 0.04}};
    RecipeReader ballReader(ballRecipe);
    const Image ballMap = BallPainter::Paint(ballReader, 256, 128);

    // Motion streaks trailing down-left of the ball, tapering to points.
    const V2 dir{0.94f, -0.34f};  // the way the ball flies
    // Perpendicular to dir, which is close enough to unit length that multiples of both can be
    // used as pixel distances.
    const V2 side{-dir.y, dir.x};
    for (int i = 0; i < 3; ++i) {
        // The three streaks sit at −0.42, 0 and 0.42 radii from the axis, with lengths of 1.05,
        // 1.4 and 1.05 radii.
        const float off = static_cast<float>(i - 1) * br * 0.42f;
        const float len = br * (1.4f - 0.35f * std::fabs(static_cast<float>(i - 1)));
        // An outer head is 0.9 radii back and 0.42 aside, about 0.99 radii from the centre. It
        // thus starts just under the ball, which must be painted after the streaks to cover it.
        const V2 head = bc - dir * (br * 0.9f) + side * off, tail = head - dir * len;
        const float thick = br * 0.1f;
        canvas.ShadeRect(std::min(head.x, tail.x) - thick - edge, std::min(head.y, tail.y) - thick - edge,
                         std::max(head.x, tail.x) + thick + edge, std::max(head.y, tail.y) + thick + edge, [&](V2 p) {
                             const V2 ph = p - tail, ht = head - tail;
                             const float t = Clamp01(Dot(ph, ht) / Dot(ht, ht));  // 0 at the tail, 1 at the head
                             // Scaling the thickness by t narrows the streak to nothing at the
                             // tail, while the alpha below falls from 1 to 0.35.
                             const float d = SdSegment(p, tail, head) - thick * t;
                             const Col c = Mix(outline, trail, Coverage(d + edge * 0.6f));
                             return WithAlpha(c, Coverage(d) * (0.35f + 0.65f * t));
                         });
    }

    // Ball shading: Lambert from the upper left plus a rim, with a dark outline.
    const V3 lightDir = Normalize({-0.5f, 0.6f, 0.75f});
    // The half vector between the light and a viewer on +z; the highlight peaks where the normal
    // matches it.
    const V3 hv = Normalize(lightDir + V3{0, 0, 1});
    // Turn the ball so a seam crossing faces the viewer at a jaunty angle.
    const float ca = Cos(0.5f), sa = Sin(0.5f), cb = Cos(-0.35f), sb = Sin(-0.35f);
    const float ballReach = br + edge + 2;
    canvas.ShadeRect(bc.x - ballReach, bc.y - ballReach, bc.x + ballReach, bc.y + ballReach, [&](V2 p) {
        const float dx = (p.x - bc.x) / br, dy = (p.y - bc.y) / br;
        const float rr = dx * dx + dy * dy;
        // Distance from the rim in pixels, negative inside, so the outline keeps its width
        // whatever the ball's radius.
        const float dPix = (std::sqrt(rr) - 1) * br;
        const float outlineW = edge * 0.9f;
        if (dPix > outlineW + 1) return Col{0, 0, 0, 0};
        // Must come before the square root below, which would take a negative number outside the
        // sphere.
        if (rr >= 1) return WithAlpha(outline, Coverage(dPix - outlineW));
        const float nz = std::sqrt(1 - rr);
        // Image y grows downwards but the light is given with y up, hence the sign change.
        const V3 n{dx, -dy, nz};
        // Turns the normal about z by 0.5 radians, then about x by −0.35. The turned copy is used
        // for the map lookup alone; lighting keeps the original n, so turning the ball doesn't
        // move its light.
        const V3 n1{n.x * ca - n.y * sa, n.x * sa + n.y * ca, n.z};
        const V3 n2{n1.x, n1.y * cb - n1.z * sb, n1.y * sb + n1.z * cb};
        const Rgba8 t = BallPainter::SampleSphere(ballMap, n2.x, n2.y, n2.z);
        const float lambert = std::max(0.0f, Dot(n, lightDir));
        const float shade = 0.35f + 0.75f * lambert;
        const float h1 = std::max(0.0f, Dot(n, hv)), h2 = h1 * h1, h4 = h2 * h2, h8 = h4 * h4;
        const float specular = h8 * h8 * h8 * 0.35f;  // (n·h)^24
        Col c{t.r / 255.0f * shade + specular, t.g / 255.0f * shade + specular, t.b / 255.0f * shade + specular, 1};
        c = Mix(c, outline, Coverage(-(dPix + 0.5f)));  // blends into the outline at the rim
        return c;
    });
}

// Sizes the text first, since the ball's position and the outline widths derive from it. The ball
// is painted before the text, so the letters overlap its lower part.
Image Logo(RecipeReader& r, int w, int h) {
    const std::string text = r.String("text", "SWISHLINE");
    const Col top = r.Color("fillTop", {1.0f, 0.86f, 0.25f, 1});
    const Col bottom = r.Color("fillBottom", {1.0f, 0.42f, 0.08f, 1});
    const Col outline = r.Color("outline", {0.08f, 0.09f, 0.22f, 1});
    const Col trail = r.Color("trail", {1.0f, 1.0f, 1.0f, 1});
    const uint32_t seed = r.Seed();
    TextureCanvas canvas(w, h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);

    // Text metrics: as large as the width allows, bottom part of the image.
    const float slant = 0.16f;
    // A starting size that the loop below shrinks by 3% at a time until the text fits 90% of the
    // width. The 0.4 cap allowance covers stroke and edge on both sides, 0.36 cap. For 1024 by 512
    // and text 7 caps wide, cap starts at 133 and fits after three steps, at about 121.5.
    float cap = fh * 0.26f;
    const float margin = fw * 0.05f;
    while (StrokeFont::TextWidth(text, cap) + cap * slant + cap * 0.4f > fw - 2 * margin) cap *= 0.97f;
    const float stroke = cap * 0.11f, edge = cap * 0.07f;
    const float tw = StrokeFont::TextWidth(text, cap) + cap * slant;
    const V2 origin{(fw - tw) * 0.5f, fh * 0.92f - cap - stroke};
    // The text's distance field covers only the band of rows the text can reach.
    const float reach = stroke + edge + cap * 0.1f;
    const int bandTop = std::max(0, static_cast<int>(origin.y - reach - 2));
    const int bandBottom = std::min(h, static_cast<int>(origin.y + cap + reach + 3));
    DistanceField field(w, std::max(1, bandBottom - bandTop), reach);
    // The field's row 0 is image row bandTop, so the text is shifted up by that amount. Lookups
    // must go through textDistance, which applies the same shift and reports reach for rows
    // outside the band.
    StrokeFont::AddText(field, text, {origin.x, origin.y - static_cast<float>(bandTop)}, cap, slant);
    auto textDistance = [&](int x, int y) {
        return (y >= bandTop && y < bandBottom) ? field.At(x, y - bandTop) : reach;
    };

    // The ball: a classic map wrapped on a lit sphere above the text.
    const float br = std::min(fh * 0.36f, fw * 0.2f);
    const V2 bc{fw * 0.5f + tw * 0.18f, origin.y - br * 0.55f};
    FlyingBall(canvas, bc, br, edge, outline, trail, seed);

    // Text: drop shadow, outline, gradient fill with a bright upper edge.
    const float textTop = origin.y, textBottom = origin.y + cap;
    // Shadow offset, right and down. A pixel's shadow value is therefore read from the field at (x
    // − sx, y − sy), and the row range below is extended by sy to include it.
    const int sx = static_cast<int>(cap * 0.05f), sy = static_cast<int>(cap * 0.08f);
    const int rowFrom = std::max(0, static_cast<int>(textTop - stroke - edge - 2));
    const int rowTo = std::min(h, static_cast<int>(textBottom + stroke + edge + sy + 3));
    for (int y = rowFrom; y < rowTo; ++y)
        for (int x = 0; x < w; ++x) {
            const int qx = x - sx, qy = y - sy;
            const float d = textDistance(x, y);
            // The huge value marks a source pixel left of or above the image, where there is
            // nothing to cast a shadow.
            const float dShadow = (qx >= 0 && qy >= 0) ? textDistance(qx, qy) : 1e9f;
            if (d > stroke + edge + 1 && dShadow > stroke + edge + 2) continue;  // nothing of the text here
            // The shadow is blended before the letter at the same pixel, so it stays beneath the
            // outline.
            if (dShadow < 1e9f) canvas.Blend(x, y, WithAlpha(outline, Coverage(dShadow - stroke - edge, 3.0f) * 0.45f));
            const float out = Coverage(d - stroke - edge);
            if (out <= 0) continue;
            // Strokes reach beyond the cap box by their thickness, so t is clamped to keep the
            // gradient's end colours there.
            const float t = Clamp01((static_cast<float>(y) - textTop) / (textBottom - textTop));
            Col fill = Mix(top, bottom, SmoothStep(0.15f, 0.95f, t));
            // Glossy highlight in the upper half of each stroke.
            const float above = (y > 0) ? textDistance(x, y - 1) - d : 0;
            fill = Mix(fill, Col{1, 1, 0.95f, 1}, Clamp01(-above * 1.5f) * (1 - t) * 0.5f);
            const float inner = Coverage(d - stroke);
            // The fill covers distances up to stroke and the outline shows from there to stroke +
            // edge.
            canvas.Blend(x, y, WithAlpha(Mix(outline, fill, inner), out));
        }
    return canvas.Take();
}

// The application's icon: the logo's flying ball on a rounded square in the
// loading screen's night purple, edged in the logo's orange. Square; the
// corners outside the rounded square stay transparent.
Image AppIcon(RecipeReader& r, int w, int h) {
    const Col backTop = r.Color("backTop", {0.23f, 0.13f, 0.45f, 1});
    const Col backBottom = r.Color("backBottom", {0.06f, 0.04f, 0.16f, 1});
    const Col rim = r.Color("rim", {1.0f, 0.42f, 0.08f, 1});
    const Col outline = r.Color("outline", {0.08f, 0.09f, 0.22f, 1});
    const Col trail = r.Color("trail", {1.0f, 0.82f, 0.29f, 1});
    // Everything below is derived from the width alone.
    if (w != h) throw RecipeError("an app icon is square: \"width\" and \"height\" must agree");
    TextureCanvas canvas(w, h);
    const float size = static_cast<float>(w);
    const V2 c{size * 0.5f, size * 0.5f}, half{size * 0.5f - 1, size * 0.5f - 1};
    // At 256 pixels the corner radius is about 51 and the rim about 9.
    const float corner = size * 0.2f, rimWidth = size * 0.035f;
    canvas.Shade([&](V2 p) {
        const float d = SdBox(p, c, half, corner);
        Col back = Mix(backTop, backBottom, SmoothStep(0, size, p.y));
        // A soft glow behind the ball lifts it off the dark.
        const float glow = 1 - SmoothStep(0, size * 0.5f, Length(p - V2{size * 0.6f, size * 0.43f}));
        back = Mix(back, Col{0.45f, 0.27f, 0.9f, 1}, glow * 0.35f);
        const Col face = Mix(rim, back, Coverage(d + rimWidth));  // the rim is the outer band
        return WithAlpha(face, Coverage(d));
    });
    // The centre matches that of the glow above, so move both together. The middle streak ends 2.3
    // radii behind the ball, at about 4% of the width, which leaves little room for a larger ball.
    FlyingBall(canvas, {size * 0.6f, size * 0.43f}, size * 0.26f, size * 0.02f, outline, trail, r.Seed());
    return canvas.Take();
}

Image Hand(RecipeReader& r, int w, int h) {
    const Col fill = r.Color("fill", {1, 1, 1, 1});
    const Col ink = r.Color("outline", {0.12f, 0.14f, 0.20f, 1});
    TextureCanvas canvas(w, h);
    const float s = static_cast<float>(std::min(w, h)) / 256.0f;
    const float ow = 6.0f;  // outline width, design units
    auto seg = [](V2 p, V2 a, V2 b, float rad) { return SdSegment(p, a, b) - rad; };
    canvas.Shade([&](V2 px) {
        // Shapes are measured in 256-unit design space. Distances are multiplied by s again before
        // Coverage, so edges are equally soft in pixels at any image size.
        const V2 p = px * (1.0f / s);
        const float finger = seg(p, {120, 44}, {120, 136}, 19);
        const float palm = SdBox(p, {136, 170}, {44, 42}, 26);
        const float k1 = seg(p, {150, 128}, {178, 128}, 15);
        const float k2 = seg(p, {150, 157}, {180, 157}, 15);
        const float k3 = seg(p, {150, 186}, {176, 186}, 14);
        const float thumb = seg(p, {98, 196}, {82, 150}, 17);
        const float cuff = SdBox(p, {140, 226}, {40, 17}, 6);
        float d = SmoothUnion(finger, palm, 8);
        // The knuckles are joined to each other by a plain minimum, which keeps the notches
        // between them sharp, and then blended into the palm as a group.
        d = SmoothUnion(d, std::min(k1, std::min(k2, k3)), 5);
        d = SmoothUnion(d, thumb, 6);
        // Not blended, so the cuff keeps a distinct step against the palm.
        d = std::min(d, cuff);
        // Tap marks around the fingertip (only near it: arcs are costly).
        float tap = 1e9f;
        // The arcs reach 34 + 3.5 = 37.5 units from the fingertip, so the 44-unit limit doesn't
        // cut them off.
        if (std::fabs(p.x - 120) < 44 && p.y < 46)
            tap = std::min(SdArc(p, {120, 40}, 34, kPi * 1.12f, kPi * 1.38f),
                           std::min(SdArc(p, {120, 40}, 34, kPi * 1.62f, kPi * 1.88f),
                                    SdArc(p, {120, 40}, 34, kPi * 1.44f, kPi * 1.56f))) - 3.5f;
        // Inner detail lines: finger creases, thumb edge, cuff seam, nail.
        float lines = std::min(std::fabs(k1 + 1) - 1.6f, std::fabs(k2 + 1) - 1.6f);
        lines = std::min(lines, std::fabs(k3 + 1) - 1.6f);
        lines = std::min(lines, std::max(std::fabs(thumb) - 1.8f, p.x - 100));
        // Taking the maximum intersects two conditions: near y 209, which is the cuff's top edge
        // (226 − 17), and within 38 units of its middle.
        lines = std::min(lines, std::max(std::fabs(p.y - 209) - 1.6f, std::fabs(p.x - 140) - 38));
        lines = std::max(lines, d + 2);  // only inside the silhouette
        const float nail = SdBox(p, {120, 40}, {8, 9}, 6);
        const float outside = d * s, outlineD = (d - ow) * s;
        // Fill stops at the silhouette while alpha continues 6 units further, so that outer band
        // shows as the ink outline.
        Col c = Mix(ink, fill, Coverage(outside));
        c = Mix(c, Scale(fill, 0.86f), Coverage(nail * s) * 0.9f);
        c = Mix(c, ink, Coverage(lines * s));
        float a = Coverage(outlineD);
        const float tapA = Coverage(tap * s);
        // Weighting by 1 − a tints tap marks just where the hand is not opaque, so they pass
        // behind it. Alpha then takes the larger of the two.
        c = Mix(c, ink, tapA * (1 - a));
        a = std::max(a, tapA);
        return WithAlpha(c, a);
    });
    return canvas.Take();
}

}  // namespace

// Each name here needs a matching branch in Paint, which throws for one it doesn't know. The list
// is built on first use and lives until the program ends, so the reference stays valid.
const std::vector<std::string>& UiPainter::Generators() {
    static const std::vector<std::string> names{"medal", "logo", "app_icon", "panel", "disc", "ring", "gradient", "hand", "shadow"};
    return names;
}

// Larger generators make their own canvas and return early. Disc, ring and gradient share the one
// set up below and are white, with their shape in alpha.
Image UiPainter::Paint(const std::string& g, RecipeReader& r, int w, int h) {
    if (g == "shadow") return Shadow(r, w, h);
    if (g == "panel") return Panel(r, w, h);
    if (g == "medal") return Medal(r, w, h);
    if (g == "logo") return Logo(r, w, h);
    if (g == "app_icon") return AppIcon(r, w, h);
    if (g == "hand") return Hand(r, w, h);
    TextureCanvas canvas(w, h);
    const V2 c{w * 0.5f, h * 0.5f};
    const float radius = std::min(w, h) * 0.5f - 1;
    if (g == "disc") {
        canvas.Shade([&](V2 p) { return Col{1, 1, 1, Coverage(SdCircle(p, c, radius))}; });
    } else if (g == "ring") {
        const float thickness = r.Float("thickness", 14, 1, radius);
        canvas.Shade([&](V2 p) {
            // The centre line moves inwards by half the thickness, so the outer edge stays at
            // radius. For 128 pixels and thickness 14, radius is 63 and the ring spans 49 to 63.
            return Col{1, 1, 1, Coverage(std::fabs(SdCircle(p, c, radius - thickness * 0.5f)) - thickness * 0.5f)};
        });
    } else if (g == "gradient") {
        const float fh = static_cast<float>(h);
        // Opaque at the top, fading linearly to transparent at the bottom.
        canvas.Shade([&](V2 p) { return Col{1, 1, 1, 1 - p.y / fh}; });
    } else {
        throw RecipeError("unknown generator \"" + g + "\"");
    }
    return canvas.Take();
}

}  // namespace game
