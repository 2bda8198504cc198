// MainScript::LoadSavedData: counts the launch and loads the save record.
#include "engine/storage/player_prefs.h"
#include "src/game/main_script.h"

namespace game {

void MainScript::LoadSavedData() {
    startupCounter = engine::PlayerPrefs::GetInt("startupCounter", 0) + 1;
    engine::PlayerPrefs::SetInt("startupCounter", startupCounter);
    saveData = SaveSystem();
    saveData = saveData.Load();
    ywPlayerStaticID = saveData.ywPlayerID;
    // Every ball design is available; the table reaches the file at the next save.
    if (saveData.ballsUnlocked[0] == 0) {
        for (int i = 0; i < TOTAL_SELECTION_BALLS; ++i) saveData.ballsUnlocked[static_cast<size_t>(i)] = 1;
    }
}

}  // namespace game
