// Physics: the layer-pair matrix (run-wide, like a project setting, kept by
// the engine context) and the queries that go to the active scene's world.
#include "engine/physics/physics.h"

#include <array>
#include <string>

#include "engine/core/engine_context.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

// Versions count on across context resets, so that a world made before a
// reset never mistakes a new matrix for the one it filtered by.
unsigned NextVersion() {
    static unsigned last = 0;
    return ++last;
}

// Holds which layer pairs collide, one row of 32 bits per layer, starting with every bit set so
// that all pairs collide. The matrix is kept symmetric: bit b of row a equals bit a of row b. The
// version changes with the contents, which lets a world compare one number instead of 32 rows.
struct LayerMatrix {
    std::array<unsigned, 32> rows;
    unsigned version = NextVersion();
    LayerMatrix() { rows.fill(~0u); }
};

// Looked up on each call rather than cached, so the matrix follows the current engine context.
LayerMatrix& Matrix() { return EngineContext::Current().Service<LayerMatrix>(); }

bool ValidLayer(int layer, const char* what) {
    if (layer >= 0 && layer < 32) return true;
    Log::Error(std::string(what) + ": layer " + std::to_string(layer) + " is outside 0..31; ignored");
    return false;
}

}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      RaycastHit& hit) {
    return SceneManager::ActiveScene()->GetSystem<PhysicsWorld>()->Raycast(origin, direction, maxDistance,
                                                                           layerMask, hit);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, hit);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!ValidLayer(layerA, "Physics.IgnoreLayerCollision") ||
        !ValidLayer(layerB, "Physics.IgnoreLayerCollision"))
        return;
    LayerMatrix& m = Matrix();
    // Row A alone shows whether anything changed, because both rows are edited together; a
    // repeated call leaves the version as it was.
    const unsigned before = m.rows[static_cast<size_t>(layerA)];
    if (ignore) {
        // Ignoring layers 3 and 5 clears bit 5 of row 3 and bit 3 of row 5. With equal layers both
        // lines clear the same bit.
        m.rows[static_cast<size_t>(layerA)] &= ~(1u << layerB);
        m.rows[static_cast<size_t>(layerB)] &= ~(1u << layerA);
    } else {
        m.rows[static_cast<size_t>(layerA)] |= 1u << layerB;
        m.rows[static_cast<size_t>(layerB)] |= 1u << layerA;
    }
    if (m.rows[static_cast<size_t>(layerA)] != before) m.version = NextVersion();
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    // A layer out of range counts as colliding, in step with the full mask LayerCollisionMask
    // returns for it.
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
    return ((Matrix().rows[static_cast<size_t>(layerA)] >> layerB) & 1u) == 0;
}

void Physics::ResetLayerCollisions() {
    LayerMatrix& m = Matrix();
    // A matrix that is already full keeps its version, so worlds have no cause to refilter.
    for (unsigned r : m.rows) {
        if (r != ~0u) {
            m.rows.fill(~0u);
            m.version = NextVersion();
            return;
        }
    }
}

unsigned Physics::LayerCollisionMask(int layer) {
    return layer >= 0 && layer < 32 ? Matrix().rows[static_cast<size_t>(layer)] : ~0u;
}

unsigned Physics::LayerMatrixVersion() {
    return Matrix().version;
}

// Gravity belongs to the active scene's settings, so unlike the layer matrix it can differ from
// scene to scene.
Vector3 Physics::gravity() {
    return SceneManager::ActiveScene()->settings.gravity;
}

void Physics::SetGravity(const Vector3& value) {
    SceneManager::ActiveScene()->settings.gravity = value;
}

}  // namespace engine
