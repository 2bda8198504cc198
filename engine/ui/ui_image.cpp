// UiImage: simple, sliced and filled meshes.
#include "engine/ui/ui_image.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {

void UiImage::SetFillAmount(float v) {
    // NaN is tested first because std::clamp would hand it straight back.
    fill = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

Rect UiImage::DrawRect() const {
    const RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    // The size checks keep both divisions below away from zero.
    if (preserveAspect && sprite && sprite->width() > 0 && sprite->height() > 0 && r.width > 0 &&
        r.height > 0) {
        const float texAspect = static_cast<float>(sprite->width()) / static_cast<float>(sprite->height());
        const Vector2 pivot = rt->pivot();
        if (r.width / r.height > texAspect) {
            const float w = r.height * texAspect;
            // The spare width is split by the pivot, so the pivot point stays put. A square sprite
            // in a 200 by 100 rectangle gets w = 100, and with pivot.x 0.5 it moves right by 50.
            r.x += (r.width - w) * pivot.x;
            r.width = w;
        } else {
            const float h = r.width / texAspect;
            r.y += (r.height - h) * pivot.y;
            r.height = h;
        }
    }
    return r;
}

void UiImage::PopulateMesh(UiMesh& mesh, const GraphicContext&) {
    mesh.Clear();
    if (!rectTransform()) return;
    const Rect r = DrawRect();
    // Without a sprite there is no size to slice by, so a Sliced image falls through to the single
    // stretched quad.
    if (type == ImageType::Sliced && sprite) {
        Sliced(mesh, r);
    } else if (type == ImageType::Filled) {
        Filled(mesh, r);
    } else {
        mesh.AddQuad(r.min(), r.max(), {0, 0}, {1, 1}, VertexColor());
    }
}

void UiImage::Sliced(UiMesh& mesh, const Rect& r) const {
    const Color col = VertexColor();
    const float tw = static_cast<float>(std::max(sprite->width(), 1));
    const float th = static_cast<float>(std::max(sprite->height(), 1));
    // A larger multiplier thins the drawn borders: a border of 20 at multiplier 2 takes 10 canvas
    // units.
    const float ppu = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.0f;
    // Borders in canvas units, shrunk together when the rectangle is smaller than they are.
    float l = border.x / ppu, b = border.y / ppu, rt = border.z / ppu, t = border.w / ppu;
    // Scaling both sides by one factor keeps their ratio and stops the columns crossing. Borders
    // 30 and 10 in a width of 20 give k = 0.5, so 15 and 5, leaving a middle column of no width
    // that the loop skips.
    if (l + rt > r.width && l + rt > 0) {
        const float k = r.width / (l + rt);
        l *= k, rt *= k;
    }
    if (b + t > r.height && b + t > 0) {
        const float k = r.height / (b + t);
        b *= k, t *= k;
    }
    const float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - rt, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + b, r.yMax() - t, r.yMax()};
    // Texture cuts use the unscaled borders, so a shrunk corner still shows its whole piece of the
    // sprite, only smaller.
    const float us[4] = {0, border.x / tw, 1 - border.z / tw, 1};
    const float vs[4] = {0, border.y / th, 1 - border.w / th, 1};
    // A centre of one colour (a panel's flat middle) is filled without the
    // texture. Texels from the centre's edges plus one for the bilinear
    // neighbours must all be that colour (rows counted from the top).
    const Texture::PlainCentre& plain = sprite->plainCentre();
    // border.w is the top border, so it gives the first row here. A 32 by 32 sprite with borders
    // of 8 asks for 7, 7, 25, 25.
    const bool plainMiddle =
        plain.Contains(static_cast<int>(border.x) - 1, static_cast<int>(border.w) - 1,
                       sprite->width() - static_cast<int>(border.z) + 1, sprite->height() - static_cast<int>(border.y) + 1);
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            if (i == 1 && j == 1 && plainMiddle) {
                // The flat middle goes to plainVertices with its colour in plainTexel, apart from
                // the textured quads. It still carries the vertex colour.
                UiMesh middle;
                middle.AddQuad({xs[1], ys[1]}, {xs[2], ys[2]}, {us[1], vs[1]}, {us[2], vs[2]}, col);
                mesh.plainVertices = std::move(middle.vertices);
                mesh.plainTexel = Color(plain.colour.r / 255.0f, plain.colour.g / 255.0f, plain.colour.b / 255.0f,
                                        plain.colour.a / 255.0f);
                continue;
            }
            mesh.AddQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, col);
        }
    }
}

