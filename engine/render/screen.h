// Screen: the game's wishes about the window it is shown in, kept by the
// engine context. The display applies them at the start of each frame
// (windowed runs only).
// Depends on: core (engine context).
#pragma once

#include "engine/core/engine_context.h"

namespace engine {

/// The values behind Screen.
struct ScreenWishes {
    bool fullScreen = false;
};

class Screen {
public:
    /// True: the window covers the whole screen; false: an ordinary window.
    static constexpr ServiceField<ScreenWishes, &ScreenWishes::fullScreen> fullScreen{};
};

}  // namespace engine
