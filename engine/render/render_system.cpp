// RenderSystem: cameras by depth, then overlays by sort order.
#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/debug.h"
#include "engine/render/display.h"
#include "engine/render/gl_camera_pass.h"
#include "engine/render/render_profile.h"
#include "engine/render/render_registry.h"

namespace engine {

namespace {

/// Each overlay works out its drawing and leaves out what the opaque
/// rectangles of the overlays above it hide.
void PrepareOverlays(const std::vector<RenderOverlay*>& sorted, int width, int height) {
    for (RenderOverlay* o : sorted) o->PrepareOverlay(width, height);
    std::vector<Vector4> opaqueAbove;
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
        (*it)->HideUnder(opaqueAbove);
        (*it)->OpaqueRects(opaqueAbove);
    }
}

/// The plain colour over the whole screen that the overlays start with, taken
/// out of the first one that draws anything; false when that one starts otherwise.
bool TakeBackdropTint(const std::vector<RenderOverlay*>& sorted, Color& tint) {
    for (RenderOverlay* o : sorted) {
        if (!o->DrawsNothing()) return o->TakeLeadingTint(tint);
    }
    return false;
}

}  // namespace

RenderSystem::~RenderSystem() = default;

void RenderSystem::AddOverlay(RenderOverlay* overlay) {
    if (!overlay || std::find(overlayList.begin(), overlayList.end(), overlay) != overlayList.end()) return;
    overlayList.push_back(overlay);
}

void RenderSystem::RemoveOverlay(RenderOverlay* overlay) {
    overlayList.erase(std::remove(overlayList.begin(), overlayList.end(), overlay), overlayList.end());
}

std::vector<Camera*> RenderSystem::CamerasInOrder() const {
    std::vector<Camera*> out;
    for (Camera* c : RenderRegistry::List<Camera>()) {
        if (c->isActiveAndEnabled() && c->gameObject->scene == &scene) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

void RenderSystem::Render() {
    Display* display = Display::Current();
    if (!display || !display->HasGraphics()) {
        Debug::EndFrame();
        return;
    }
    display->BeginFrame();
    GlCameraPass::BeginFrame();
    for (Camera* c : CamerasInOrder()) {
        // An earlier camera's hooks may have switched a later one off.
        if (c->isActiveAndEnabled()) c->Render();
    }
    std::vector<RenderOverlay*> sorted = overlayList;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const RenderOverlay* a, const RenderOverlay* b) { return a->SortOrder() < b->SortOrder(); });
    PrepareOverlays(sorted, display->Width(), display->Height());
    // A held blurred picture under a plain dimmer: one pass draws both.
    Color tint;
    const bool covers = GlCameraPass::HeldBlurCoversScreen();
    const bool folded = covers && TakeBackdropTint(sorted, tint);
    if (covers) {
        // Over the whole screen nothing else of the 3D picture shows: the
        // held picture goes straight where the overlays draw, and the
        // multisampled or scaled 3D picture is not resolved or stretched.
        display->ComposeScene(false);
        GlCameraPass::FinishHeldBlurInto(display->OverlayBuffer(), display->Width(), display->Height(),
                                         folded ? &tint : nullptr);
    } else {
        GlCameraPass::FinishHeldBlur();
        // When no camera drew the 3D picture, the overlay buffer keeps the
        // last frame's picture, as a display without a separate 3D buffer
        // does: nothing to resolve or stretch.
        display->ComposeScene(GlCameraPass::DrewIntoDisplay());  // binds the overlay buffer
    }
    {
        const RenderProfile::Scope pass(RenderPass::Ui);
        for (RenderOverlay* o : sorted) o->DrawOverlay(display->Width(), display->Height());
    }
    Debug::EndFrame();
    ++drawnFrames;
}

}  // namespace engine
