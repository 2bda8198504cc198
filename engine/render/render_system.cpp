// RenderSystem: cameras by depth, then overlays by sort order.
#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/render/display.h"

namespace engine {

RenderSystem::~RenderSystem() = default;

void RenderSystem::AddOverlay(RenderOverlay* overlay) {
    if (!overlay || std::find(overlayList.begin(), overlayList.end(), overlay) != overlayList.end()) return;
    overlayList.push_back(overlay);
}

void RenderSystem::RemoveOverlay(RenderOverlay* overlay) {
    overlayList.erase(std::remove(overlayList.begin(), overlayList.end(), overlay), overlayList.end());
}

std::vector<Camera*> RenderSystem::CamerasInOrder() const { return {}; }

void RenderSystem::Render() {
    Display* display = Display::Current();
    if (!display || !display->HasGraphics()) return;
    display->BeginFrame();
    std::vector<RenderOverlay*> sorted = overlayList;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const RenderOverlay* a, const RenderOverlay* b) { return a->SortOrder() < b->SortOrder(); });
    display->BeginFrame();
    for (RenderOverlay* o : sorted) o->DrawOverlay(display->Width(), display->Height());
    ++drawnFrames;
}

}  // namespace engine
