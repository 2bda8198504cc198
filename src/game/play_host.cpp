// PlayHost: the context's published fields.
#include "src/game/play_host.h"

#include "engine/core/type_builder.h"

namespace game {

// Registers PlayHost with the engine's type system and lists the shared play state under the names
// other code looks it up by. Three entries, the screen size and the start-up counter, are static
// members of GameContext and so are the same for the whole program. The rest belong to one host
// and are reached in two steps, first its ctx member and then the field inside it.
void PlayHost::Reflect() {
    engine::RegisterType<PlayHost>()
        .Static("screenWidth", GameContext::screenWidth)
        .Static("screenHeight", GameContext::screenHeight)
        .Field("screenMul", &PlayHost::ctx, &GameContext::screenMul)
        .Field("bIsLongDevice", &PlayHost::ctx, &GameContext::bIsLongDevice)
        .Static("startupCounter", GameContext::startupCounter)
        .Field("saveData", &PlayHost::ctx, &GameContext::saveData)
        .Field("gameMode", &PlayHost::ctx, &GameContext::gameMode)
        .Field("levelLoadingDone", &PlayHost::ctx, &GameContext::levelLoadingDone)
        .Field("bBallSelectionActive", &PlayHost::ctx, &GameContext::bBallSelectionActive)
        .Field("throwCount", &PlayHost::ctx, &GameContext::throwCount)
        .Field("bGamePaused", &PlayHost::ctx, &GameContext::bGamePaused)
        .Field("bGameComplete", &PlayHost::ctx, &GameContext::bGameComplete)
        .Field("curScreen", &PlayHost::ctx, &GameContext::curScreen)
        .Field("prevScreen", &PlayHost::ctx, &GameContext::prevScreen)
        .Field("screenToGoAfterMenuAnim", &PlayHost::ctx, &GameContext::screenToGoAfterMenuAnim)
        .Field("btnAnimTarget", &PlayHost::ctx, &GameContext::btnAnimTarget)
        .Field("whatToDoAfterMenuAnim", &PlayHost::ctx, &GameContext::whatToDoAfterMenuAnim)
        .Field("gameNameTargetPos", &PlayHost::ctx, &GameContext::gameNameTargetPos);
}

}  // namespace game
