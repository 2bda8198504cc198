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

/// Where the game's picture lies in the window, in drawable pixels with the
/// origin bottom-left: the window's size and the frame inside it (the whole
/// window, or a band of it when the window's shape is letterboxed).
struct ScreenFrame {
    int windowWidth = 0, windowHeight = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

/// Polls every pending SDL event and feeds Input. The window's drawable size
/// places touches (normalized by SDL) and scales mouse positions from window
/// coordinates on high-DPI screens; y is flipped so the origin is bottom-left;
/// positions are then relative to the frame. A touch or click that begins
/// outside the frame is dropped, with its moves and release. Going to the
/// background and back (a phone's app events; a window minimised, restored,
/// losing or gaining focus) reaches Input::InjectBackground. Sets
/// `quitRequested` on a quit event (never clears it). True when some event
/// was handled.
bool PumpSdlEvents(const ScreenFrame& frame, bool& quitRequested);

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
