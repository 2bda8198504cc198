// Swishline: the program entry. The engine's application runs the frame
// loop; the game registers its behaviours first.
#include "engine/app/application.h"
#include "src/game/game_types.h"

int main(int argc, char** argv) {
    engine::ApplicationHooks hooks;
    hooks.registerTypes = game::RegisterGameTypes;
    return engine::RunApplication(argc, argv, hooks);
}
