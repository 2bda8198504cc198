// LoadSavedData: the launch count and the save record of this run.
// Depends on: engine/storage (PlayerPrefs), game/GameContext.
#pragma once

#include "src/game/game_context.h"

namespace game {

/// Counts the launch in the preference store and loads the save record into `ctx`
/// (every ball design available in a record that has none yet).
void LoadSavedData(GameContext& ctx);

}  // namespace game
