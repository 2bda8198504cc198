// AudioClip: a block of decoded or generated sound held in memory as floats.
// Clips are shared (std::shared_ptr) between sources, the mixer and the asset
// store; the mixer keeps a clip alive until its last voice has finished.
// A clip made at another rate than the mixer's plays from a copy converted
// once (AtRate) and kept with the clip.
// Depends on: clip_resampler.h (AtRate).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"

namespace engine {

/// Sound samples in [-1, 1], interleaved when stereo; `name` comes from Asset.
class AudioClip : public Asset {
public:
    AudioClip() = default;
    /// Takes `data` as interleaved frames of `channels` (1 or 2) samples at `sampleRate` Hz.
    AudioClip(std::string name, std::vector<float> data, int channels, int sampleRate);

    std::vector<float> data;  ///< interleaved samples, frame after frame
    int channels = 1;         ///< 1 (mono) or 2 (stereo, left first)
    int sampleRate = 44100;   ///< frames per second

    /// Number of frames (samples per channel).
    int samples() const { return channels > 0 ? static_cast<int>(data.size() / static_cast<size_t>(channels)) : 0; }
    /// Duration in seconds.
    float length() const { return sampleRate > 0 ? static_cast<float>(samples()) / static_cast<float>(sampleRate) : 0.0f; }
    /// True when the layout is one the mixer can play (1–2 channels, a positive rate, whole frames).
    bool Valid() const;

    /// This clip at `rate` Hz (resampled as a loop when `loop`), converted on
    /// the first call and kept for the next; null (logged) when it cannot be.
    /// Main thread only; `data` must not change after the first call.
    std::shared_ptr<const AudioClip> AtRate(int rate, bool loop);

private:
    std::shared_ptr<const AudioClip> converted[2];  ///< one-shot and loop copies, each at the rate last asked for
};

}  // namespace engine
