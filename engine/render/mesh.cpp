// Mesh: interleaved upload, bounds, normals.
#include "engine/render/mesh.h"

#include <algorithm>
#include <cstddef>

#include "engine/render/gl_api.h"
#include "engine/render/gl_program.h"

namespace engine {

namespace {
// Packs a mesh's separate arrays into one interleaved vertex buffer plus an index buffer for
// OpenGL, and works out bounds, flatness and face planes from the same arrays on the CPU. Both
// results are cached behind flags: MarkDirty makes DrawNow upload again and sends the next bounds
// query through Summarise again. Code that edits the arrays has to call it, or the old buffers and
// bounds stay in use. The GL names belong to one GlApi generation; after a change of generation
// they are forgotten and made anew.
struct PackedVertex {
    float p[3];
    float n[3];
    float t[2];
    uint8_t c[4];
};
uint8_t ToByte(float v) { return static_cast<uint8_t>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f); }
}  // namespace

Mesh::~Mesh() { FreeGpu(); }

void Mesh::FreeGpu() {
    // Names from an earlier generation may by now denote other objects, so they are dropped below
    // without a delete call.
    if (vao && generation == GlApi::Generation() && GlApi::Live()) {
        GLuint a = vao;
        GLuint b[2] = {vbo, ibo};
        glDeleteVertexArrays(1, &a);
        glDeleteBuffers(2, b);
    }
    vao = vbo = ibo = 0;
    gpuBytes.Set(0);
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    indices.clear();
    MarkDirty();
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3(0));
    if (topology != MeshTopology::Triangles) return;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // The cross product keeps its length, twice the triangle's area, so large triangles pull a
        // shared normal harder than slivers.
        const Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) {
        const float len = glm::length(n);
        // A vertex outside the used triangles, or one whose sums cancel, has length 0 and gets +y
        // instead of a division by zero.
        n = len > 0 ? n / len : Vector3(0, 1, 0);
    }
    MarkDirty();
}

void Mesh::Summarise() {
    if (boundsValid) return;
    bmin = bmax = vertices.empty() ? Vector3(0) : vertices[0];
    for (const auto& v : vertices) {
        bmin = glm::min(bmin, v);
        bmax = glm::max(bmax, v);
    }
    const Vector3 centre = (bmin + bmax) * 0.5f;
    radius = 0;
    for (const auto& v : vertices) radius = std::max(radius, glm::length(v - centre));
    flatNormal = Vector3(0, 1, 0);
    flat = !vertices.empty();
    if (!normals.empty()) {
        const float len = glm::length(normals[0]);
        flat = len > 1e-6f;
        if (flat) flatNormal = normals[0] / len;
        for (size_t i = 1; flat && i < normals.size(); ++i) {
            // Scaling by the length compares directions alone, within about 0.26 degrees; a zero
            // normal gives 0 > 0 and ends the flatness.
            flat = glm::dot(normals[i], flatNormal) > 0.99999f * glm::length(normals[i]);
        }
    }
    FindFaces();
    boundsValid = true;
}

// Sorts vertices into planes by normal direction: a vertex joins the plane facing its way or opens
// a new one. The result is all or nothing: a vertex off its plane, a zero normal or a seventh
// direction empties the list. The tolerance uses radius, so Summarise calls this after computing
// it.
void Mesh::FindFaces() {
    faces.clear();
    if (normals.size() != vertices.size() || vertices.empty()) return;
    const float tolerance = 1e-5f * std::max(radius, 1.0f);
    for (size_t i = 0; i < vertices.size(); ++i) {
        const float len = glm::length(normals[i]);
        if (len < 1e-6f) {
            faces.clear();
            return;
        }
        const Vector3 n = normals[i] / len;
        auto face = std::find_if(faces.begin(), faces.end(),
                                 [&n](const Vector4& f) { return glm::dot(Vector3(f), n) > 0.99999f; });
        if (face == faces.end()) {
            if (faces.size() == kMaxFaces) {
                faces.clear();
                return;
            }
            // For a top face at y = 0.5 the normal (0, 1, 0) gives w = -0.5, so points on it
            // satisfy 0.5 - 0.5 = 0.
            faces.emplace_back(n, -glm::dot(n, vertices[i]));
        } else if (std::abs(glm::dot(Vector3(*face), vertices[i]) + face->w) > tolerance) {
            faces.clear();  // two surfaces facing the same way: not one plane
            return;
        }
    }
}

