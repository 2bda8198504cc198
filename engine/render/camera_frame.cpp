// CameraFrame: culling, hooks, target and clears, lights, shading choices and
// the sorted queues of one camera, all on the CPU.
#include "engine/render/camera_frame.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/blur_effect.h"
#include "engine/render/camera.h"
#include "engine/render/debug.h"
#include "engine/render/display.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/render_registry.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace engine {

static_assert(DrawSurface::kMaxFaces == static_cast<int>(Mesh::kMaxFaces), "a surface holds every face a mesh keeps");

namespace {

float Brightness(const Color& c) { return std::max({c.r, c.g, c.b}); }

Scene* SceneOf(const Camera& camera) { return camera.gameObject ? camera.gameObject->scene : nullptr; }

/// Tells each visible renderer's object, once, that `camera` is about to draw it.
void TellWillRender(const std::vector<Renderer*>& visible, Camera& camera) {
    std::vector<GameObject*> told;
    for (Renderer* r : visible) {
        GameObject* g = r->gameObject;
        if (std::find(told.begin(), told.end(), g) != told.end()) continue;
        told.push_back(g);
        std::vector<Component*> comps;  // a hook may add or remove components
        for (auto& c : g->GetAllComponents()) comps.push_back(c.get());
        for (Component* c : comps) {
            const TypeInfo* info = c->GetTypeInfo();
            if (info && !(info->hooks & kHookOnWillRenderObject)) continue;
            if (!c->isActiveAndEnabled()) continue;
            Scene::SafeCall(c, "OnWillRenderObject", [c, &camera] { c->OnWillRenderObject(&camera); });
        }
    }
}

/// The target, the viewport on it and the clears.
void ChooseTarget(CameraFrame& f, Camera& camera) {
    const Display* display = Display::Current();
    const Vector4 pr = RenderPipeline::DrawnPixelRect(camera);
    const int vw = std::max(1, static_cast<int>(std::lround(pr.z))), vh = std::max(1, static_cast<int>(std::lround(pr.w)));
    f.viewport = Vector4(std::lround(pr.x), std::lround(pr.y), vw, vh);
    if (camera.targetTexture) {
        f.target = FrameTarget::Texture;
        f.targetWidth = camera.targetTexture->width();
        f.targetHeight = camera.targetTexture->height();
    } else if (display && display->HasGraphics()) {
        f.target = FrameTarget::Display;
        const float scale = display->SceneBuffer() == display->FrameBuffer() ? 1.0f : display->RenderScale();
        f.targetWidth = static_cast<int>(std::lround(display->Width() * scale));
        f.targetHeight = static_cast<int>(std::lround(display->Height() * scale));
    }
    BlurEffect* blur = camera.gameObject ? camera.gameObject->GetComponent<BlurEffect>() : nullptr;
    f.blur = blur && blur->isActiveAndEnabled() ? blur : nullptr;
    // The view draws into the blur's work texture, which is exactly its (smaller) viewport.
    int drawnW = vw, drawnH = vh;
    if (f.blur) f.blur->WorkSize(vw, vh, drawnW, drawnH);
    f.view.viewportPixels = f.blur ? Vector4(0, 0, drawnW, drawnH) : f.viewport;
    const bool full = camera.clearFlags == CameraClearFlags::Skybox || camera.clearFlags == CameraClearFlags::SolidColor;
    f.clearColor = full;
    f.clearDepth = full || camera.clearFlags == CameraClearFlags::Depth;
    f.background = camera.backgroundColor;
}

void GatherLights(CameraView& view, const Scene* scene) {
    for (Light* l : RenderRegistry::List<Light>()) {
        if (l->isActiveAndEnabled() && (!scene || l->gameObject->scene == scene)) FramePlanner::AddLight(view, *l);
    }
}

/// One item per material of each visible renderer, into the opaque or the transparent queue.
void MakeItems(CameraFrame& f, const std::vector<Renderer*>& visible) {
    for (Renderer* r : visible) {
        if (!r->isActiveAndEnabled()) continue;  // a hook may have switched it off
        r->PrepareForCamera(f.view);             // billboards face this camera; default materials appear
        const DrawSurface surface = FramePlanner::SurfaceOf(*r);
        const float dist = glm::dot(surface.where - f.view.cameraPosition, f.view.cameraForward);
        for (size_t i = 0; i < r->sharedMaterials.size(); ++i) {
            Material* m = r->sharedMaterials[i].get();
            if (!m) continue;
            const int q = m->renderQueue();
            DrawItem item{r, m, i, q, dist, surface, FramePlanner::ShadingFor(f.view, *m, surface)};
            (q >= render_queue::kTransparentStart ? f.transparent : f.opaque).push_back(item);
        }
    }
    // Opaque front to back so the depth test rejects hidden pixels before
    // they are shaded (fill rate is what mobile GPUs and llvmpipe run out of).
    std::stable_sort(f.opaque.begin(), f.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.queue != b.queue ? a.queue < b.queue : a.distance < b.distance;
    });
    std::stable_sort(f.transparent.begin(), f.transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.queue != b.queue ? a.queue < b.queue : a.distance > b.distance;
    });
}

