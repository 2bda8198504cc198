// Canvas: layout of the root rectangle, the draw list and the raycast.
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine_context.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/camera_frame.h"
#include "engine/render/display.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/shader.h"
#include "engine/render/render_system.h"
#include "engine/render/ui_batch.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/selectable.h"
#include "engine/ui/shadow.h"

namespace engine {

namespace {
/// `c` as a T, or null. Uses the registered class chain (a few pointer compares)
/// and falls back to dynamic_cast for classes nobody registered: the draw walk
/// asks this for every component of every element, every frame.
template <class T>
T* As(Component* c) {
    const TypeInfo* want = TypeOf<T>();
    const TypeInfo* have = c->GetTypeInfo();
    if (want && have) return have->IsA(want) ? static_cast<T*>(c) : nullptr;
    return dynamic_cast<T*>(c);
}

/// The components of `go` that are T, into `out` (cleared first).
template <class T>
void Collect(const GameObject* go, std::vector<T*>& out) {
    out.clear();
    for (const auto& c : go->GetAllComponents()) {
        if (T* t = As<T>(c.get())) out.push_back(t);
    }
}

/// The screen the UI lays out for when no display is open.
struct DefaultScreenSlot {
    Vector2 size{540, 960};
};

Vector2& DefaultScreen() { return EngineContext::Current().Service<DefaultScreenSlot>().size; }
}  // namespace

void Canvas::SetDefaultScreenSize(int width, int height) {
    DefaultScreen() =
        Vector2(static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1)));
}

Vector2 Canvas::CurrentScreenSize() {
    if (const Display* d = Display::Current(); d && d->IsOpen() && d->Width() > 0 && d->Height() > 0) {
        return {static_cast<float>(d->Width()), static_cast<float>(d->Height())};
    }
    return DefaultScreen();
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform() ? transform()->parent() : nullptr; t; t = t->parent()) {
        if (t->gameObject->GetComponent<Canvas>()) return false;
    }
    return true;
}

Camera* Canvas::LayoutCamera() const {
    return renderMode == RenderMode::ScreenSpaceCamera ? worldCamera : nullptr;
}

void Canvas::UpdateLayout(int screenWidth, int screenHeight) {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return;
    if (!isRootCanvas()) {
        // A nested canvas is laid out by its parent like any element.
        rt->Relayout();
        return;
    }
    screen =
        Vector2(static_cast<float>(std::max(screenWidth, 1)), static_cast<float>(std::max(screenHeight, 1)));
    Camera* cam = LayoutCamera();
    // The canvas covers the screen, or its camera's viewport.
    region = cam ? cam->pixelRect() : Vector4(0, 0, screen.x, screen.y);
    region.z = std::max(region.z, 1.0f);
    region.w = std::max(region.w, 1.0f);
    const float byWidth = region.z / std::max(referenceResolution.x, 1.0f);
    const float byHeight = region.w / std::max(referenceResolution.y, 1.0f);
    // Blend in log space, so 0.5 sits halfway between the two scales in ratio.
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    scale = m == 0   ? byWidth
            : m == 1 ? byHeight
                     : std::exp2(std::lerp(std::log2(byWidth), std::log2(byHeight), m));
    canvasSize = Vector2(region.z, region.w) / scale;
    const Vector2 centre(region.x + region.z * 0.5f, region.y + region.w * 0.5f);
    // Set only what changed: every change lays the whole tree out again.
    if (rt->anchorMin() != Vector2(0)) rt->SetAnchorMin({0, 0});
    if (rt->anchorMax() != Vector2(0)) rt->SetAnchorMax({0, 0});
    if (rt->pivot() != Vector2(0.5f)) rt->SetPivot({0.5f, 0.5f});
    if (rt->sizeDelta() != canvasSize) rt->SetSizeDelta(canvasSize);
    // canvas space → screen pixels: the canvas centre at the region's centre, one unit = `scale` pixels.
    const Matrix4x4 toPixels =
        glm::translate(Matrix4x4(1), Vector3(centre, 0)) * glm::scale(Matrix4x4(1), Vector3(scale, scale, 1));
    if (cam) {
        // In front of the camera, facing it, at planeDistance, sized to fill its view there:
        // 3D objects placed in the UI (particles) sit where the UI shows them.
        const float d = std::clamp(planeDistance, cam->nearClipPlane * 1.01f, cam->farClipPlane * 0.99f);
        const float viewHeight = cam->orthographic
                                     ? 2 * cam->orthographicSize
                                     : 2 * d * std::tan(cam->fieldOfView * 0.5f * 3.14159265f / 180);
        const float k = viewHeight / canvasSize.y;
        const Transform* ct = cam->transform();
        const Vector3 pos = ct->position() + ct->rotation() * Vector3(0, 0, d);
        if (rt->rotation() != ct->rotation()) rt->SetRotation(ct->rotation());
        const Vector3 parentScale = rt->parent() ? rt->parent()->lossyScale() : Vector3(1);
        const Vector3 ls(k / parentScale.x, k / parentScale.y, k / parentScale.z);
        if (rt->localScale != ls) rt->localScale = ls;
        if (rt->position() != pos) rt->SetPosition(pos);
        rt->Relayout();
        worldToScreen = toPixels * glm::inverse(rt->localToWorldMatrix());
        return;
    }
    // Overlays: world space is screen pixels.
    worldToScreen = Matrix4x4(1);
    if (rt->localRotation != IdentityRotation()) rt->localRotation = IdentityRotation();
    if (rt->localScale != Vector3(scale, scale, 1)) rt->localScale = Vector3(scale, scale, 1);
    if (transform()->parent()) {
        // Under a plain transform: place the centre in world pixels regardless of the parent.
        if (Vector2(rt->position()) != centre) rt->SetPosition(Vector3(centre, 0));
        rt->Relayout();
    } else if (rt->anchoredPosition() != centre) {
        rt->SetAnchoredPosition(centre);
    }
}

