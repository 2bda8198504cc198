// Persist in a browser: the page (web/page/index.html) mounts the data folder
// on IDBFS before the game starts; each write is copied to IndexedDB, one copy
// at a time (a write during a copy is taken by the next).
#include "engine/storage/persist.h"

#include <emscripten.h>

namespace engine {

void PersistDataFolder() {
    EM_ASM({
        if (typeof Module.persistDataFolder === "function") Module.persistDataFolder();
    });
}

}  // namespace engine
