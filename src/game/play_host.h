// PlayHost: the behaviour on "MainScriptObj" that owns this scene's shared
// play state (GameContext) and publishes its fields. The game controller
// derives from it; the play objects below the controller (balls, ring,
// basket volumes) find it by this type and report through its events, so
// nothing in game/ knows the controller.
// Depends on: engine/core (Behaviour), game/GameContext.
#pragma once

#include "engine/core/behaviour.h"
#include "src/game/game_context.h"

namespace game {

class PlayHost : public engine::Behaviour {
    ENGINE_COMPONENT(PlayHost, engine::Behaviour)
public:
    PlayHost() = default;

    /// The shared play state of this scene.
    GameContext ctx;

    /// Publishes the context's fields under their own names.
    static void Reflect();
};

}  // namespace game
