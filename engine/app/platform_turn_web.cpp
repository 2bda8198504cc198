// Platform turn in a browser: the loop's stack is suspended (asyncify) until
// the next animation frame, or until the page's visibility changes (a hidden
// page gets no animation frames, and the game must see it go), or after a
// short timer while hidden.
#include "engine/app/platform_turn.h"

#include <emscripten.h>

extern "C" void swishline_keep_sdl_runtime();

namespace engine {
namespace {

EM_ASYNC_JS(void, WaitForBrowserFrame, (), {
    await new Promise(function(resolve) {
        if (document.hidden) {
            setTimeout(resolve, 100);
            return;
        }
        var done = false;
        function finish() {
            if (done) return;
            done = true;
            document.removeEventListener("visibilitychange", finish);
            resolve();
        }
        requestAnimationFrame(finish);
        document.addEventListener("visibilitychange", finish);
    });
});

}  // namespace

void YieldToPlatform() {
    swishline_keep_sdl_runtime();  // keeps the helpers SDL's JavaScript calls in the program
    WaitForBrowserFrame();
}
bool PlatformPacesFrames() { return true; }

}  // namespace engine
