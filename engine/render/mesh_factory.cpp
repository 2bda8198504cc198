// MeshFactory: the procedural shapes. Triangles are emitted through one
// helper that orders them to face along their vertices' normals and drops
// degenerate ones (sphere poles), so every shape winds the same way.
#include "engine/render/mesh_factory.h"

#include <algorithm>
#include <cmath>

#include "engine/core/asset.h"

namespace engine {

namespace {

// Generates shapes by sampling a surface function over a grid, or a ring of rim points for flat
// caps, and joining the vertices with indices. Winding is settled in one place: Builder::Triangle
// compares a triangle with its vertices' normals and turns it if needed, so a shape has to supply
// right normals, not a right order of corners. Vertices must therefore exist before the triangles
// that name them. Finished meshes can be given coarser levels and are then added to the asset
// registry by name.
constexpr float kPi = 3.14159265358979f;

struct Builder {
    std::shared_ptr<Mesh> mesh;
    explicit Builder(const char* meshName) : mesh(std::make_shared<Mesh>(meshName)) {}
    // Returns the new vertex's index for use in Triangle. The normal may have any length but zero,
    // as it is normalised here.
    uint32_t Vertex(const Vector3& p, const Vector3& n, const Vector2& t) {
        mesh->vertices.push_back(p);
        mesh->normals.push_back(glm::normalize(n));
        mesh->uv.push_back(t);
        return static_cast<uint32_t>(mesh->vertices.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const auto& v = mesh->vertices;
        const Vector3 cr = glm::cross(v[b] - v[a], v[c] - v[a]);
        // Drops triangles whose cross product is shorter than 1e-7. The limit is absolute and does
        // not scale with the shape.
        if (glm::dot(cr, cr) < 1e-14f) return;
        const auto& n = mesh->normals;
        if (glm::dot(cr, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
        mesh->indices.insert(mesh->indices.end(), {a, b, c});
    }
    void QuadIdx(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {  // a b c d around the quad
        // The quad is cut from a to c. Where two neighbouring corners coincide, as at a pole, one
        // half has no area and Triangle drops it.
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    std::shared_ptr<Mesh> Done() {
        mesh->MarkDirty();
        return mesh;
    }
};

/// A (rows + 1) × (cols + 1) grid of vertices made by `f(u, v)` and its quads.
template <class F>
void Grid(Builder& b, int cols, int rows, F f) {
    const uint32_t base = static_cast<uint32_t>(b.mesh->vertices.size());
    for (int r = 0; r <= rows; ++r) {
        // Both ends of a row get a vertex: on a closed shape the first and last columns share a
        // position but carry u = 0 and u = 1, so the texture does not run backwards across the
        // last quad.
        for (int c = 0; c <= cols; ++c) {
            Vector3 p, n;
            const float u = static_cast<float>(c) / static_cast<float>(cols);
            const float v = static_cast<float>(r) / static_cast<float>(rows);
            f(u, v, p, n);
            b.Vertex(p, n, {u, v});
        }
    }
    const uint32_t stride = static_cast<uint32_t>(cols + 1);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const uint32_t i = base + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(c);
            b.QuadIdx(i, i + 1, i + stride + 1, i + stride);
        }
    }
}

// The cap has vertices of its own rather than sharing the side's rim, because its normal differs
// and a shared one would round the edge. The rim's first and last points coincide, so triangle s
// can use s + 1 without wrapping.
void Disc(Builder& b, float radius, float y, const Vector3& normal, int segments) {
    const uint32_t centre = b.Vertex({0, y, 0}, normal, {0.5f, 0.5f});
    const uint32_t first = static_cast<uint32_t>(b.mesh->vertices.size());
    for (int s = 0; s <= segments; ++s) {
        const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        b.Vertex({radius * std::cos(a), y, radius * std::sin(a)}, normal, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int s = 0; s < segments; ++s) b.Triangle(centre, first + static_cast<uint32_t>(s), first + static_cast<uint32_t>(s) + 1);
}

}  // namespace

std::shared_ptr<Mesh> MeshFactory::Sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    // Two rings are the least that leave a row between the poles; with one, the triangles would
    // all collapse.
    rings = std::max(rings, 2);
    Builder b("sphere");
    Grid(b, segments, rings, [&](float u, float v, Vector3& p, Vector3& n) {
        const float theta = (1 - v) * kPi;  // v = 1 at the top pole
        const float phi = u * 2 * kPi;
        n = {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
        p = n * radius;
    });
    return b.Done();
}

std::shared_ptr<Mesh> MeshFactory::Box(const Vector3& size) {
    Builder b("box");
    const Vector3 h = size * 0.5f;
    const Vector3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3& n : axes) {
        // Two in-face axes: u across, v up (or forward on top and bottom faces).
        const Vector3 vAxis = std::fabs(n.y) > 0.5f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
        const Vector3 uAxis = glm::cross(vAxis, n);  // right as seen from outside
        // The three axes fill one component each, so the sum is 1 or -1 per axis and the half size
        // turns it into a corner: for size (2, 4, 6) the first top corner is (1, 1, -1) * (1, 2,
        // 3) = (1, 2, -3).
        const uint32_t i0 = b.Vertex((n - uAxis - vAxis) * h, n, {0, 0});
        const uint32_t i1 = b.Vertex((n + uAxis - vAxis) * h, n, {1, 0});
        const uint32_t i2 = b.Vertex((n + uAxis + vAxis) * h, n, {1, 1});
        const uint32_t i3 = b.Vertex((n - uAxis + vAxis) * h, n, {0, 1});
        b.QuadIdx(i0, i1, i2, i3);
    }
    return b.Done();
}

std::shared_ptr<Mesh> MeshFactory::Plane(float width, float length, int subdivisions) {
    subdivisions = std::max(subdivisions, 1);
    Builder b("plane");
    Grid(b, subdivisions, subdivisions, [&](float u, float v, Vector3& p, Vector3& n) {
        p = {(u - 0.5f) * width, 0, (v - 0.5f) * length};
        n = {0, 1, 0};
    });
    return b.Done();
}

std::shared_ptr<Mesh> MeshFactory::Quad(float width, float height) {
    Builder b("quad");
    Grid(b, 1, 1, [&](float u, float v, Vector3& p, Vector3& n) {
        p = {(u - 0.5f) * width, (v - 0.5f) * height, 0};
        n = {0, 0, -1};
    });
    return b.Done();
}

std::shared_ptr<Mesh> MeshFactory::Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    Builder b("cylinder");
    Grid(b, segments, 1, [&](float u, float v, Vector3& p, Vector3& n) {
        const float a = u * 2 * kPi;
        n = {std::cos(a), 0, std::sin(a)};
        p = {radius * n.x, (v - 0.5f) * height, radius * n.z};
    });
    Disc(b, radius, height * 0.5f, {0, 1, 0}, segments);
    Disc(b, radius, -height * 0.5f, {0, -1, 0}, segments);
    return b.Done();
}

std::shared_ptr<Mesh> MeshFactory::Torus(float majorRadius, float minorRadius, int majorSegments, int minorSegments) {
    majorSegments = std::max(majorSegments, 3);
    minorSegments = std::max(minorSegments, 3);
    Builder b("torus");
    Grid(b, majorSegments, minorSegments, [&](float u, float v, Vector3& p, Vector3& n) {
        const float phi = u * 2 * kPi, theta = v * 2 * kPi;
        const Vector3 centre(majorRadius * std::cos(phi), 0, majorRadius * std::sin(phi));
        n = {std::cos(theta) * std::cos(phi), std::sin(theta), std::cos(theta) * std::sin(phi)};
        // n is both the direction away from the tube's centre and the outward normal; v = 0.25
        // gives theta = 90 degrees, the top of the tube.
        p = centre + n * minorRadius;
    });
    return b.Done();
}

std::shared_ptr<Mesh> MeshFactory::Cone(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    Builder b("cone");
    // With radius 0.5 and height 1 the normal (1, 0.5, 0) is at right angles to the side's
    // direction (-0.5, 1, 0): -0.5 + 0.5 = 0. The height must not be zero.
    const float slope = radius / height;  // normal tilts up by atan(r / h)
    // Side as a grid from the base ring up to the apex, split into 4 bands so
    // the normals along the side interpolate smoothly.
    Grid(b, segments, 4, [&](float u, float v, Vector3& p, Vector3& n) {
        const float a = u * 2 * kPi;
        const float r = radius * (1 - v);
        n = glm::normalize(Vector3(std::cos(a), slope, std::sin(a)));
        p = {r * std::cos(a), v * height, r * std::sin(a)};
    });
    Disc(b, radius, 0, {0, -1, 0}, segments);
    return b.Done();
}

std::shared_ptr<Mesh> MeshFactory::Capsule(float radius, float height, int segments, int rings) {
    segments = std::max(segments, 3);
    // Rounds down to an even count so that a row falls on the equator, where the sphere is cut: 7
    // becomes 6, and 1 becomes 2.
    rings = std::max(rings / 2 * 2, 2);
    Builder b("capsule");
    // When the height is under the diameter the halves are not pushed apart and the shape is a
    // plain sphere of the given radius.
    const float half = std::max(height * 0.5f - radius, 0.0f);
    // A sphere cut at the equator, the halves pushed apart: rows 0..rings/2
    // are the bottom cap, then the same equator again shifted up.
    const int halfRings = rings / 2;
    Grid(b, segments, rings + 1, [&](float u, float v, Vector3& p, Vector3& n) {
        // Recovers the row from v; rounding guards against a quotient just under the whole number.
        // With 16 rings, rows 0 to 8 form the bottom, row 9 repeats sphere row 8 shifted up, and
        // row 17 is the top pole.
        const int row = static_cast<int>(std::lround(v * static_cast<float>(rings + 1)));
        const bool top = row > halfRings;
        const int sphereRow = top ? row - 1 : row;
        const float theta = (1 - static_cast<float>(sphereRow) / static_cast<float>(rings)) * kPi;
        const float phi = u * 2 * kPi;
        n = {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
        p = n * radius + Vector3(0, top ? half : -half, 0);
    });
    return b.Done();
}

std::shared_ptr<Mesh> MeshFactory::WithDetailLevels(std::shared_ptr<Mesh> finest, std::initializer_list<int> segments,
                                                    const std::function<std::shared_ptr<Mesh>(int segments)>& make) {
    // n segments round a circle stray r·(1 − cos(π/n)) from it: under half a
    // pixel while the mesh spans fewer than 1 / (1 − cos(π/n)) pixels.
    for (int n : segments) {
        // AtPixelSize expects falling thresholds, so segments must be listed from most to fewest:
        // 24 gives about 117 pixels, 8 about 13.
        finest->detailLevels.push_back({make(n), 1.0f / (1.0f - std::cos(kPi / static_cast<float>(n)))});
    }
    return finest;
}

void RegisterBuiltinMeshes() {
    auto add = [](std::shared_ptr<Mesh> m) {
        // A mesh already registered under the name stays in place; on a repeated call the new one
        // is built and then discarded.
        if (!AssetRegistry::Find<Mesh>(m->name)) AssetRegistry::Add(m);
    };
    // The round ones carry coarser levels (at full detail 32 segments round, the torus 48).
    const std::initializer_list<int> coarser = {24, 16, 12, 8};
    add(MeshFactory::WithDetailLevels(MeshFactory::Sphere(), coarser, [](int n) { return MeshFactory::Sphere(0.5f, n, n / 2); }));
    add(MeshFactory::Box());
    add(MeshFactory::Plane());
    add(MeshFactory::Quad());
    add(MeshFactory::WithDetailLevels(MeshFactory::Cylinder(), coarser, [](int n) { return MeshFactory::Cylinder(0.5f, 2, n); }));
    // The tube keeps at least 6 sides: 32 segments give 10, but 12 would give 4.
    add(MeshFactory::WithDetailLevels(MeshFactory::Torus(), {32, 24, 16, 12},
                                      [](int n) { return MeshFactory::Torus(0.5f, 0.1f, n, std::max(6, n / 3)); }));
    add(MeshFactory::WithDetailLevels(MeshFactory::Cone(), coarser, [](int n) { return MeshFactory::Cone(0.5f, 1, n); }));
    add(MeshFactory::WithDetailLevels(MeshFactory::Capsule(), coarser, [](int n) { return MeshFactory::Capsule(0.5f, 2, n, n / 2); }));
}

}  // namespace engine