Vector3 Canvas::WorldToScreen(const Vector3& worldPoint) const {
    return Vector3(worldToScreen * Vector4(worldPoint, 1));
}

std::array<Vector3, 4> Canvas::GetScreenCorners(const RectTransform* rect) const {
    auto corners = rect->GetWorldCorners();
    for (auto& c : corners) c = WorldToScreen(c);
    return corners;
}

Vector2 Canvas::ScreenToCanvas(const Vector2& screenPoint) const {
    return (screenPoint - Vector2(region.x + region.z * 0.5f, region.y + region.w * 0.5f)) / scale;
}

void Canvas::RemapReferences(const ReferenceMap& map) {
    map.Remap(worldCamera);
}

void Canvas::OnEnable() {
    if (!gameObject || !gameObject->scene) return;
    gameObject->scene->GetSystem<EventSystem>()->AddCanvas(this);
    // Nested canvases draw as part of their root canvas.
    if (isRootCanvas()) {
        gameObject->scene->GetSystem<RenderSystem>()->AddOverlay(this);
        overlayAdded = true;
    }
    const Vector2 s = CurrentScreenSize();
    UpdateLayout(static_cast<int>(s.x), static_cast<int>(s.y));
}

void Canvas::Unregister() {
    if (!gameObject || !gameObject->scene) return;
    if (auto* es = gameObject->scene->FindSystem<EventSystem>()) es->RemoveCanvas(this);
    if (overlayAdded) {
        if (auto* rs = gameObject->scene->FindSystem<RenderSystem>()) rs->RemoveOverlay(this);
        overlayAdded = false;
    }
}

void Canvas::OnDisable() {
    Unregister();
}

void Canvas::OnDestroy() {
    Unregister();
}

