// The game's behaviours, registered by class name for scene files, scheduled
// calls and scenario getters.
#include "src/game/game_types.h"

namespace game {

void RegisterGameTypes() {}

}  // namespace game
