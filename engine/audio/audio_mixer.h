// AudioMixer: plays clips as voices, from the main thread. With an output
// device the clock is the device's consumed samples; without one (headless
// runs, tests) the app calls Advance(seconds) every frame and the very same
// voice clock runs on game time, so IsPlaying ends exactly when the sound
// would have ended. A clip made at another rate than the output's plays from
// its copy converted to that rate (AudioClip::AtRate), so the mix itself never
// resamples. All methods are for the main thread only.
// Depends on: audio_clip.h, mixer_core.h, audio_device.h, engine/core/log.h.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/mixer_core.h"

namespace engine {

/// The voice player over one MixerCore and, optionally, one output device.
class AudioMixer {
public:
    /// Output rate used without a device; a device may choose another.
    static constexpr int DefaultRate = 48000;

    /// A headless mixer at `headlessRate` Hz; OpenDevice switches to a device.
    explicit AudioMixer(int headlessRate = DefaultRate);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    /// The run's mixer (kept by the engine context) that AudioSource components play through.
    static AudioMixer& Main();

    /// Opens the platform output; false (logged) leaves the mixer headless.
    bool OpenDevice();
    /// Back to headless: the clock then runs on Advance again.
    void CloseDevice();
    /// True while an output device owns the clock.
    bool HasDevice() const { return device.IsOpen(); }
    /// Silences the output and holds the voice clock (the app in the
    /// background); false carries on where the sound stopped.
    void SetPaused(bool paused);
    bool IsPaused() const { return paused; }
    /// Output rate in Hz (the device's when open).
    int SampleRate() const { return core->OutputRate(); }

    /// Starts a voice; returns its id, or 0 (logged) for a missing or malformed clip.
    /// A clip at another rate is converted first, once (see AudioClip::AtRate).
    VoiceId Play(std::shared_ptr<AudioClip> clip, float volume = 1.0f, bool loop = false);
    /// Stops a voice (a few-millisecond fade); unknown or ended ids are ignored.
    void Stop(VoiceId voice);
    /// Stops a voice that goes on sounding as it fades to silence over
    /// `seconds` (a soft change of track); IsPlaying is false from now on.
    void FadeOut(VoiceId voice, float seconds);
    /// Stops every voice of this mixer.
    void StopAll();
    /// Sets a playing voice's volume (0..1); takes effect within one mix block.
    void SetVolume(VoiceId voice, float volume);
    /// Volume applied to the whole mix before the limiter.
    void SetMasterVolume(float volume);
    /// True from Play until the voice's sound ends or it is stopped.
    bool IsPlaying(VoiceId voice);
    /// Voices currently playing.
    int PlayingCount();

    /// Call once a frame. Headless: mixes `seconds` of output (discarded) and ends
    /// the voices that run out. With a device the clock is the device's own; the
    /// call then only hands over commands that found the queue full and collects
    /// the voices that ended.
    void Advance(double seconds);
    /// Headless only: mixes the next `frames` stereo frames into `out` (2 * frames floats).
    void Render(float* out, int frames);
    /// Seconds of output mixed so far: the voice clock.
    double Time() const;

private:
    struct Held {
        std::shared_ptr<const AudioClip> clip;  ///< what the voice plays, alive until the mixing side reports the end
        bool stopped = false;
    };

    void Send(const MixCommand& command);
    void Poll();
    void FlushBacklog();
    /// Banks the clock's seconds so far before the output rate changes.
    void MarkRateChange();

    std::unique_ptr<MixerCore> core;  ///< on the heap: the audio thread holds its address
    AudioDevice device;
    std::unordered_map<VoiceId, Held> held;
    std::vector<MixCommand> backlog;  ///< commands that found the queue full, sent first next time
    std::vector<float> scratch;
    double secondsBefore = 0.0;  ///< clock seconds mixed before the last rate change
    uint64_t framesAtRate = 0;   ///< frames rendered when the current rate began
    double pendingFrames = 0.0;  ///< fraction of a frame carried between Advance calls
    VoiceId nextVoice = 1;
    uint32_t refusedSeen = 0;
    int headlessRate;
    bool paused = false;
};

}  // namespace engine
