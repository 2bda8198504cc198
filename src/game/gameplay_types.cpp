// Registration of the gameplay behaviours (the play host, balls, ring,
// basket volumes, the term display).
// Depends on: game behaviours.
#include "src/game/gameplay_types.h"
#include "src/game/ball_script.h"
#include "src/game/basket_ring_collision.h"
#include "src/game/dunk_trigger.h"
#include "src/game/play_host.h"
#include "src/game/trajectory_test.h"
#include "src/ui/components/term_script.h"

namespace game {

void RegisterGameplayTypes() {
    PlayHost::Reflect();
    BallScript::Reflect();
    BasketRingCollision::Reflect();
    DunkTrigger::Reflect();
    TermScript::Reflect();
    TrajectoryTest::Reflect();
}

}  // namespace game
