// AudioClip: construction and layout check.
#include "engine/audio/audio_clip.h"

#include <utility>

namespace engine {

AudioClip::AudioClip(std::string clipName, std::vector<float> samplesData, int channelCount, int rate)
    : data(std::move(samplesData)), channels(channelCount), sampleRate(rate) {
    name = std::move(clipName);
}

bool AudioClip::Valid() const {
    return (channels == 1 || channels == 2) && sampleRate > 0 && data.size() % static_cast<size_t>(channels) == 0;
}

}  // namespace engine
