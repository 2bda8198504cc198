// 16-bit samples: the one scale between float samples in [-1, 1] and 16-bit
// PCM, shared by the WAV files and the clips the mixer plays packed, so an
// exported file and a played clip hold the very same numbers.
// Depends on: nothing.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

/// Full scale of a 16-bit sample: 1.0 packs to 32767 and -1.0 to -32767.
inline constexpr float Pcm16FullScale = 32767.0f;

/// `s` rounded to the nearest 16-bit step, clamped to [-1, 1] (a non-finite sample packs as 0).
inline int16_t PackSample(float s) {
    const float c = std::clamp(std::isfinite(s) ? s : 0.0f, -1.0f, 1.0f);
    return static_cast<int16_t>(std::lround(c * Pcm16FullScale));
}

/// The float value of a 16-bit sample (-32768, which packing never makes, reads a hair below -1).
inline float UnpackSample(int16_t s) { return static_cast<float>(s) / Pcm16FullScale; }

}  // namespace engine
