// AudioClip: construction, layout check and the converted copies.
#include "engine/audio/audio_clip.h"

#include <utility>

#include "engine/audio/clip_resampler.h"

namespace engine {

AudioClip::AudioClip(std::string clipName, std::vector<float> samplesData, int channelCount, int rate)
    : data(std::move(samplesData)), channels(channelCount), sampleRate(rate) {
    name = std::move(clipName);
}

bool AudioClip::Valid() const {
    return (channels == 1 || channels == 2) && sampleRate > 0 && data.size() % static_cast<size_t>(channels) == 0;
}

std::shared_ptr<const AudioClip> AudioClip::AtRate(int rate, bool loop) {
    std::shared_ptr<const AudioClip>& copy = converted[loop ? 1 : 0];
    if (!copy || copy->sampleRate != rate) copy = ResampleClip(*this, rate, loop);
    return copy;
}

}  // namespace engine
