// Application: start-up, the main loop (windowed or headless) and shut-down.
// The game hands in its type registration; everything else is the engine's.
// Depends on: every engine module.
#pragma once

#include <functional>

namespace engine {

struct ApplicationHooks {
    /// Registers the game's behaviours (after the engine's own types).
    std::function<void()> registerTypes;
    /// Registers the game's texture generators and sound types, before the
    /// recipe folders are built.
    std::function<void()> registerArt;
};

/// Runs the program: parses the command line, starts the engine, loads the
/// start scene and runs frames until the window closes, the script ends or
/// --quit-after passes. Returns the process exit code.
int RunApplication(int argc, char** argv, const ApplicationHooks& hooks);

/// The folder holding scenes/, prefabs/, recipes/ and settings.json.
const char* AssetsFolder();

}  // namespace engine