const std::vector<Vector4>& Mesh::Faces() {
    Summarise();
    return faces;
}

Vector3 Mesh::boundsMin() {
    Summarise();
    return bmin;
}

Vector3 Mesh::boundsMax() {
    Summarise();
    return bmax;
}

float Mesh::boundsRadius() {
    Summarise();
    return radius;
}

// Walks the levels while the size is below their thresholds and stops at the first that fails, so
// the list must run from largest belowPixels to smallest. With thresholds 117, 52 and 29, a size
// of 40 passes two and returns the second level's mesh.
Mesh& Mesh::AtPixelSize(float pixelsAcross) {
    Mesh* drawn = this;
    for (const DetailLevel& level : detailLevels) {
        if (!level.mesh || pixelsAcross >= level.belowPixels) break;
        drawn = level.mesh.get();
    }
    return *drawn;
}

bool Mesh::FlatNormal(Vector3& normal) {
    Summarise();
    if (flat) normal = flatNormal;
    return flat;
}

void Mesh::Upload() {
    if (vao && generation != GlApi::Generation()) vao = vbo = ibo = 0;
    if (!vao) {
        GLuint a = 0, b[2] = {0, 0};
        glGenVertexArrays(1, &a);
        glGenBuffers(2, b);
        vao = a;
        vbo = b[0];
        ibo = b[1];
        generation = GlApi::Generation();
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        // The vertex array object records the element buffer binding, so DrawNow later needs to
        // bind just the vertex array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        const GLsizei stride = sizeof(PackedVertex);
        glEnableVertexAttribArray(kAttrPosition);
        glVertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, p)));
        glEnableVertexAttribArray(kAttrNormal);
        glVertexAttribPointer(kAttrNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, n)));
        glEnableVertexAttribArray(kAttrUv);
        glVertexAttribPointer(kAttrUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, t)));
        glEnableVertexAttribArray(kAttrColor);
        glVertexAttribPointer(kAttrColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, c)));
    } else {
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
    }
    std::vector<PackedVertex> packed(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        PackedVertex& v = packed[i];
        v.p[0] = vertices[i].x, v.p[1] = vertices[i].y, v.p[2] = vertices[i].z;
        const Vector3 n = i < normals.size() ? normals[i] : Vector3(0, 1, 0);
        v.n[0] = n.x, v.n[1] = n.y, v.n[2] = n.z;
        const Vector2 t = i < uv.size() ? uv[i] : Vector2(0);
        v.t[0] = t.x, v.t[1] = t.y;
        const Color c = i < colors.size() ? colors[i] : Color::White();
        v.c[0] = ToByte(c.r), v.c[1] = ToByte(c.g), v.c[2] = ToByte(c.b), v.c[3] = ToByte(c.a);
    }
    const GLenum usage = dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(PackedVertex)), packed.data(), usage);
    // Indices past the vertex array would read out of bounds: drop them.
    std::vector<uint32_t> safe;
    safe.reserve(indices.size());
    const size_t per = topology == MeshTopology::Lines ? 2 : 3;
    // A primitive is kept or dropped whole, since leaving out one index would shift the grouping
    // of those after it; an incomplete one at the end is ignored.
    for (size_t i = 0; i + per <= indices.size(); i += per) {
        bool ok = true;
        for (size_t k = 0; k < per; ++k) ok = ok && indices[i + k] < vertices.size();
        if (ok) safe.insert(safe.end(), indices.begin() + static_cast<long>(i), indices.begin() + static_cast<long>(i + per));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(safe.size() * sizeof(uint32_t)), safe.data(), usage);
    uploadedIndexCount = safe.size();
    gpuBytes.Set(static_cast<long long>(packed.size() * sizeof(PackedVertex) + safe.size() * sizeof(uint32_t)));
    dirty = false;
}

void Mesh::DrawNow() {
    if (!GlApi::Live()) return;
    // Upload leaves the vertex array bound on both of its paths, hence the bind in the else branch
    // alone.
    if (dirty || !vao || generation != GlApi::Generation()) Upload();
    else glBindVertexArray(vao);
    if (uploadedIndexCount) {
        glDrawElements(topology == MeshTopology::Lines ? GL_LINES : GL_TRIANGLES, static_cast<GLsizei>(uploadedIndexCount),
                       GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
}

}  // namespace engine
