// Swishline: the program entry. The engine's application runs the frame
// loop; the game registers its behaviours and its art first. The showcase's
// behaviours are registered only when that scene is loaded.
#include "engine/app/application.h"
#include "engine/core/scene_loader.h"
#include "src/controller/game_hooks.h"
#include "src/showcase/showcase_types.h"

int main(int argc, char** argv) {
    engine::ApplicationHooks hooks = game::GameHooks();
    hooks.registerTypes = [gameTypes = hooks.registerTypes] {
        gameTypes();
        engine::SceneLoader::RegisterSceneTypes("showcase", game::RegisterShowcaseTypes);
    };
    return engine::RunApplication(argc, argv, hooks);
}
