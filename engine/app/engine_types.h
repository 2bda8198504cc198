// Registration of every engine module's types (core, physics, render, ui,
// audio) in the type registry, in the order they depend on each other.
// Depends on: every engine module's *_types.h.
#pragma once

namespace engine {

/// Registers the types of all engine modules; safe to call more than once.
void RegisterEngineTypes();

}  // namespace engine
