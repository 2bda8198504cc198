// BallPainter: the sixteen ball designs as equirectangular maps (u around the
// equator, v from the top pole down) for a UV sphere. Each pixel is coloured
// from its direction on the unit sphere, so patterns and seams sit right on
// the ball and nothing pinches at the poles.
// Depends on: recipe_reader.h, engine/core/image.h.
#pragma once

#include "engine/assets/recipe_reader.h"
#include "engine/core/image.h"

namespace game {

/// Paints ball maps from "ball" recipes ("style", colours, "seed", ...).
class BallPainter {
public:
    /// A w × h map (w must be 2h) in the recipe's style; throws RecipeError.
    static engine::Image Paint(engine::RecipeReader& recipe, int w, int h);
    /// Colour of an equirectangular map at direction d (y up), nearest texel;
    /// for previews that show a map wrapped on a sphere.
    static engine::Rgba8 SampleSphere(const engine::Image& map, float dx, float dy, float dz);
};

}  // namespace game
