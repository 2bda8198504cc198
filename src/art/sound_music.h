// Music: arcade tracks composed from a recipe — key, mode, tempo and swing; named
// parts (chord progression, drum patterns, bass line, arpeggio, melody written in
// scale degrees); and a list of sections that say which part plays for how many
// bars with which instruments. Every distinct bar of every instrument is rendered
// once and copied wherever it recurs; a looping track wraps the tails of its last
// bar (echoes, releases, cymbals) into its first, so the loop point is seamless.
//
// Recipe keys (see assets/recipes/sounds/music_*.json):
//   key "C".."B" (sharps or flats), mode major|minor|dorian|mixolydian|harmonic,
//   bpm, swing 0..0.5 (off-beat eighths pushed late; 0.33 is a triplet shuffle),
//   loop (default true; false keeps the ring-out at the end instead), rate, peak, seed.
//   drums {kickPitch, kick, snare, clap, hat, open, crash}: kick tuning (Hz) and gains.
//   bass | pad | arp | lead {gain, octave, cutoff, wave saw|pulse|triangle, width, echo,
//   direction up|down|updown}.  riser: gain of the noise sweep ending a section.
//   parts {NAME: {chords, beat, fill, bassline, arpeggio, melody, octave}}:
//     chords   one string per bar: a scale degree "1".."7", ":7" adds the seventh,
//              several degrees ("4 5") split the bar;
//     beat     16-step strings per drum (kick snare clap hat open): x hit, X accent,
//              g ghost, . nothing; fill: the same for a section's last bar;
//     bassline 16 steps: r root, o octave, f fifth, l fifth below, t third (capital =
//              accent), . hold, _ rest;  arpeggio: x next chord tone, . hold, _ rest;
//     melody   bars split by "|", 8 or 16 tokens each: a degree with optional b/# before
//              and ' (octave up) or , (octave down) after, . hold, _ rest.
//   sections [{part, bars, play [instruments], crash (default true), octave}]: the
//     form, in order; "play" lists kick snare clap hat open bass pad arp lead riser.
// Depends on: engine/audio (AudioClip), sound_recipe.h, synth_dsp.h.
#pragma once

#include <memory>
#include <string>

#include "engine/assets/sound_recipe.h"
#include "engine/audio/audio_clip.h"

namespace game {

/// Renders one "music" recipe to a mono clip (22.05 kHz unless "rate" says otherwise);
/// throws SoundRecipeError on a bad field.
std::shared_ptr<engine::AudioClip> BuildMusic(engine::SoundRecipe& recipe, const std::string& name);

}  // namespace game
