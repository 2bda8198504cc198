// Sound builder: turns a sound recipe folder into clips. Each *.json file
// holds one recipe object or {"sounds": [recipe, ...]}; a recipe has a
// "name", a "type" and that type's knobs. The engine composes nothing itself:
// a game registers a builder for each type before building. Same recipe,
// same samples, on every machine.
// Depends on: engine/audio (AudioClip), engine/core/log.h, sound_recipe.h,
// nlohmann-json.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/sound_recipe.h"
#include "engine/audio/audio_clip.h"

namespace engine {

/// Builds the clip `name` from a recipe of `type`, reading the type's own
/// knobs from `recipe`; throws SoundRecipeError naming a faulty key.
using SoundGenerator =
    std::function<std::shared_ptr<AudioClip>(SoundRecipe& recipe, const std::string& name, const std::string& type)>;

/// Makes recipes whose "type" is `type` build with `build` (a later
/// registration of the same type replaces the earlier one).
void RegisterSoundType(const std::string& type, SoundGenerator build);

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
