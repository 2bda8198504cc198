// UiPainter: the UI's art — medals, the logo, 9-slice panels and buttons,
// discs, rings, gradients, the help hand and the ball's ground shadow.
// Depends on: recipe_reader.h, engine/core/image.h.
#pragma once

#include <string>

#include "engine/assets/recipe_reader.h"
#include "engine/core/image.h"

namespace engine {

/// Paints "medal", "logo", "panel", "disc", "ring", "gradient", "hand", "shadow".
class UiPainter {
public:
    /// True for the generator names this painter draws.
    static bool Handles(const std::string& generator);
    /// A w × h image of that generator; throws RecipeError.
    static Image Paint(const std::string& generator, RecipeReader& recipe, int w, int h);
};

}  // namespace engine
