// StrokeFont: our own small arcade-style line font (A–Z, 0–9, a little
// punctuation). Glyphs are polylines on a 4 × 6 grid; they are drawn as
// round-capped strokes through a DistanceField, so they scale smoothly and
// anti-alias at any size. Lower case is drawn as upper case.
// Depends on: distance_field.h.
#pragma once

#include <string_view>

#include "engine/assets/distance_field.h"

namespace engine {

/// Lays out and stamps text as strokes.
class StrokeFont {
public:
    /// Width in pixels of `text` at cap height `cap` (stroke centres, no caps).
    static float TextWidth(std::string_view text, float cap);
    /// Stamps `text` with its top-left stroke centre at `origin`; `slant`
    /// shears the glyphs right by that fraction of their height.
    static void AddText(DistanceField& field, std::string_view text, tex::V2 origin, float cap, float slant = 0);
    /// Stamps one glyph; false when the font has no such character.
    static bool AddGlyph(DistanceField& field, char c, tex::V2 origin, float cap, float slant = 0);
};

}  // namespace engine
