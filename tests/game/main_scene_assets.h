// What the main scene needs before it can be loaded in a test: the engine's
// and the game's types and art, the built-in meshes, the generated textures and
// sounds, the material library and the assets folder. Built once per test
// program (the registries live as long as it does).
// Depends on: engine/app, engine/assets, engine/render, the game's types.
#pragma once

#include <filesystem>
#include <string>

#include "engine/app/engine_types.h"
#include "engine/assets/sound_builder.h"
#include "engine/assets/texture_builder.h"
#include "engine/core/asset.h"
#include "engine/core/scene_loader.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/texture.h"
#include "src/art/art_types.h"
#include "src/game/game_types.h"

namespace gametest {

inline const std::string kAssets = std::string(SWISHLINE_SOURCE_DIR) + "/assets";

inline void PrepareMainSceneAssets() {
    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    game::RegisterArt();
    static const bool built = [] {
        engine::RegisterBuiltinMeshes();
        for (auto& g : engine::BuildAllTextures(kAssets + "/recipes/textures"))
            engine::AssetRegistry::Add(engine::Texture::FromImage(g.image, g.name));
        for (auto& clip : engine::BuildAllSounds(kAssets + "/recipes/sounds"))
            engine::AssetRegistry::Add(clip);
        if (std::filesystem::exists(kAssets + "/materials.json"))
            engine::LoadMaterialLibrary(kAssets + "/materials.json");
        return true;
    }();
    (void)built;
    engine::SceneLoader::SetAssetsRoot(kAssets);
}

}  // namespace gametest
