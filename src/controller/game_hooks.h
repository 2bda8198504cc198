// GameHooks: the game's part of a run's set-up — its behaviours, then its
// art — the same for the program, the tests that load its scenes and the
// benchmarks.
#pragma once

#include "engine/app/application.h"

namespace game {

/// Registers the game's types and art (the showcase's behaviours wait for their scene).
engine::ApplicationHooks GameHooks();

}  // namespace game
