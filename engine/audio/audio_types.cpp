// Registration of the audio components and their scene-file fields.
#include "engine/audio/audio_types.h"

#include "engine/audio/audio_source.h"
#include "engine/core/type_builder.h"

namespace engine {

void RegisterAudioTypes() {
    RegisterType<AudioSource>()
        .Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Property("volume", &AudioSource::GetVolume, &AudioSource::SetVolume)
        .Property("mute", &AudioSource::GetMute, &AudioSource::SetMute);
}

}  // namespace engine
