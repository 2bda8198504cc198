// AudioClip: a block of decoded or generated sound held in memory, as floats
// while it is made and edited, or packed to 16-bit samples (half the memory)
// once it is in the form the mixer plays. Clips are shared (std::shared_ptr)
// between sources, the mixer and the asset store; the mixer keeps a clip alive
// until its last voice has finished. A clip made at another rate than the
// mixer's plays from a copy converted once (AtRate) and kept with the clip.
// Depends on: clip_resampler.h (AtRate), pcm16.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"

namespace engine {

/// Sound samples in [-1, 1], interleaved when stereo; `name` comes from Asset.
/// A clip holds its samples in `data` (floats) or in `pcm16` (packed), never both.
class AudioClip : public Asset {
public:
    AudioClip() = default;
    /// Takes `data` as interleaved frames of `channels` (1 or 2) samples at `sampleRate` Hz.
    AudioClip(std::string name, std::vector<float> data, int channels, int sampleRate);
    /// A packed clip: `pcm` as interleaved 16-bit frames (see pcm16.h for the scale).
    static std::shared_ptr<AudioClip> FromPcm16(std::string name, std::vector<int16_t> pcm, int channels, int sampleRate);

    std::vector<float> data;     ///< interleaved float samples, frame after frame; empty in a packed clip
    std::vector<int16_t> pcm16;  ///< the same, packed to 16 bits; empty in a float clip
    int channels = 1;            ///< 1 (mono) or 2 (stereo, left first)
    int sampleRate = 44100;      ///< frames per second

    /// Samples held, all channels counted, in whichever form the clip holds them.
    size_t SampleCount() const { return data.empty() ? pcm16.size() : data.size(); }
    /// Sample `i` (interleaved index, below SampleCount) as a float; not for the real-time path.
    float Sample(size_t i) const;
    /// Bytes of sample memory the clip holds.
    size_t SampleBytes() const { return data.size() * sizeof(float) + pcm16.size() * sizeof(int16_t); }
    /// Number of frames (samples per channel).
    int samples() const { return channels > 0 ? static_cast<int>(SampleCount() / static_cast<size_t>(channels)) : 0; }
    /// Duration in seconds.
    float length() const { return sampleRate > 0 ? static_cast<float>(samples()) / static_cast<float>(sampleRate) : 0.0f; }
    /// True when the layout is one the mixer can play (1–2 channels, a positive rate, whole frames, one form).
    bool Valid() const;

    /// This clip at `rate` Hz (resampled as a loop when `loop`) and packed,
    /// converted on the first call and kept for the next; null (logged) when
    /// it cannot be. Main thread only; the samples must not change after the first call.
    std::shared_ptr<const AudioClip> AtRate(int rate, bool loop);

private:
    std::shared_ptr<const AudioClip> converted[2];  ///< one-shot and loop copies, each at the rate last asked for
};

}  // namespace engine