namespace {

/// The screen box of an item's triangles: xMin, yMin, xMax, yMax.
Vector4 Bounds(const UiDrawItem& item) {
    Vector2 lo = item.vertices.front().position, hi = lo;
    for (const UiMeshVertex& v : item.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    return {lo.x, lo.y, hi.x, hi.y};
}

/// True when the item changes no pixel of the screen: all of it is outside, or fully transparent.
bool Invisible(const UiDrawItem& item, int screenWidth, int screenHeight) {
    if (item.vertices.size() < 3) return true;
    const Vector4 b = Bounds(item);
    if (b.z <= 0 || b.w <= 0 || b.x >= static_cast<float>(screenWidth) || b.y >= static_cast<float>(screenHeight))
        return true;
    return std::all_of(item.vertices.begin(), item.vertices.end(), [](const UiMeshVertex& v) { return v.color.a <= 0; });
}

/// True for an untextured, unclipped, fully opaque axis-aligned rectangle; gives its box.
bool OpaqueRect(const UiDrawItem& item, Vector4& box) {
    if (item.texture || item.alphaTexture || item.clipped || item.vertices.size() != 6) return false;
    const Vector4 b = Bounds(item);
    for (const UiMeshVertex& v : item.vertices) {
        if ((v.position.x != b.x && v.position.x != b.z) || (v.position.y != b.y && v.position.y != b.w)) return false;
        if (v.color.a < 1) return false;
    }
    box = b;
    return true;
}

/// True when the pixels `item` draws on a screen of this size all lie inside `cover`
/// (a cover reaching an edge of the screen reaches past it).
bool InsideCover(const UiDrawItem& item, const Vector4& cover, int screenWidth, int screenHeight) {
    Vector4 b = Bounds(item);
    if (item.clipped) {
        b = {std::max(b.x, item.clipRect.x), std::max(b.y, item.clipRect.y), std::min(b.z, item.clipRect.z),
             std::min(b.w, item.clipRect.w)};
    }
    const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    return (cover.x <= 0 || b.x >= cover.x) && (cover.y <= 0 || b.y >= cover.y) && (cover.z >= w || b.z <= cover.z) &&
           (cover.w >= h || b.w <= cover.w);
}

/// True for an untextured rectangle of one colour over the whole screen, unclipped; gives the colour.
bool PlainScreenColor(const UiDrawItem& item, int screenWidth, int screenHeight, Color& color) {
    if (item.texture || item.alphaTexture || item.clipped || item.vertices.size() != 6) return false;
    const Vector4 b = Bounds(item);
    if (b.x > 0 || b.y > 0 || b.z < static_cast<float>(screenWidth) || b.w < static_cast<float>(screenHeight)) return false;
    color = item.vertices.front().color;
    for (const UiMeshVertex& v : item.vertices) {
        if ((v.position.x != b.x && v.position.x != b.z) || (v.position.y != b.y && v.position.y != b.w)) return false;
        if (v.color != color) return false;
    }
    return true;
}

}  // namespace

void Canvas::PrepareOverlay(int screenWidth, int screenHeight) {
    UpdateLayout(screenWidth, screenHeight);
    BuildDrawList(prepared);
    // What an opaque plain rectangle drawn later hides is not drawn (a black
    // cover that fades in or out: its first frame draws one quad).
    HideCovered(prepared, {}, screenWidth, screenHeight);
    isPrepared = true;
    preparedWidth = screenWidth;
    preparedHeight = screenHeight;
}

void Canvas::HideCovered(std::vector<UiDrawItem>& items, const std::vector<Vector4>& opaqueAbove, int screenWidth,
                         int screenHeight) {
    std::vector<Vector4> covers = opaqueAbove;
    std::vector<bool> hidden(items.size(), false);
    for (size_t i = items.size(); i-- > 0;) {
        const UiDrawItem& item = items[i];
        if (item.vertices.empty()) continue;
        hidden[i] = std::any_of(covers.begin(), covers.end(), [&](const Vector4& c) {
            return InsideCover(item, c, screenWidth, screenHeight);
        });
        Vector4 box;
        if (!hidden[i] && OpaqueRect(item, box)) covers.push_back(box);
    }
    size_t keep = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (hidden[i]) continue;
        if (keep != i) items[keep] = std::move(items[i]);
        ++keep;
    }
    items.resize(keep);
}

void Canvas::OpaqueRects(std::vector<Vector4>& out) const {
    Vector4 box;
    for (const UiDrawItem& item : prepared) {
        if (OpaqueRect(item, box)) out.push_back(box);
    }
}

