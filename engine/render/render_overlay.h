// RenderOverlay: something drawn over every camera's picture in screen
// pixels (the UI module's canvases). Registered with RenderSystem::AddOverlay;
// drawn in SortOrder() order (lower first, ties in the order added), after
// every camera of the frame. Each frame the render system first has every
// overlay prepare its drawing and drop what opaque rectangles of the
// overlays above hide, then may fold the plain colour the first
// visible overlay starts with into the picture beneath (one pass instead of
// two), then draws them.
// Depends on: engine/math.
#pragma once

#include <vector>

#include "engine/math/math_types.h"

namespace engine {

class RenderOverlay {
public:
    virtual ~RenderOverlay() = default;
    /// Lower draws first (underneath).
    virtual int SortOrder() const = 0;
    /// Works out this frame's drawing for a screen of this many pixels (after the cameras).
    virtual void PrepareOverlay(int /*screenWidth*/, int /*screenHeight*/) {}
    /// Adds the screen rectangles (xMin, yMin, xMax, yMax in pixels) that the
    /// prepared drawing paints opaque, whatever lies beneath.
    virtual void OpaqueRects(std::vector<Vector4>& /*out*/) const {}
    /// Leaves out of the prepared drawing what lies wholly inside one of these
    /// rectangles (painted opaque by overlays drawn later).
    virtual void HideUnder(const std::vector<Vector4>& /*opaqueAbove*/) {}
    /// True when the prepared drawing changes no pixel of the screen.
    virtual bool DrawsNothing() const { return false; }
    /// When the prepared drawing starts with one plain colour over the whole
    /// screen: gives that colour (straight alpha) and leaves it out of the draw,
    /// for the caller lays it over the picture beneath. Else false.
    virtual bool TakeLeadingTint(Color& /*tint*/) { return false; }
    /// Draws now into the display's frame (UiBatch); sizes in pixels.
    virtual void DrawOverlay(int screenWidth, int screenHeight) = 0;
};

}  // namespace engine
