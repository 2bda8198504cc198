// Texture builder: turns texture recipe folders into RGBA images, each recipe
// painted by the generator its "generator" field names. The engine paints
// nothing itself: a game registers its generators before building. Same
// recipe, same bytes, on every run and machine.
// Depends on: engine/core (Image, Log), recipe_reader.h, nlohmann-json.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/recipe_reader.h"
#include "engine/core/image.h"

namespace engine {

/// Paints one recipe of a generator: reads its own fields from `recipe` and
/// returns a w × h image; throws RecipeError naming a faulty field.
using TextureGenerator = std::function<Image(const std::string& generator, RecipeReader& recipe, int w, int h)>;

/// Makes recipes whose "generator" is `generator` paint with `paint` (a later
/// registration of the same name replaces the earlier one).
void RegisterTextureGenerator(const std::string& generator, TextureGenerator paint);

/// One built texture and the name the game asks for it by.
struct GeneratedImage {
    std::string name;
    Image image;
};

/// Builds one texture from its recipe (a JSON object); same recipe → same
/// bytes. Throws RecipeError (recipe_reader.h) naming the faulty field.
Image BuildTexture(const nlohmann::json& recipe);

/// One texture recipe of the recipe folder, with the file it came from.
struct TextureRecipe {
    std::string name;
    std::string file;
    nlohmann::json recipe;
};

/// Every texture recipe of the folder (files in name order, textures in file
/// order); unreadable files and duplicate names are logged and left out.
std::vector<TextureRecipe> ReadTextureRecipes(const std::string& recipesDir);

/// BuildTexture for a listed recipe; a bad one is logged with the file and
/// texture name, and the result is empty.
Image BuildTextureOrLog(const TextureRecipe& recipe);

/// Builds every texture of the recipe folder (files in name order, textures
/// in file order); bad recipes are logged with the file and texture name and
/// skipped, as are duplicate names.
std::vector<GeneratedImage> BuildAllTextures(const std::string& recipesDir);

/// Lays images out on one labelled contact sheet (name under each tile, on a
/// checkerboard so transparency shows) for people to look at.
Image MakeContactSheet(const std::vector<GeneratedImage>& images, int tileSize);

}  // namespace engine
