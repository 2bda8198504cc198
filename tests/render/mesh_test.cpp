// Procedural meshes: unit normals pointing outward, triangles wound to face
// along them, indices in range, UVs in 0..1 and the registered names.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/asset.h"
#include "engine/render/mesh_factory.h"

namespace engine::test {
namespace {

// Builds the procedural meshes and checks their geometry by calculation, without drawing. Each
// case pairs a builder with a function giving a point inside the shape, from which outward is
// measured, and one parameterised test runs over all of them. Further tests cover sizes,
// registration by name, normals recalculated from the winding, coarser detail levels and the
// flat-normal query.
struct MeshCase {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    /// The point an outward normal at `p` points away from.
    std::function<Vector3(const Vector3& p)> inside;
};

// Serves shapes centred on the origin, where the vertex position itself is the outward direction.
Vector3 Origin(const Vector3&) { return Vector3(0); }

class MeshShapes : public ::testing::TestWithParam<MeshCase> {};

TEST_P(MeshShapes, NormalsAreUnitAndOutwardAndTrianglesFaceThem) {
    auto mesh = GetParam().make();
    ASSERT_FALSE(mesh->vertices.empty());
    ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
    ASSERT_EQ(mesh->uv.size(), mesh->vertices.size());
    ASSERT_EQ(mesh->indices.size() % 3, 0u);
    ASSERT_GT(mesh->indices.size(), 0u);
    for (size_t i = 0; i < mesh->vertices.size(); ++i) {
        const Vector3 n = mesh->normals[i], p = mesh->vertices[i];
        ASSERT_NEAR(glm::length(n), 1, 1e-4f) << "vertex " << i;
        // What counts as inside depends on the vertex: on the torus it is the nearest point of the
        // ring, since from the origin the inner wall's normals would seem to point the wrong way.
        const Vector3 out = p - GetParam().inside(p);
        // A vertex lying on the inside point has no outward direction to compare with.
        if (glm::length(out) > 1e-4f) {
            ASSERT_GT(glm::dot(n, out), -1e-4f) << "normal of vertex " << i << " points inward";
        }
        ASSERT_GE(mesh->uv[i].x, -1e-5f);
        ASSERT_LE(mesh->uv[i].x, 1 + 1e-5f);
        ASSERT_GE(mesh->uv[i].y, -1e-5f);
        ASSERT_LE(mesh->uv[i].y, 1 + 1e-5f);
    }
    for (size_t t = 0; t < mesh->indices.size(); t += 3) {
        const uint32_t a = mesh->indices[t], b = mesh->indices[t + 1], c = mesh->indices[t + 2];
        ASSERT_LT(a, mesh->vertices.size());
        ASSERT_LT(b, mesh->vertices.size());
        ASSERT_LT(c, mesh->vertices.size());
        // The cross product follows the winding and its length is twice the area, so one vector
        // shows both a collapsed triangle and one turned the wrong way.
        const Vector3 face = glm::cross(mesh->vertices[b] - mesh->vertices[a], mesh->vertices[c] - mesh->vertices[a]);
        ASSERT_GT(glm::length(face), 0) << "degenerate triangle " << t / 3;
        // The three normals are added because on round shapes they differ from corner to corner;
        // their sum stands for the side the triangle should face.
        ASSERT_GT(glm::dot(face, mesh->normals[a] + mesh->normals[b] + mesh->normals[c]), 0)
            << "triangle " << t / 3 << " is wound against its normals";
    }
}

// Flat shapes have no inside, so the plane takes a point one unit below the vertex and the quad
// one unit towards +z, making outward +y and −z. The capsule uses its core segment: height 2 less
// two radii of 0.5 leaves y from −0.5 to 0.5. The last function names each case, and GoogleTest
// accepts only letters, digits and underscores there, without repeats.
INSTANTIATE_TEST_SUITE_P(
    Builtins, MeshShapes,
    ::testing::Values(
        MeshCase{"sphere", [] { return MeshFactory::Sphere(0.5f, 24, 12); }, Origin},
        MeshCase{"box", [] { return MeshFactory::Box({1, 2, 3}); }, Origin},
        MeshCase{"plane", [] { return MeshFactory::Plane(4, 6, 5); }, [](const Vector3& p) { return p - Vector3(0, 1, 0); }},
        MeshCase{"quad", [] { return MeshFactory::Quad(2, 1); }, [](const Vector3& p) { return p + Vector3(0, 0, 1); }},
        MeshCase{"cylinder", [] { return MeshFactory::Cylinder(0.5f, 2, 16); }, Origin},
        MeshCase{"torus", [] { return MeshFactory::Torus(1, 0.2f, 24, 12); },
                 [](const Vector3& p) {
                     // The outer vertex (1.2, 0, 0) gives the ring point (1, 0, 0), so outward is
                     // (0.2, 0, 0).
                     const Vector3 flat(p.x, 0, p.z);
                     return glm::normalize(flat);  // the tube's centre line at radius 1
                 }},
        MeshCase{"cone", [] { return MeshFactory::Cone(0.5f, 1, 16); }, [](const Vector3&) { return Vector3(0, 0.25f, 0); }},
        MeshCase{"capsule", [] { return MeshFactory::Capsule(0.5f, 2, 16, 8); },
                 [](const Vector3& p) { return Vector3(0, std::clamp(p.y, -0.5f, 0.5f), 0); }}),
    [](const ::testing::TestParamInfo<MeshCase>& p) { return std::string(p.param.name); });

// Shows which measure each argument is: a sphere takes its radius, a box full edge lengths (3
// reaches 1.5), a capsule its whole height with the caps, and a torus the ring radius before the
// tube radius, so it reaches 1 + 0.25 in x.
TEST(MeshFactoryTest, SizesMatchTheArguments) {
    auto s = MeshFactory::Sphere(2);
    EXPECT_NEAR(s->boundsMax().y, 2, 1e-5f);
    EXPECT_NEAR(s->boundsMin().x, -2, 1e-3f);
    auto b = MeshFactory::Box({1, 2, 3});
    EXPECT_NEAR(b->boundsMax().z, 1.5f, 1e-6f);
    auto c = MeshFactory::Capsule(0.5f, 3);
    EXPECT_NEAR(c->boundsMax().y - c->boundsMin().y, 3, 1e-4f);
    auto t = MeshFactory::Torus(1, 0.25f);
    EXPECT_NEAR(t->boundsMax().x, 1.25f, 1e-4f);
    EXPECT_NEAR(t->boundsMax().y, 0.25f, 1e-3f);
}

TEST(MeshFactoryTest, BuiltinsAreRegisteredByName) {
    RegisterBuiltinMeshes();
    for (const char* n : {"sphere", "box", "plane", "quad", "cylinder", "torus", "cone", "capsule"}) {
        auto m = AssetRegistry::Find<Mesh>(n);
        ASSERT_TRUE(m) << n;
        EXPECT_EQ(m->name, n);
    }
    auto first = AssetRegistry::Find<Mesh>("sphere");
    RegisterBuiltinMeshes();
    // The same pointer is expected, not just an equal mesh, so whoever already holds the asset
    // keeps sharing it with later lookups.
    EXPECT_EQ(AssetRegistry::Find<Mesh>("sphere"), first) << "registering again keeps the existing assets";
}

TEST(MeshTest, RecalculatedNormalsFollowTheWinding) {
    Mesh m;
    // The edges from the first vertex are (1, −1, 0) and (−1, −1, 0); their cross product has z =
    // −2, so the normal must be −z.
    m.vertices = {{0, 1, 0}, {1, 0, 0}, {-1, 0, 0}};  // clockwise seen from −z
    m.indices = {0, 1, 2};
    m.RecalculateNormals();
    for (const auto& n : m.normals) EXPECT_NEAR(n.z, -1, 1e-6f);
}

TEST(MeshTest, RoundBuiltinsDrawFewerTrianglesTheSmallerTheyLook) {
    RegisterBuiltinMeshes();
    for (const char* name : {"sphere", "cylinder", "torus", "cone", "capsule"}) {
        auto mesh = AssetRegistry::Find<Mesh>(name);
        ASSERT_TRUE(mesh) << name;
        ASSERT_FALSE(mesh->detailLevels.empty()) << name;
        // Addresses are compared because AtPixelSize returns a reference to either the mesh itself
        // or one of its levels.
        EXPECT_EQ(&mesh->AtPixelSize(1e6f), mesh.get()) << name << ": the full mesh when large";
        size_t previous = mesh->PrimitiveCount();
        // The size shrinks by a fifth each step, and the count may stay or fall but never rise
        // again. After the loop the last count belongs to a size just above one pixel.
        for (float px = 400; px >= 1; px *= 0.8f) {
            const size_t count = mesh->AtPixelSize(px).PrimitiveCount();
            EXPECT_LE(count, previous) << name << " at " << px << " px";
            previous = count;
        }
        EXPECT_LE(previous, mesh->PrimitiveCount() / 4) << name << ": a speck is a handful of triangles";
    }
    // A coarser sphere's outline stays within half a pixel of the full one's circle:
    // on its equator the level with n segments falls short by r (1 − cos(π/n)).
    auto sphere = AssetRegistry::Find<Mesh>("sphere");
    for (float px = 300; px >= 2; px *= 0.9f) {
        Mesh& level = sphere->AtPixelSize(px);
        // The full mesh is the yardstick for the error, so only coarser levels are measured.
        if (&level == sphere.get()) continue;
        float inner = 1;
        for (size_t t = 0; t + 2 < level.indices.size(); t += 3) {
            for (int e = 0; e < 3; ++e) {
                const Vector3 a = level.vertices[level.indices[t + e]], b = level.vertices[level.indices[t + (e + 1) % 3]];
                // Takes edges with both ends on the equator, y = 0. An edge's midpoint is where it
                // comes closest to the centre, and dividing by the sphere's radius of 0.5 gives
                // the fraction of the circle reached there, cos(π/n).
                if (std::abs(a.y) < 1e-4f && std::abs(b.y) < 1e-4f) inner = std::min(inner, glm::length((a + b) * 0.5f) / 0.5f);
            }
        }
        // The size is the diameter in pixels, hence the half for the radius. With 16 segments the
        // shortfall is about 0.0192, so at 52 px the error is 0.0192 × 26, just under 0.5.
        EXPECT_LE((1 - inner) * px * 0.5f, 0.5f + 1e-3f) << "outline error at " << px << " px";
    }
    EXPECT_TRUE(MeshFactory::Box()->detailLevels.empty()) << "flat-sided meshes have nothing to simplify";
}

TEST(MeshTest, FlatMeshesKnowTheirNormalAndAnEditIsSeen) {
    struct Case {
        const char* what;
        std::shared_ptr<Mesh> mesh;
        bool flat;
        Vector3 normal;
    } cases[] = {
        {"plane", MeshFactory::Plane(4, 6, 5), true, {0, 1, 0}},
        {"quad", MeshFactory::Quad(2, 1), true, {0, 0, -1}},
        {"box", MeshFactory::Box({1, 1, 1}), false, {}},
        {"sphere", MeshFactory::Sphere(0.5f, 12, 6), false, {}},
    };
    for (Case& c : cases) {
        Vector3 n(0);
        // The normal is compared only for flat meshes; the empty ones listed for the box and the
        // sphere are not used.
        ASSERT_EQ(c.mesh->FlatNormal(n), c.flat) << c.what;
        if (c.flat) {
            EXPECT_NEAR(glm::distance(n, c.normal), 0, 1e-5f) << c.what;
        }
    }
    auto plane = MeshFactory::Plane(4, 6, 5);
    Vector3 n(0);
    // Asked once before the edit, so that an answer remembered from this call would show up as
    // stale below.
    ASSERT_TRUE(plane->FlatNormal(n));
    plane->normals[3] = glm::normalize(Vector3(0.3f, 1, 0));
    // The normals are a plain member and the mesh cannot notice a write to them; code that edits
    // them has to call this before asking again.
    plane->MarkDirty();
    EXPECT_FALSE(plane->FlatNormal(n)) << "a bent normal after the change is seen";
}

}  // namespace
}  // namespace engine::test
