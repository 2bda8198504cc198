// ArenaPainter: the arcade arena's surfaces — wooden court floor, neon wall
// panels, the backboard, the basket net and the bulbs of the light chains.
// Depends on: recipe_reader.h, engine/core/image.h.
#pragma once

#include <string>

#include "engine/assets/recipe_reader.h"
#include "engine/core/image.h"

namespace engine {

/// Paints the generators "floor", "wall", "backboard", "net" and "bulb".
class ArenaPainter {
public:
    /// True for the generator names this painter draws.
    static bool Handles(const std::string& generator);
    /// A w × h texture of that generator; throws RecipeError.
    static Image Paint(const std::string& generator, RecipeReader& recipe, int w, int h);
};

}  // namespace engine
