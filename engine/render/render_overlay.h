// RenderOverlay: something drawn over every camera's picture in screen
// pixels (the UI module's canvases). Registered with RenderSystem::AddOverlay;
// drawn in SortOrder() order (lower first, ties in the order added), after
// every camera of the frame.
// Depends on: nothing.
#pragma once

namespace engine {

class RenderOverlay {
public:
    virtual ~RenderOverlay() = default;
    /// Lower draws first (underneath).
    virtual int SortOrder() const = 0;
    /// Draws now into the display's frame (UiBatch); sizes in pixels.
    virtual void DrawOverlay(int screenWidth, int screenHeight) = 0;
};

}  // namespace engine
