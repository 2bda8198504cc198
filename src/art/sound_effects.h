// Sound effects: one-shot clips synthesised from short recipes — ball bounces
// on the wooden court, rim clangs, net swishes, the perfect-dunk chime, the
// level fanfare and the UI click. Each recipe has a "type" and a few knobs
// with defaults, so the recipe file stays short and readable.
//
// Common keys: name, type, seed, rate (44100), length (s), peak (normalised level).
//   bounce {pitch, body, ring}   ring {pitch, decay, brightness}
//   swish {center (Hz), sweep, attack (s), grain}   chime {notes [MIDI], spacing (s), sparkle}
//   fanfare {root (MIDI), pickup (s)}   click {pitch}
// Depends on: engine/audio (AudioClip), sound_recipe.h, synth_dsp.h.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/sound_recipe.h"
#include "engine/audio/audio_clip.h"

namespace game {

/// The types BuildEffect understands: bounce, ring, swish, chime, fanfare, click.
const std::vector<std::string>& EffectTypes();
/// Synthesises one effect; throws SoundRecipeError on a bad field.
std::shared_ptr<engine::AudioClip> BuildEffect(engine::SoundRecipe& recipe, const std::string& name, const std::string& type);

}  // namespace game