/// The diagnostic lines as one mesh, or null when there are none.
Mesh* DebugLineMesh() {
    static Mesh mesh("debugLines");
    const auto& lines = Debug::Lines();
    if (lines.empty()) return nullptr;
    mesh.topology = MeshTopology::Lines;
    mesh.dynamic = true;
    mesh.Clear();
    for (const auto& l : lines) {
        const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
        mesh.vertices.insert(mesh.vertices.end(), {l.start, l.end});
        mesh.colors.insert(mesh.colors.end(), {l.color, l.color});
        mesh.indices.insert(mesh.indices.end(), {base, base + 1});
    }
    mesh.MarkDirty();
    return &mesh;
}

}  // namespace

void CameraView::LookThrough(Camera& cam) {
    camera = &cam;
    view = cam.worldToCameraMatrix();
    projection = cam.projectionMatrix();
    viewProjection = projection * view;
    const Matrix4x4 camToWorld = glm::inverse(view);
    cameraPosition = Vector3(camToWorld[3]);
    cameraRight = glm::normalize(Vector3(camToWorld[0]));
    cameraUp = glm::normalize(Vector3(camToWorld[1]));
    cameraForward = -glm::normalize(Vector3(camToWorld[2]));  // camera space looks down −z
    viewConeAngle = FramePlanner::ViewConeAngle(projection);
}

float CameraView::PixelsAcross(const Vector3& centre, float radius) const {
    // Projected y spans 2 over the viewport's height: a diameter of 2r at
    // depth z covers r · P11 · height / z pixels (no division when orthographic).
    const float across = radius * projection[1][1] * viewportPixels.w;
    if (projection[2][3] == 0) return across;
    const float depth = glm::dot(centre - cameraPosition, cameraForward);
    if (depth <= radius) return std::numeric_limits<float>::infinity();
    return across / depth;
}

bool CameraFrame::PartialViewport() const {
    const Vector4& v = view.viewportPixels;
    if (blur) return false;  // the blur's work texture is exactly the viewport
    return v.x > 0 || v.y > 0 || v.z < static_cast<float>(targetWidth) || v.w < static_cast<float>(targetHeight);
}

std::vector<Renderer*> FramePlanner::Visible(const Camera& camera) {
    const Scene* scene = SceneOf(camera);
    std::vector<Renderer*> visible;
    for (Renderer* r : RenderRegistry::List<Renderer>()) {
        GameObject* g = r->gameObject;
        if (!g || !r->isActiveAndEnabled() || (scene && g->scene != scene) || !r->DrawnByCameras()) continue;
        if (!Draws(camera, g->layer)) continue;
        WorldBox box;
        if (r->WorldBounds(box.min, box.max) && !camera.IsBoxVisible(box.min, box.max)) continue;
        visible.push_back(r);
    }
    return visible;
}

