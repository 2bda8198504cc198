// Clip edges: a generated clip made safe to start and stop anywhere — its DC
// offset removed (a waveform that sits off zero thumps when it starts and
// stops, and wastes headroom) and short raised-cosine fades at both ends, so
// that no clip begins or ends on a jump.
// Depends on: audio_clip.h.
#pragma once

#include "engine/audio/audio_clip.h"

namespace engine {

/// Fade lengths used for every generated sound, seconds.
inline constexpr float kClipFadeInSeconds = 0.002f;   ///< short enough to keep a hit's attack
inline constexpr float kClipFadeOutSeconds = 0.02f;

/// Subtracts each channel's mean, then fades the first `fadeIn` and the last
/// `fadeOut` seconds in and out (each at most a quarter of the clip).
void SealClipEdges(AudioClip& clip, float fadeIn = kClipFadeInSeconds, float fadeOut = kClipFadeOutSeconds);

}  // namespace engine
