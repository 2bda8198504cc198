// Clip resampler: a clip converted once to another sample rate, by the
// platform's own converter (SDL's band-limited resampler), so that the mixer
// plays every voice sample for sample at its output rate and nothing in the
// real-time path interpolates. The copy is packed to 16-bit samples, the form
// the game keeps its sounds in while they play (the converter itself works in
// float). The one back end is clip_resampler_sdl.cpp.
// Depends on: audio_clip.h.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"

namespace engine {

/// `clip` (float or packed) as packed `rate` Hz frames of the same channels,
/// or null (logged) when it cannot be converted; at its own rate it is only packed. With `loop` the converter sees the clip's end run on
/// into its start (and the start follow the end), so a looping voice wraps
/// without a seam; the copy then lasts the clip's length at the new rate,
/// rounded to a whole frame.
std::shared_ptr<AudioClip> ResampleClip(const AudioClip& clip, int rate, bool loop);

}  // namespace engine
