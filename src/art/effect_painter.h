// EffectPainter: particle sprites — soft dot, spark streak, star, flame
// tongue, confetti — mostly white so particle colours tint them.
// Depends on: recipe_reader.h, engine/core/image.h.
#pragma once

#include "engine/assets/recipe_reader.h"
#include "engine/core/image.h"

namespace game {

/// Paints "particle" recipes ("shape": soft, spark, star, flame, confetti).
class EffectPainter {
public:
    /// A w × h sprite; throws RecipeError for an unknown shape.
    static engine::Image Paint(engine::RecipeReader& recipe, int w, int h);
};

}  // namespace game