CameraFrame FramePlanner::Plan(Camera& camera) {
    // Who is visible, and tell their objects before anything is decided.
    const std::vector<Renderer*> visible = Visible(camera);
    TellWillRender(visible, camera);
    CameraFrame f = Target(camera);
    f.view.LookThrough(camera);
    GatherLights(f.view, SceneOf(camera));
    MakeItems(f, visible);
    f.lines = DebugLineMesh();
    return f;
}

DrawSurface FramePlanner::SurfaceOf(const Renderer& r) {
    DrawSurface s;
    s.where = r.SortPoint();
    s.hasBox = r.WorldBounds(s.box.min, s.box.max);
    s.flat = r.WorldFlatNormal(s.normal);
    s.faceCount = r.WorldFaces(s.faces.data(), DrawSurface::kMaxFaces);
    s.vertexColors = r.HasVertexColors();
    return s;
}

CameraFrame FramePlanner::Target(Camera& camera) {
    CameraFrame f;
    ChooseTarget(f, camera);
    return f;
}

bool FramePlanner::Draws(const Camera& camera, int layer) {
    return layer >= 0 && layer <= 31 && ((static_cast<unsigned>(camera.cullingMask) >> layer) & 1u);
}

void FramePlanner::AddLight(CameraView& view, Light& light) {
    if (light.lightType == LightType::Point) {
        view.pointLights.push_back(&light);
        return;
    }
    const auto strength = [](const Light& l) { return Brightness(l.color) * l.intensity; };
    if (!view.directional || strength(light) > strength(*view.directional)) view.directional = &light;
}

int FramePlanner::PickLights(const CameraView& view, const DrawSurface& surface, Light** out) {
    constexpr int kAllowed = QualitySettings::kMaxPointLights;
    float weights[kAllowed];
    int count = 0;
    for (Light* l : view.pointLights) {
        const Vector3 lightAt = l->transform()->position();
        float dist, reach;
        if (surface.hasBox) {
            // A light lights nothing past its range: one that cannot reach the box is skipped.
            dist = glm::length(lightAt - glm::clamp(lightAt, surface.box.min, surface.box.max));
            reach = l->range;
            if (dist >= reach) continue;
        } else {
            dist = glm::length(lightAt - surface.where);
            reach = l->range + 2.0f;  // objects have size: let lights near the edge in
            if (dist > reach) continue;
        }
        const float weight = Brightness(l->color) * l->intensity * (1.0f - dist / reach);
        // Insertion into the short list, strongest first.
        int at = count < kAllowed ? count++ : kAllowed;
        if (at == kAllowed) {
            if (weight <= weights[kAllowed - 1]) continue;
            at = kAllowed - 1;
        }
        for (; at > 0 && weights[at - 1] < weight; --at) {
            weights[at] = weights[at - 1];
            out[at] = out[at - 1];
        }
        weights[at] = weight;
        out[at] = l;
    }
    return count;
}

