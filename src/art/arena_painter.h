// ArenaPainter: the arcade arena's surfaces — wooden court floor, neon wall
// panels, the backboard, the basket net and the bulbs of the light chains.
// Depends on: recipe_reader.h, engine/core/image.h.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/recipe_reader.h"
#include "engine/core/image.h"

namespace game {

/// Paints the generators "floor", "wall", "backboard", "net" and "bulb".
class ArenaPainter {
public:
    /// The generator names this painter draws.
    static const std::vector<std::string>& Generators();
    /// A w × h texture of that generator; throws RecipeError.
    static engine::Image Paint(const std::string& generator, engine::RecipeReader& recipe, int w, int h);
};

}  // namespace game
