// Platform turn: what the frame loop gives the platform between frames. A
// desktop needs nothing (the loop sleeps to its frame rate); a browser page
// must hand control back to the browser every frame, which paces the frames
// itself (its animation frames; a short timer while the page is hidden, so
// that going to the background is still seen).
// Depends on: nothing.
#pragma once

namespace engine {

/// Returns at the platform's next turn for a frame (at once on a desktop).
void YieldToPlatform();
/// True when YieldToPlatform already paces the frames to the display.
bool PlatformPacesFrames();

}  // namespace engine
