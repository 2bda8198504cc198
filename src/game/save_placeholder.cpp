// A placeholder for the save record's write while the save file's own code
// is being written: the game links and logs that nothing was saved. The
// real definition (progress/save_system.cpp) replaces it at link time; this
// file goes with the other placeholders.
#include "engine/core/log.h"
#include "src/progress/save_system.h"

namespace game {

__attribute__((weak)) void SaveSystem::Save(const SaveSystem&) const {
    engine::Log::Error("SaveSystem::Save is not built yet; nothing was saved");
}

}  // namespace game
