// BasketRingCollision: ring contacts of the balls, reported to the controller.
// Depends on: engine/core, game/PlayHost, game/PlayRules.
#include "src/game/basket_ring_collision.h"

#include "engine/core/content_error.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "src/game/play_host.h"
#include "src/game/play_rules.h"
#include "src/game/scene_lookup.h"

namespace game {

// Turns a ball's contact with the ring into an event that carries the ball's index. Start finds
// the controller whose events are used; without it contacts are dropped. Objects lacking the ball
// tag are passed over silently, while a tagged one with an unusable name is logged.
void BasketRingCollision::Start() {
    mainScriptComp = ComponentAt<PlayHost>("MainScriptObj");
}

void BasketRingCollision::OnCollisionEnter(const engine::Collision& collision) {
    if (!mainScriptComp || !collision.gameObject || !collision.gameObject->CompareTag("ballTag")) return;
    const int ball = PlayRules::BallIndexFromName(collision.gameObject->name);
    if (ball < 0) {
        engine::Log::Warning("basket ring: a \"ballTag\" object named \"" + collision.gameObject->name +
                             "\" is not a ball index 0..4; contact ignored");
        return;
    }
    // A ball named "3" goes out as index 3, so listeners don't need the object itself.
    mainScriptComp->ctx.events.ballHitRing.Emit(ball);
}

void BasketRingCollision::Reflect() {
    engine::RegisterType<BasketRingCollision>().Field("mainScriptComp", &BasketRingCollision::mainScriptComp);
}

}  // namespace game
