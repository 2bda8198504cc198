// SDL input back end: turns SDL's finger, mouse, key, text, window and quit
// events into Input's injection calls, and drives SDL text input for the
// system keyboard. The only input file that includes SDL; this header
// exposes no SDL type.
// Implements: SdlInputInit, PumpSdlEvents, LastWindowResize, SdlTextInput.
// Depends on: input.h, SDL2.
#pragma once

namespace engine {

/// Sets the SDL hints the single touch relies on: touches make no mouse
/// events and the mouse makes no touches (each would count twice), and the
/// Android back button arrives as a key. Call before creating the window.
void SdlInputInit();

/// Polls every pending SDL event and feeds Input. The window's drawable size
/// in pixels places touches (normalized by SDL) and scales mouse positions
/// from window coordinates on high-DPI screens; y is flipped so the origin is
/// bottom-left. Note the order: height first. Sets `quitRequested` on a quit
/// event (never clears it). True when some event was handled.
bool PumpSdlEvents(int windowHeightPixels, int windowWidthPixels, bool& quitRequested);

/// The latest window resize seen by PumpSdlEvents.
struct WindowResize {
    int width = 0, height = 0;              ///< window coordinates
    int widthPixels = 0, heightPixels = 0;  ///< drawable pixels (same as above without a window)
    unsigned long long count = 0;           ///< resizes seen so far; 0: none yet
};
/// The last resize; compare `count` with the one seen before to notice a new one.
WindowResize LastWindowResize();

/// Starts (true) or stops SDL text input for the system keyboard; nothing
/// without SDL video. Stopping only undoes what starting did, so desktop text
/// input that was on before stays on.
void SdlTextInput(bool on);

}  // namespace engine
