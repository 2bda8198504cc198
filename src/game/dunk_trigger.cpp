// DunkTrigger: ball entries into a basket volume, reported to the controller.
// Depends on: engine/core, engine/physics, game/PlayHost, game/PlayRules.
#include "src/game/dunk_trigger.h"

#include "engine/core/content_error.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/physics/collider.h"
#include "src/game/play_host.h"
#include "src/game/play_rules.h"
#include "src/game/scene_lookup.h"

namespace game {

// Turns a ball's contact with one basket volume into a ballEnteredTrigger event that carries the
// ball's index and this volume's role; as long as there is no play host, which Start looks up,
// entries are dropped.
void DunkTrigger::Start() {
    mainScriptScript = ComponentAt<PlayHost>("MainScriptObj");
}

void DunkTrigger::OnTriggerEnter(engine::Collider* other) {
    if (!mainScriptScript || !other || !other->gameObject || !other->gameObject->CompareTag("ballTag"))
        return;
    const int ball = PlayRules::BallIndexFromName(other->gameObject->name);
    // A negative index means the name is not one of the ball slots. It stops here because the
    // event's first argument is a slot number, so a listener never has to deal with a negative
    // one.
    if (ball < 0) {
        engine::Log::Warning("dunk trigger: a \"ballTag\" object named \"" + other->gameObject->name +
                             "\" is not a ball index 0..4; entry ignored");
        return;
    }
    mainScriptScript->ctx.events.ballEnteredTrigger.Emit(ball, triggerNum);
}

void DunkTrigger::Reflect() {
    engine::RegisterType<DunkTrigger>()
        .Field("mainScriptScript", &DunkTrigger::mainScriptScript)
        .Field("triggerNum", &DunkTrigger::triggerNum);
}

}  // namespace game
