// IconPainter: the UI icons — white glyphs on transparent with anti-aliased
// edges, for the UI to tint. Each glyph is a signed-distance drawing on a
// 128-unit design square, scaled to the requested size.
// Depends on: recipe_reader.h, engine/core/image.h.
#pragma once

#include "engine/assets/recipe_reader.h"
#include "engine/core/image.h"

namespace game {

/// Paints "icon" recipes ("glyph": pause, back, settings, ...).
class IconPainter {
public:
    /// A w × h icon; throws RecipeError for an unknown glyph.
    static engine::Image Paint(engine::RecipeReader& recipe, int w, int h);
};

}  // namespace game
