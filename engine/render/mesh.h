// Mesh: vertex positions, normals, UVs, colours and triangle (or line)
// indices, uploaded to the GPU lazily at the first draw after a change.
// Triangles wind clockwise as seen from their front (outward) side, i.e.
// cross(b − a, c − a) points along the outward normal in world axes.
// Depends on: engine/core (Asset), math.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/render/gpu_memory.h"
#include "engine/math/math_types.h"

namespace engine {

/// How the indices are read.
enum class MeshTopology { Triangles, Lines };

class Mesh : public Asset {
public:
    Mesh() = default;
    explicit Mesh(std::string meshName) { name = std::move(meshName); }
    ~Mesh() override;
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;   ///< one per vertex, or empty (treated as +y)
    std::vector<Vector2> uv;        ///< one per vertex, or empty (0, 0)
    std::vector<Color> colors;      ///< one per vertex, or empty (white)
    std::vector<uint32_t> indices;  ///< three per triangle (two per line)
    MeshTopology topology = MeshTopology::Triangles;
    /// Rewritten every frame (particles, trails): streamed rather than kept.
    bool dynamic = false;
    /// A coarser stand-in for when the mesh is small on screen: drawn while the
    /// mesh spans fewer than `belowPixels` pixels across.
    struct DetailLevel {
        std::shared_ptr<Mesh> mesh;
        float belowPixels;
    };
    /// Finest first (largest belowPixels first).
    std::vector<DetailLevel> detailLevels;
    /// This mesh, or its coarsest stand-in meant for `pixelsAcross`.
    Mesh& AtPixelSize(float pixelsAcross);

    /// Call after editing the arrays; the GPU copy is refreshed at the next draw.
    void MarkDirty() { dirty = true; boundsValid = false; }
    /// Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    /// Axis-aligned bounds in mesh space.
    Vector3 boundsMin();
    Vector3 boundsMax();
    /// The distance from the bounds' centre to the farthest vertex.
    float boundsRadius();
    /// True when every vertex has the same normal (a plane, a quad): the mesh is
    /// flat and faces `normal` (mesh space, unit length).
    bool FlatNormal(Vector3& normal);
    /// The planes of a faceted mesh (mesh space, xyz the unit normal, w the
    /// offset: dot(xyz, p) + w = 0): every vertex lies on the plane its normal
    /// faces along, and there are at most kMaxFaces of them (a plane has one,
    /// a box six). Empty for a curved mesh.
    const std::vector<Vector4>& Faces();
    static constexpr size_t kMaxFaces = 6;
    /// Empty arrays.
    void Clear();
    /// Number of triangles (or lines).
    size_t PrimitiveCount() const { return indices.size() / (topology == MeshTopology::Lines ? 2 : 3); }

    /// Binds and draws with the bound program (render thread, inside a draw).
    void DrawNow();

private:
    bool dirty = true;
    bool boundsValid = false;
    Vector3 bmin{0}, bmax{0};
    float radius = 0;
    bool flat = false;
    Vector3 flatNormal{0, 1, 0};
    std::vector<Vector4> faces;
    void Summarise();  ///< bounds, flatness and faces, once per change
    void FindFaces();
    unsigned vao = 0, vbo = 0, ibo = 0;
    unsigned generation = 0;
    size_t uploadedIndexCount = 0;
    GpuBytes gpuBytes;  ///< the vertex and index buffers
    void Upload();
    void FreeGpu();
};

}  // namespace engine
