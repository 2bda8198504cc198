// UiPainter: the UI's art — medals, the logo, 9-slice panels and buttons,
// the app icon, discs, rings, gradients, the help hand and the ball's ground shadow.
// Depends on: recipe_reader.h, engine/core/image.h.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/recipe_reader.h"
#include "engine/core/image.h"

namespace game {

/// Paints "medal", "logo", "app_icon", "panel", "disc", "ring", "gradient", "hand", "shadow".
class UiPainter {
public:
    /// The generator names this painter draws.
    static const std::vector<std::string>& Generators();
    /// A w × h image of that generator; throws RecipeError.
    static engine::Image Paint(const std::string& generator, engine::RecipeReader& recipe, int w, int h);
};

}  // namespace game
