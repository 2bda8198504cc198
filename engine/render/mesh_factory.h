// MeshFactory: procedural meshes with outward unit normals and UVs, and the
// named built-in mesh assets scene files refer to ("sphere", "box", "plane",
// "quad", "cylinder", "torus", "cone", "capsule"). Unit sizes: sphere
// diameter 1, box 1 × 1 × 1, plane 10 × 10 on XZ facing +y, quad 1 × 1 on
// XY facing −z (towards a camera that looks along +z), cylinder and capsule
// 2 high with radius 0.5 along y, torus lying on XZ.
// Depends on: mesh.h.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>

#include "engine/render/mesh.h"

namespace engine {

class MeshFactory {
public:
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 32, int rings = 16);
    static std::shared_ptr<Mesh> Box(const Vector3& size = Vector3(1));
    /// A width × length grid on XZ facing +y, `subdivisions` quads a side.
    static std::shared_ptr<Mesh> Plane(float width = 10, float length = 10, int subdivisions = 10);
    /// A width × height rectangle on XY facing −z.
    static std::shared_ptr<Mesh> Quad(float width = 1, float height = 1);
    /// Along y, centred on the origin, capped.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2, int segments = 32);
    /// A ring on XZ around y: `majorRadius` to the tube's centre, `minorRadius` the tube.
    static std::shared_ptr<Mesh> Torus(float majorRadius = 0.5f, float minorRadius = 0.1f, int majorSegments = 48,
                                       int minorSegments = 16);
    /// Base on y = 0, apex at y = height, capped.
    static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1, int segments = 32);
    /// Along y, `height` end to end.
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2, int segments = 32, int rings = 16);
    /// `finest` with coarser copies, `make(n)` for each n in `segments` (fewest
    /// last), each used while the mesh is too small on screen for the outline
    /// of the finer one to differ by half a pixel.
    static std::shared_ptr<Mesh> WithDetailLevels(std::shared_ptr<Mesh> finest, std::initializer_list<int> segments,
                                                  const std::function<std::shared_ptr<Mesh>(int segments)>& make);
};

/// Adds the built-in meshes to the AssetRegistry under their names (idempotent).
void RegisterBuiltinMeshes();

}  // namespace engine
