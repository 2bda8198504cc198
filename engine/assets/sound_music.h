// Music: arcade tracks composed from a recipe — key, mode, tempo and swing; named
// parts (chord progression, drum patterns, bass line, arpeggio, melody written in
// scale degrees); and a list of sections that say which part plays for how many
// bars with which instruments. Every distinct bar of every instrument is rendered
// once and copied wherever it recurs; a looping track wraps the tails of its last
// bar (echoes, releases, cymbals) into its first, so the loop point is seamless.
// Depends on: engine/audio (AudioClip), sound_recipe.h, synth_dsp.h.
#pragma once

#include <memory>
#include <string>

#include "engine/assets/sound_recipe.h"
#include "engine/audio/audio_clip.h"

namespace engine {

/// Renders one "music" recipe to a mono clip (22.05 kHz unless "rate" says otherwise);
/// throws SoundRecipeError on a bad field.
std::shared_ptr<AudioClip> BuildMusic(SoundRecipe& recipe, const std::string& name);

}  // namespace engine
