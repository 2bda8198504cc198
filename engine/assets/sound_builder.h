// Sound builder: turns the recipe folder (assets/recipes/sounds) into clips.
// Each *.json file holds one recipe object or {"sounds": [recipe, ...]}; a
// recipe has a "name", a "type" (bounce, ring, swish, chime, fanfare, click,
// music) and that type's knobs. Same recipe, same samples, on every machine.
// Depends on: engine/audio (AudioClip), engine/core/log.h, nlohmann-json,
// sound_effects.h, sound_music.h.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.h"

namespace engine {

/// Builds one clip from its recipe; throws SoundRecipeError (naming the key) on a bad recipe.
std::shared_ptr<AudioClip> BuildSound(const nlohmann::json& recipe);

/// One sound recipe of the recipe folder, with the file it came from.
struct SoundRecipeEntry {
    std::string name;
    std::string file;
    nlohmann::json recipe;
};

/// Every sound recipe of the folder, in a stable order (files by name, recipes
/// in file order); unreadable files and duplicate names are logged and left out.
std::vector<SoundRecipeEntry> ReadSoundRecipes(const std::string& recipesDir);

/// BuildSound for a listed recipe; a bad one is logged with file and name, and the result is null.
std::shared_ptr<AudioClip> BuildSoundOrLog(const SoundRecipeEntry& recipe);

/// Builds every sound and music clip of the recipe folder, in a stable order; bad recipes are logged with file and name and skipped.
std::vector<std::shared_ptr<AudioClip>> BuildAllSounds(const std::string& recipesDir);

}  // namespace engine
