// SaveSystem: the members published for scenario getters and name-driven UI,
// in the order of the file.
#include "src/progress/save_system.h"

namespace game {

// Registers the save record's members by name, each with a pointer to the member, so that a getter
// can find a value from its name in whichever record it is given. No record is read here. The
// names and their order are those EachMember uses for the JSON file, and fileName is absent from
// both because it forms the path and is not saved data.
void SaveSystem::ReflectFields(engine::RecordFields<SaveSystem>& f) {
    f.Field("ywPlayerID", &SaveSystem::ywPlayerID)
        .Field("playerNames", &SaveSystem::playerNames)
        .Field("soundEnabled", &SaveSystem::soundEnabled)
        .Field("musicVolVal", &SaveSystem::musicVolVal)
        .Field("ballsUnlocked", &SaveSystem::ballsUnlocked)
        .Field("curSelectedBall", &SaveSystem::curSelectedBall)
        .Field("randomBallEnabled", &SaveSystem::randomBallEnabled)
        .Field("timePlayed", &SaveSystem::timePlayed)
        .Field("perfectDunks", &SaveSystem::perfectDunks)
        .Field("totalThrows", &SaveSystem::totalThrows)
        .Field("totalMissed", &SaveSystem::totalMissed)
        .Field("totalDunks", &SaveSystem::totalDunks)
        .Field("bestEndless", &SaveSystem::bestEndless)
        .Field("bestTimeTrial", &SaveSystem::bestTimeTrial)
        .Field("lusCurLevel", &SaveSystem::lusCurLevel)
        .Field("lusXpToLevelUp", &SaveSystem::lusXpToLevelUp)
        .Field("lusXpForProgress", &SaveSystem::lusXpForProgress)
        .Field("bShowHelp", &SaveSystem::bShowHelp);
}

}  // namespace game
