// AudioClip: construction, layout check and the converted copies.
#include "engine/audio/audio_clip.h"

#include <utility>

#include "engine/audio/clip_resampler.h"
#include "engine/audio/pcm16.h"

namespace engine {

AudioClip::AudioClip(std::string clipName, std::vector<float> samplesData, int channelCount, int rate)
    : data(std::move(samplesData)), channels(channelCount), sampleRate(rate) {
    name = std::move(clipName);
}

// The float vector stays empty on purpose: SampleCount and Sample take an empty `data` as the sign
// to read `pcm16`.
std::shared_ptr<AudioClip> AudioClip::FromPcm16(std::string clipName, std::vector<int16_t> pcm, int channelCount, int rate) {
    auto clip = std::make_shared<AudioClip>(std::move(clipName), std::vector<float>{}, channelCount, rate);
    clip->pcm16 = std::move(pcm);
    return clip;
}

float AudioClip::Sample(size_t i) const { return data.empty() ? UnpackSample(pcm16[i]) : data[i]; }

// The channel test comes first, so a count of 0 fails before it can reach the modulo as a divisor.
// Five samples in stereo fail (5 % 2 = 1); a clip with no samples passes.
bool AudioClip::Valid() const {
    return (channels == 1 || channels == 2) && sampleRate > 0 && (data.empty() || pcm16.empty()) &&
           SampleCount() % static_cast<size_t>(channels) == 0;
}

std::shared_ptr<const AudioClip> AudioClip::AtRate(int rate, bool loop) {
    std::shared_ptr<const AudioClip>& copy = converted[loop ? 1 : 0];
    // Each slot remembers one rate, so asking for another replaces the copy, while voices already
    // holding the old one keep it alive. A null result is tried again on the next call.
    if (!copy || copy->sampleRate != rate) copy = ResampleClip(*this, rate, loop);
    return copy;
}

}  // namespace engine
