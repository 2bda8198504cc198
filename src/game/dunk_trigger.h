// DunkTrigger: one of the basket's three trigger volumes; reports a ball
// entering it, with the volume's role, to the controller's scoring.
// Depends on: engine/core, game/PlayHost.
#pragma once

#include "engine/core/behaviour.h"
#include "src/game/game_enums.h"

namespace game {

class PlayHost;

/// On each trigger volume (UPPER above the ring, LOWER below it, GROUND over the floor).
class DunkTrigger : public engine::Behaviour {
    ENGINE_COMPONENT(DunkTrigger, engine::Behaviour)
public:
    DunkTrigger() = default;

    /// The controller on "MainScriptObj".
    PlayHost* mainScriptScript = nullptr;
    /// This volume's role (set in the scene).
    DUNK_TRIGGER triggerNum = DUNK_TRIGGER::UPPER;

    /// Finds the controller on "MainScriptObj".
    void Start() override;
    /// A ball (tag "ballTag", named by its index) entering is reported.
    void OnTriggerEnter(engine::Collider* other) override;

    /// Publishes the fields under their own names.
    static void Reflect();
};

}  // namespace game
