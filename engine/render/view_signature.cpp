// ViewSignature: FNV-1a over the bytes of what decides a camera's picture.
#include "engine/render/view_signature.h"

#include <cstring>
#include <type_traits>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/camera_frame.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_registry.h"
#include "engine/render/render_settings.h"

namespace engine {

namespace {
struct Hash {
    uint64_t h = 1469598103934665603ull;
    // Xors each byte in before multiplying, with unsigned wrap-around, so the result depends on
    // the order of the Add calls as well as on their values.
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void Add(const T& v) {
        // Hashes the object's own bytes, so a pointer counts by its address and not by what it
        // points to.
        static_assert(std::is_trivially_copyable_v<T>);
        Bytes(&v, sizeof v);
    }
    // Chosen over the template for std::string, which is not trivially copyable and would fail the
    // assertion; the characters are hashed, not the string object.
    void Add(const std::string& s) { Bytes(s.data(), s.size()); }
};

void AddMaterial(Hash& h, const Material* m) {
    // Hashed before the null check, so an empty material slot still counts.
    h.Add(m);
    if (!m) return;
    h.Add(m->shader());
    h.Add(m->renderQueue());
    h.Add(m->mainTextureScaleOffset);
    for (const auto& [name, c] : m->colorProperties()) {
        h.Add(name);
        h.Add(c);
    }
    for (const auto& [name, f] : m->floatProperties()) {
        h.Add(name);
        h.Add(f);
    }
    for (const auto& [name, t] : m->textureProperties()) {
        h.Add(name);
        // Only the address counts: calling SetPixels on the same texture leaves the signature as
        // it was.
        h.Add(t.get());
    }
}
}  // namespace

uint64_t ViewSignature(const Camera& camera) {
    Hash h;
    h.Add(camera.worldToCameraMatrix());
    h.Add(camera.projectionMatrix());
    h.Add(camera.rect);
    h.Add(camera.cullingMask);
    h.Add(camera.clearFlags);
    h.Add(camera.backgroundColor);
    h.Add(camera.targetTexture.get());
    // Add deduces its type from the argument, so these casts fix which bytes are hashed: the
    // setting's plain value.
    h.Add(static_cast<Color>(RenderSettings::ambientLight));
    h.Add(static_cast<bool>(RenderSettings::fog));
    h.Add(static_cast<Color>(RenderSettings::fogColor));
    h.Add(static_cast<float>(RenderSettings::fogStartDistance));
    h.Add(static_cast<float>(RenderSettings::fogEndDistance));
    h.Add(static_cast<int>(QualitySettings::pixelLightCount));
    for (const Light* l : RenderRegistry::List<Light>()) {
        // A disabled light adds nothing, so switching one on or off changes the sequence hashed.
        if (!l->isActiveAndEnabled()) continue;
        h.Add(l);
        h.Add(l->lightType);
        h.Add(l->color);
        h.Add(l->intensity);
        h.Add(l->range);
        h.Add(l->transform()->localToWorldMatrix());
    }
    for (Renderer* r : FramePlanner::Visible(camera)) {
        h.Add(r);
        h.Add(r->transform()->localToWorldMatrix());
        if (const auto* mr = dynamic_cast<const MeshRenderer*>(r)) h.Add(mr->mesh.get());
        // Matrix, mesh and materials do not show a ribbon changing shape, hence the frame count; a
        // TrailRenderer without points skips it.
        if (r->ChangesOnItsOwn()) h.Add(Time::frameCount);
        for (const auto& m : r->sharedMaterials) AddMaterial(h, m.get());
    }
    return h.h;
}

}  // namespace engine