void Canvas::HideUnder(const std::vector<Vector4>& opaqueAbove) {
    if (!opaqueAbove.empty()) HideCovered(prepared, opaqueAbove, preparedWidth, preparedHeight);
}

bool Canvas::DrawsNothing() const {
    return std::all_of(prepared.begin(), prepared.end(),
                       [&](const UiDrawItem& item) { return Invisible(item, preparedWidth, preparedHeight); });
}

bool Canvas::TakeLeadingTint(Color& tint) {
    // Leading items that show nothing do not stand between the tint and the picture.
    auto first = std::find_if(prepared.begin(), prepared.end(),
                              [&](const UiDrawItem& item) { return !Invisible(item, preparedWidth, preparedHeight); });
    Color c;
    if (first == prepared.end() || !PlainScreenColor(*first, preparedWidth, preparedHeight, c) || c.a <= 0) return false;
    tint = c;
    prepared.erase(first);
    return true;
}

void Canvas::DrawOverlay(int screenWidth, int screenHeight) {
    if (!isPrepared || preparedWidth != screenWidth || preparedHeight != screenHeight)
        PrepareOverlay(screenWidth, screenHeight);
    isPrepared = false;
    std::vector<UiDrawItem> items = std::move(prepared);
    prepared.clear();
    // Consecutive graphics with the same texture go out as one draw.
    std::vector<UiVertex> batch;
    std::shared_ptr<Texture> batchTexture;
    bool batchAlpha = false, batchClipped = false, batchAdditive = false;
    Vector4 batchClip{0};
    auto flush = [&] {
        if (!batch.empty())
            UiBatch::Draw(batchTexture, batch, batchAlpha, batchClipped ? &batchClip : nullptr, batchAdditive);
        batch.clear();
    };
    for (const UiDrawItem& item : items) {
        if (item.texture != batchTexture || item.alphaTexture != batchAlpha || item.clipped != batchClipped ||
            (item.clipped && item.clipRect != batchClip) || item.additive != batchAdditive) {
            flush();
            batchTexture = item.texture;
            batchAlpha = item.alphaTexture;
            batchClipped = item.clipped;
            batchClip = item.clipRect;
            batchAdditive = item.additive;
        }
        for (const UiMeshVertex& v : item.vertices) batch.push_back({v.position, v.uv, v.color});
    }
    flush();
}

void Canvas::BuildDrawList(std::vector<UiDrawItem>& out) {
    out.clear();
    if (!gameObject || !gameObject->activeInHierarchy()) return;
    for (Selectable* s : gameObject->GetComponentsInChildren<Selectable>()) s->ApplyTint();
    // A glyph atlas that grew while the texts were built moved the uvs of the texts
    // built before it: build once more (the atlas then has every glyph).
    for (int attempt = 0; attempt < 2; ++attempt) {
        const uint64_t generation = Font::AtlasLayoutGeneration();
        out.clear();
        const Matrix4x4 parentWorld =
            worldToScreen *
            (transform()->parent() ? transform()->parent()->localToWorldMatrix() : Matrix4x4(1));
        CollectDraw(transform(), CanvasGroup::GroupAlpha(gameObject), parentWorld, Matrix4x4(1), nullptr, out);
        if (Font::AtlasLayoutGeneration() == generation) break;
    }
}

