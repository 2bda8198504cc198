// LoadSavedData: counts the launch and loads the save record.
#include "src/progress/load_saved_data.h"

#include "engine/core/checked_number.h"
#include "engine/storage/player_prefs.h"
#include "src/game/game_constants.h"

namespace game {

void LoadSavedData(GameContext& ctx) {
    GameContext::startupCounter = engine::SaturatingAdd(engine::PlayerPrefs::GetInt("startupCounter", 0), 1);
    engine::PlayerPrefs::SetInt("startupCounter", GameContext::startupCounter);
    ctx.saveData = SaveSystem();
    ctx.saveData = ctx.saveData.Load();
    // Every ball design is available; the table reaches the file at the next save.
    if (ctx.saveData.ballsUnlocked[0] == 0) {
        for (int i = 0; i < GameConstants::TOTAL_SELECTION_BALLS; ++i)
            ctx.saveData.ballsUnlocked[static_cast<size_t>(i)] = 1;
    }
}

}  // namespace game
