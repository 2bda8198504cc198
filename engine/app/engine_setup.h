// EngineSetup: what a run sets up before its first scene, in one place —
// the engine context reset, the assets and data folders, the random seed,
// the settings and what they configure; the types of the engine and of the
// game; the generated assets; and, once a display is open, what depends on
// it. The app, the tests that load the real game and the benchmarks share it.
// Depends on: application.h (the hooks), settings.h, engine/render (Display).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/app/application.h"

namespace engine {

class Display;

/// Where a run reads from and writes to, and how it draws its numbers.
struct RunOptions {
    std::string assetsFolder;      ///< scenes/, prefabs/, recipes/, settings.json
    std::string configFile;        ///< a settings file over settings.json ("" for none)
    std::string dataFolder;        ///< save file and preferences ("" for the platform's)
    std::optional<uint64_t> seed;  ///< of the random numbers (none: from the clock)
    bool headless = false;         ///< links are only logged, never launched
};

/// Resets the engine context, then sets it up for a run from `options`.
/// False with `error` naming the file when the settings cannot be read.
bool SetUpRun(const RunOptions& options, std::string& error);

/// Registers the engine's types, then the game's types and art through `hooks`.
void RegisterAllTypes(const ApplicationHooks& hooks);

/// Registers the types, then makes every generated asset of `assetsFolder`
/// (built-in meshes, textures, sounds at the mixer's rate, the material
/// library) and waits for them, as the app makes them in the background. The assets outlive
/// context resets: later calls register the types only.
void BuildAllAssets(const std::string& assetsFolder, const ApplicationHooks& hooks);

/// Once `display` is open: the quality governor (FrameBudgetGovernor::Current())
/// at the settings' target, pinned at the settings' `frameBudget.step`, or,
/// with "auto" and `measure`, at the full picture to measure down from; its
/// step is put into force. False when neither applies: the device's defaults
/// stay and the frame loop has nothing to feed it.
bool SetUpFrameBudget(Display& display, bool measure);

/// Once `display` is open: the pixel lights (`pixelLights`, or the device's
/// default when negative) and the screen size the UI lays out for.
void SetUpDisplay(const Display& display, int pixelLights);

}  // namespace engine