namespace {

/// A masked item none of whose triangles reaches into its clip rectangle
/// (a row scrolled out of its list) is left out of the draw.
bool OutsideClip(const UiDrawItem& item) {
    if (!item.clipped || item.vertices.empty()) return false;
    Vector2 lo = item.vertices.front().position, hi = lo;
    for (const UiMeshVertex& v : item.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    const Vector4& c = item.clipRect;
    return hi.x <= c.x || hi.y <= c.y || lo.x >= c.z || lo.y >= c.w;
}

}  // namespace

void Canvas::CollectDraw(Transform* t, float parentAlpha, const Matrix4x4& parentWorld,
                         const Matrix4x4& press, const Vector4* clip, std::vector<UiDrawItem>& out) {
    GameObject* go = t->gameObject;
    if (!go->activeSelf()) return;
    // World matrices are composed down the walk (the same product Transform forms from the root).
    const Matrix4x4 world = parentWorld * glm::translate(Matrix4x4(1), t->localPosition) *
                            glm::mat4_cast(t->localRotation) * glm::scale(Matrix4x4(1), t->localScale);
    float alpha = parentAlpha;
    bool stopsParents = false;
    float own = 1;
    std::vector<CanvasGroup*> groups;
    Collect(go, groups);
    for (CanvasGroup* g : groups) {
        if (!g->GetEnabled()) continue;
        own *= g->alpha();
        stopsParents = stopsParents || g->ignoreParentGroups;
    }
    if (t != transform()) alpha = (stopsParents ? 1.0f : parentAlpha) * own;
    if (alpha <= 0) return;  // a fully faded subtree draws nothing

    Matrix4x4 pressHere = press;
    std::vector<Selectable*> selectables;
    Collect(go, selectables);
    for (Selectable* s : selectables) {
        const float k = s->VisualScale();
        if (k != 1) {
            // Shrink about the control's centre, in screen pixels.
            const auto* rt = dynamic_cast<const RectTransform*>(t);
            const Vector2 c = rt ? rt->rect().center() : Vector2(0);
            const Vector3 pivot(world * Vector4(c, 0, 1));
            pressHere = pressHere * glm::translate(Matrix4x4(1), pivot) *
                        glm::scale(Matrix4x4(1), Vector3(k, k, 1)) * glm::translate(Matrix4x4(1), -pivot);
        }
    }

    // A mask cuts this subtree to its rectangle's screen box (within the masks above).
    Vector4 clipHere{0};
    if (auto* mask = go->GetComponent<RectMask2D>(); mask && mask->GetEnabled()) {
        if (const auto* rt = dynamic_cast<const RectTransform*>(t)) {
            const Rect r = rt->rect();
            const Vector4 a = pressHere * world * Vector4(r.xMin(), r.yMin(), 0, 1);
            const Vector4 b = pressHere * world * Vector4(r.xMax(), r.yMax(), 0, 1);
            clipHere = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
            if (clip) {
                clipHere = {std::max(clipHere.x, clip->x), std::max(clipHere.y, clip->y),
                            std::min(clipHere.z, clip->z), std::min(clipHere.w, clip->w)};
            }
            if (clipHere.z <= clipHere.x || clipHere.w <= clipHere.y) return;  // nothing of it shows
            clip = &clipHere;
        }
    }

    const GraphicContext ctx{scale};
    std::vector<Graphic*> graphics;
    std::vector<Shadow*> shadows;
    Collect(go, graphics);
    if (!graphics.empty()) Collect(go, shadows);
    for (Graphic* g : graphics) {
        if (!g->GetEnabled()) continue;
        g->PopulateMesh(scratch, ctx);
        if (scratch.Empty()) continue;
        for (Shadow* s : shadows) {
            if (!s->GetEnabled()) continue;
            scratch.MergePlain();  // the shadow copies every triangle, under all of them
            s->ModifyMesh(scratch);
        }
        UiDrawItem item;
        item.graphic = g;
        if (clip) item.clipped = true, item.clipRect = *clip;
        item.texture = g->mainTexture();
        item.alphaTexture = g->alphaTexture();
        Matrix4x4 m = pressHere * world;
        if (item.alphaTexture && m[0][1] == 0 && m[1][0] == 0 && m[0][0] == scale && m[1][1] == scale) {
            // Unrotated, unscaled text: move it by under a pixel so its glyph boxes, laid
            // out on whole pixels from the rectangle's top-left, land on whole screen pixels.
            if (RectTransform* rt = g->rectTransform()) {
                const Rect r = rt->rect();
                const Vector4 corner = m * Vector4(r.xMin(), r.yMax(), 0, 1);
                const Vector3 snap(std::round(corner.x) - corner.x, std::round(corner.y) - corner.y, 0);
                m = glm::translate(Matrix4x4(1), snap) * m;
            }
        }
        auto place = [&](const std::vector<UiMeshVertex>& from, const Color& tint, std::vector<UiMeshVertex>& to) {
            to.reserve(from.size());
            for (const UiMeshVertex& v : from) {
                const Vector4 p = m * Vector4(v.position, 0, 1);
                Color c(v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * tint.a * alpha);
                to.push_back({Vector2(p.x, p.y), v.uv, c});
            }
        };
        place(scratch.vertices, Color(1, 1, 1, 1), item.vertices);
        if (!scratch.plainVertices.empty()) {
            UiDrawItem plain;
            plain.graphic = g;
            plain.clipped = item.clipped;
            plain.clipRect = item.clipRect;
            place(scratch.plainVertices, scratch.plainTexel, plain.vertices);
            if (!item.vertices.empty() && !OutsideClip(item)) out.push_back(std::move(item));
            if (!OutsideClip(plain)) out.push_back(std::move(plain));
            continue;
        }
        if (!OutsideClip(item)) out.push_back(std::move(item));
    }
    // Overlays draw their particles (a camera canvas's are 3D objects its camera draws).
    if (!LayoutCamera()) {
        std::vector<ParticleSystem*> systems;
        Collect(go, systems);
        for (ParticleSystem* ps : systems) {
            if (ps->GetEnabled()) AddParticles(*ps, alpha, clip, out);
        }
    }
    for (Transform* c : t->children()) {
        // A nested canvas with its own group alpha still inherits ours.
        CollectDraw(c, alpha, world, pressHere, clip, out);
    }
}

void Canvas::AddParticles(ParticleSystem& ps, float alpha, const Vector4* clip, std::vector<UiDrawItem>& out) {
    ps.MarkDrawnByOverlay();
    if (ps.particleCount() == 0) return;
    // Seen from far in front of the screen, looking in: the billboards lie flat in it.
    CameraView flat;
    flat.cameraPosition = Vector3(0, 0, -1e6f);
    ps.PrepareForCamera(flat);
    const Mesh* mesh = ps.billboards();
    const Material* material = ps.sharedMaterial().get();
    if (!mesh || mesh->indices.empty() || !material) return;
    UiDrawItem item;
    item.texture = material->mainTexture();
    item.additive = material->shader() && material->shader()->blend == BlendMode::Additive;
    if (clip) item.clipped = true, item.clipRect = *clip;
    const Color tint = material->color();
    item.vertices.reserve(mesh->indices.size());
    for (const uint32_t i : mesh->indices) {
        const Vector3 p = WorldToScreen(mesh->vertices[i]);
        const Color c = i < mesh->colors.size() ? mesh->colors[i] : Color::White();
        const Vector2 uv = i < mesh->uv.size() ? mesh->uv[i] : Vector2(0);
        item.vertices.push_back({Vector2(p.x, p.y), uv, Color(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * alpha)});
    }
    if (!OutsideClip(item)) out.push_back(std::move(item));
}

namespace {

/// True when `point` lies inside every RectMask2D at or above `go`.
bool InsideMasks(const GameObject* go, const Vector2& point, const Camera* camera) {
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        const auto* mask = t->gameObject->GetComponent<RectMask2D>();
        if (!mask || !mask->GetEnabled()) continue;
        const auto* rt = dynamic_cast<const RectTransform*>(t);
        if (rt && !RectTransformUtility::RectangleContainsScreenPoint(rt, point, camera)) return false;
    }
    return true;
}

}  // namespace

Graphic* Canvas::Raycast(const Vector2& screenPoint) const {
    if (!gameObject || !gameObject->activeInHierarchy()) return nullptr;
    std::vector<Graphic*> graphics = gameObject->GetComponentsInChildren<Graphic>();
    // Later in hierarchy order draws on top, so search from the back.
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        Graphic* g = *it;
        if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
        RectTransform* rt = g->rectTransform();
        if (!rt) continue;
        if (!CanvasGroup::GroupsAllowRaycast(g->gameObject)) continue;
        if (!InsideMasks(g->gameObject, screenPoint, LayoutCamera())) continue;
        Vector2 local;
        if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screenPoint, LayoutCamera(), local))
            continue;
        if (g->HitLocal(local)) return g;
    }
    return nullptr;
}

}  // namespace engine
