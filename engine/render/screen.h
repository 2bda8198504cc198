// Screen: the game's wishes about the window it is shown in. The display
// applies them at the start of each frame (windowed runs only).
// Depends on: nothing.
#pragma once

namespace engine {

class Screen {
public:
    /// True: the window covers the whole screen; false: an ordinary window.
    static inline bool fullScreen = false;
};

}  // namespace engine
