// AudioDevice, SDL2 back end: SDL_OpenAudioDevice with float32 stereo; SDL
// converts to whatever the hardware wants. Implements Open, SetPaused, Close.
// Depends on: SDL2 (audio subsystem), mixer_core.h, engine/core/log.h.
#include "engine/audio/audio_device.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <optional>

#include "engine/audio/mixer_core.h"
#include "engine/core/log.h"

namespace engine {
namespace {

void SDLCALL FeedFromCore(void* userdata, Uint8* stream, int len) {
    auto* core = static_cast<MixerCore*>(userdata);
    core->Render(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float) * 2));
}

// While it lives, whatever the audio libraries print to stderr is dropped:
// ALSA writes eight lines of its configuration search when a machine has no
// sound card, and the one line we log ourselves says all a player needs.
class StderrMuted {
public:
    StderrMuted() {
        std::fflush(stderr);
        saved = ::dup(STDERR_FILENO);
        std::FILE* sink = std::fopen("/dev/null", "w");
        if (saved >= 0 && sink) ::dup2(::fileno(sink), STDERR_FILENO);
        if (sink) std::fclose(sink);
    }
    ~StderrMuted() {
        std::fflush(stderr);
        if (saved >= 0) {
            ::dup2(saved, STDERR_FILENO);
            ::close(saved);
        }
    }
    StderrMuted(const StderrMuted&) = delete;
    StderrMuted& operator=(const StderrMuted&) = delete;

private:
    int saved = -1;
};

}  // namespace

AudioDevice::~AudioDevice() { Close(); }

bool AudioDevice::Open(MixerCore& core, int preferredRate) {
    Close();
    std::optional<StderrMuted> muted(std::in_place);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        muted.reset();
        Log::Warning(std::string("audio: no audio device, running silent (") + SDL_GetError() + ")");
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = preferredRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;  // ~11 ms at 48 kHz: short enough for a flick to sound at once
    want.callback = FeedFromCore;
    want.userdata = &core;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    muted.reset();
    if (id == 0) {
        Log::Warning(std::string("audio: no audio device, running silent (") + SDL_GetError() + ")");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    deviceId = id;
    sampleRate = have.freq;
    const char* driver = SDL_GetCurrentAudioDriver();
    driverName = driver ? driver : "";
    core.SetOutputRate(have.freq);  // the callback has not run yet: the device is paused
    SDL_PauseAudioDevice(id, 0);
    Log::Detail("audio: output " + std::to_string(have.freq) + " Hz stereo on '" + driverName + "'");
    return true;
}

void AudioDevice::SetPaused(bool paused) {
    if (deviceId != 0) SDL_PauseAudioDevice(deviceId, paused ? 1 : 0);
}

void AudioDevice::Close() {
    if (deviceId == 0) return;
    SDL_CloseAudioDevice(deviceId);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceId = 0;
    sampleRate = 0;
    driverName.clear();
}

}  // namespace engine
