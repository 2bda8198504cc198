// Texture builder: turns the texture recipes (assets/recipes/textures/*.json)
// into RGBA images. Same recipe, same bytes, on every run and machine.
// Depends on: engine/core (Image, Log), nlohmann-json.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/image.h"

namespace engine {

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
