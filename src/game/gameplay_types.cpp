// Registration of the gameplay behaviours (balls, ring, basket volumes, the
// term display) and the scenario command "throw".
// Depends on: game behaviours, game/ThrowCommand.
#include "src/game/ball_script.h"
#include "src/game/basket_ring_collision.h"
#include "src/game/dunk_trigger.h"
#include "src/game/game_types.h"
#include "src/game/throw_command.h"
#include "src/game/trajectory_test.h"
#include "src/ui/components/term_script.h"

namespace game {

void RegisterGameplayTypes() {
    BallScript::Reflect();
    BasketRingCollision::Reflect();
    DunkTrigger::Reflect();
    TermScript::Reflect();
    ThrowCommand::Register();
    TrajectoryTest::Reflect();
}

}  // namespace game