void UiImage::Filled(UiMesh& mesh, const Rect& r) const {
    if (fill <= 0) return;
    const Color col = VertexColor();
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        Vector2 lo(0), hi(1);
        const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        if (fillOrigin == 1) {
            // Position and texture share lo and hi, so the image is uncovered rather than
            // squeezed. Origin 1 with fill 0.25 shows the range 0.75 to 1; other origins grow from
            // 0.
            lo[axis] = 1 - fill;
        } else {
            hi[axis] = fill;
        }
        mesh.AddQuad(r.min() + lo * r.size(), r.min() + hi * r.size(), lo, hi, col);
        return;
    }
    Radial(mesh, r);
}

void UiImage::Radial(UiMesh& mesh, const Rect& r) const {
    // The sweep works in the unit square of the rectangle (so it reads the same on any aspect):
    // a fan around `centre` from angle a0 through the signed sweep, split at every corner it passes.
    constexpr float pi = std::numbers::pi_v<float>;
    // The second modulo brings negative origins into range: -1 becomes 3, a valid index for the
    // tables below.
    const int o = ((fillOrigin % 4) + 4) % 4;
    const float dir = fillClockwise ? -1.0f : 1.0f;
    Vector2 centre(0.5f);
    float a0 = 0, total = 2 * pi;
    if (fillMethod == FillMethod::Radial360) {
        const float starts[4] = {-pi / 2, 0, pi / 2, pi};  // bottom, right, top, left
        a0 = starts[o];
    } else if (fillMethod == FillMethod::Radial180) {
        const Vector2 centres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};  // bottom, left, top, right
        centre = centres[o];
        const float inward = std::atan2(0.5f - centre.y, 0.5f - centre.x);
        total = pi;
        // Starting a quarter turn before the inward direction makes the half turn cover the whole
        // rectangle. From the bottom, inward is pi/2, so a clockwise sweep runs from pi (left)
        // over the top to 0 (right).
        a0 = inward - dir * pi / 2;
    } else {
        const Vector2 corners[4] = {
            {0, 0}, {0, 1}, {1, 1}, {1, 0}};  // bottom-left, top-left, top-right, bottom-right
        centre = corners[o];
        const float inward = std::atan2(0.5f - centre.y, 0.5f - centre.x);
        total = pi / 2;
        a0 = inward - dir * pi / 4;
    }
    const float sweep = total * fill;
    // Follows a ray from the centre to the nearest side of the unit square. The thresholds matter
    // when the centre lies on an edge: a rounding-sized component pointing outwards would
    // otherwise give t = 0 and collapse the point onto the centre.
    auto boundary = [&](float a) {
        const Vector2 d(std::cos(a), std::sin(a));
        float t = 1e9f;
        for (int k = 0; k < 2; ++k) {
            if (d[k] > 1e-6f) t = std::min(t, (1 - centre[k]) / d[k]);
            if (d[k] < -1e-6f) t = std::min(t, -centre[k] / d[k]);
        }
        return centre + d * t;
    };
    std::vector<float> offsets{0, sweep};
    const Vector2 boxCorners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (const Vector2& k : boxCorners) {
        const Vector2 v = k - centre;
        // A corner that coincides with the fan's centre has no direction to measure.
        if (glm::length(v) < 1e-6f) continue;
        float delta = dir * (std::atan2(v.y, v.x) - a0);
        // Gives the corner's distance along the sweep direction, wrapped to be non-negative.
        delta = std::fmod(std::fmod(delta, 2 * pi) + 2 * pi, 2 * pi);
        // Corners at either end are dropped, as they would only add slivers. For Radial360 from
        // the bottom, clockwise at fill 0.5, the offsets become 0, pi/4, 3pi/4 and pi: three
        // triangles.
        if (delta > 1e-5f && delta < sweep - 1e-5f) offsets.push_back(delta);
    }
    std::sort(offsets.begin(), offsets.end());
    const Color col = VertexColor();
    auto vertex = [&](Vector2 unit) { return UiMeshVertex{r.min() + unit * r.size(), unit, col}; };
    for (size_t i = 0; i + 1 < offsets.size(); ++i) {
        const Vector2 p0 = boundary(a0 + dir * offsets[i]);
        const Vector2 p1 = boundary(a0 + dir * offsets[i + 1]);
        mesh.AddTriangle(vertex(centre), vertex(p0), vertex(p1));
    }
}

}  // namespace engine
