// ScreenPhase: the phase of the animated switch between menu panels that
// every UIAnimator follows (0 in place, 1 out) and the title's position.
// The screen system writes it; it lives in the engine context, so it starts
// over with the engine's one reset like every run-wide value.
// Depends on: engine/core (EngineContext).
#pragma once

#include "engine/core/engine_context.h"

namespace game {

struct ScreenPhase {
    /// The elements move (false once a phase has come to rest).
    bool bAnimateGui = true;
    float btnAnimValue = 1;
    float gameNamePos = 1;

    static ScreenPhase& Current() { return engine::EngineContext::Current().Service<ScreenPhase>(); }
};

}  // namespace game
