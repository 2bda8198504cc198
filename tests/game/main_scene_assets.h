// What the main scene needs before it can be loaded in a test: the engine's
// and the game's types and art, the built-in meshes, the generated textures
// and sounds, the material library (built once per test program: the
// registries live as long as it does), and the assets folder (set again
// after each context reset).
// Depends on: engine/app, the game's hooks.
#pragma once

#include <string>

#include "engine/app/engine_setup.h"
#include "engine/core/scene_loader.h"
#include "src/controller/game_hooks.h"

namespace gametest {

inline const std::string kAssets = std::string(SWISHLINE_SOURCE_DIR) + "/assets";

inline void PrepareMainSceneAssets() {
    engine::BuildAllAssets(kAssets, game::GameHooks());
    engine::SceneLoader::SetAssetsRoot(kAssets);
}

}  // namespace gametest
