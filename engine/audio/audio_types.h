// Registers the audio components and their scene-file fields.
// Depends on: core (type registry).
#pragma once

namespace engine {

/// Registers AudioSource; call once at start-up, after RegisterCoreTypes().
void RegisterAudioTypes();

}  // namespace engine