Shading FramePlanner::ShadingFor(const CameraView& view, Material& material, const DrawSurface& surface) {
    Shading s;
    const Shader* shader = material.shader();
    const int count = shader->lit ? PickLights(view, surface, s.lights) : 0;
    s.variant.pixelLights = std::min(count, std::clamp<int>(QualitySettings::pixelLightCount, 0, +QualitySettings::kMaxPointLights));
    s.variant.vertexLights = count - s.variant.pixelLights;
    // White is the texture of "no texture": shading without the fetch looks
    // the same; the soft sprite is a formula the shader computes instead.
    Texture* mainTex = material.mainTexture().get();
    if (mainTex == Texture::White().get()) mainTex = nullptr;
    s.variant.softSprite = mainTex && mainTex == Texture::SoftSprite().get();
    s.mainTexture = s.variant.softSprite ? nullptr : mainTex;
    s.variant.textured = s.mainTexture != nullptr;
    // A reflective surface without a picture to reflect (or at strength 0)
    // shades as the plain lit surface it then is: no fetch, no Fresnel term.
    s.reflectionTexture = shader->reflective ? material.GetTexture("_ReflectionTex").get() : nullptr;
    s.reflectionStrength = material.GetFloat("_ReflectionStrength");
    s.variant.reflection = s.reflectionTexture && s.reflectionStrength > 0.0f;
    // Normalised Blinn-Phong: tighter highlights are brighter, not just smaller.
    s.exponent = std::exp2(std::clamp(material.GetFloat("_Glossiness"), 0.0f, 1.0f) * 10.0f + 1.0f);
    s.variant.specular = material.GetFloat("_Specular") > 0.0f;
    // Lit by the sun alone (no pixel lights), a flat surface's highlight (or
    // that of each face of a box) is where the view mirrors the sun: when no
    // view direction comes near that on any face the camera sees, the
    // highlight is nowhere on screen and is not computed.
    if (s.variant.specular && s.variant.pixelLights == 0 && shader->cull != CullMode::Off &&
        !SunHighlightCanShow(view, surface, s.exponent)) {
        s.variant.specular = false;
    }
    s.variant.vertexColors = surface.vertexColors;
    return s;
}

float FramePlanner::ViewConeAngle(const Matrix4x4& p) {
    constexpr float kUnbounded = 3.14159265f;
    // glm is column-major: p[column][row].
    if (p[0][3] == 0 && p[1][3] == 0 && p[2][3] == 0 && p[3][3] == 1) return 0;  // orthographic
    if (p[0][3] != 0 || p[1][3] != 0 || p[2][3] != -1 || p[3][3] != 0) return kUnbounded;
    // Each corner of the view is the ray through (x, y, −1) that lands on it;
    // x and y come from the first two rows (an oblique near plane changes only the third).
    const float a = p[0][0], b = p[1][0], c = p[0][1], d = p[1][1];
    const float det = a * d - b * c;
    if (std::abs(det) < 1e-12f) return kUnbounded;
    float widest = 0;
    for (float nx : {-1.0f, 1.0f}) {
        for (float ny : {-1.0f, 1.0f}) {
            const float rx = nx + p[2][0] - p[3][0], ry = ny + p[2][1] - p[3][1];
            const float x = (rx * d - b * ry) / det, y = (a * ry - c * rx) / det;
            widest = std::max(widest, std::atan(std::sqrt(x * x + y * y)));
        }
    }
    return widest;
}

bool FramePlanner::SunHighlightCanShow(const CameraView& view, const DrawSurface& surface, float exponent) {
    if (surface.faceCount == 0) return !surface.flat || SunHighlightCanShow(view, surface.normal, exponent);
    for (int i = 0; i < surface.faceCount; ++i) {
        const Vector4& face = surface.faces[static_cast<size_t>(i)];
        // A face the camera is behind is culled: nothing of it is drawn.
        if (glm::dot(Vector3(face), view.cameraPosition) + face.w <= 0) continue;
        if (SunHighlightCanShow(view, Vector3(face), exponent)) return true;
    }
    return false;
}

bool FramePlanner::SunHighlightCanShow(const CameraView& view, const Vector3& normal, float exponent) {
    const Light* sun = view.directional;
    if (!sun || Brightness(sun->color) * sun->intensity <= 0) return false;
    const Vector3 l = -sun->transform()->forward();
    if (glm::dot(normal, l) <= 0) return false;  // lit from behind: no light, no highlight
    if (exponent <= 8) return true;              // the lobe reaches every angle
    // The lobe is zero where the half vector is more than β from the normal;
    // the direction to the eye is then more than 2β from the sun's mirror
    // direction r, so a pixel can show it only if the view holds a direction
    // within 2β of −r.
    const float beta = std::acos(1 - 8 / exponent);
    const Vector3 r = glm::reflect(-l, normal);
    const float toMirror = std::acos(std::clamp(glm::dot(view.cameraForward, -r), -1.0f, 1.0f));
    return toMirror <= view.viewConeAngle + 2 * beta;
}

}  // namespace engine
