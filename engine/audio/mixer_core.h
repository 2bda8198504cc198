// MixerCore: the voice engine behind AudioMixer, free of any platform code.
// The main thread pushes commands; whoever owns the clock (the SDL audio
// callback, or AudioMixer::Advance when there is no device) calls Render,
// which applies the commands, mixes every voice sample for sample into float
// stereo (AudioMixer hands it clips already at the output rate, float or
// packed 16-bit, which is scaled within the voice's gain), fades the
// stopped ones out, limits the sum and reports the voices that ended. Render
// never locks, allocates or frees: clips are referenced by raw pointer and
// kept alive by AudioMixer until their end is reported.
// Depends on: audio_clip.h, spsc_queue.h.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "engine/audio/audio_clip.h"
#include "engine/audio/spsc_queue.h"

namespace engine {

/// Identifies one playing sound; 0 is never a voice.
using VoiceId = uint32_t;

/// One request from the main thread to the mixing thread.
struct MixCommand {
    enum class Kind : uint8_t { Play, Stop, StopAll, SetVolume, SetMaster };
    Kind kind = Kind::Play;
    bool loop = false;                ///< Play only
    VoiceId voice = 0;                ///< the voice the command is about (not StopAll, SetMaster)
    const AudioClip* clip = nullptr;  ///< Play only; at the output rate, and must outlive the voice
    float volume = 1.0f;              ///< Play, SetVolume, SetMaster
    float fadeSeconds = 0.0f;         ///< Stop only: how long the voice fades out; at least one block
};

/// Mixes up to MaxVoices voices into interleaved float stereo.
class MixerCore {
public:
    /// Voices that can sound at once; more are refused (and reported).
    static constexpr int MaxVoices = 64;
    /// Frames mixed per inner block: volume ramps last one block, and so does the shortest stop fade.
    static constexpr int BlockFrames = 256;

    /// A mixer writing `outputRate` frames per second.
    explicit MixerCore(int outputRate);

    /// Changes the output rate; only while no thread is inside Render. Voices
    /// made for the old rate end (they are reported with the next Render).
    void SetOutputRate(int rate);
    /// Output frames per second.
    int OutputRate() const { return outputRate; }

    /// Main thread: queues a command; false when the queue is full.
    bool Push(const MixCommand& command) { return commands.Push(command); }
    /// Main thread: takes the next voice whose sound has ended (or was refused).
    bool PopEnded(VoiceId& voice) { return ended.Pop(voice); }
    /// Main thread: voices refused so far because every slot was busy.
    uint32_t RefusedCount() const { return refused.load(std::memory_order_relaxed); }

    /// Mixing thread: writes `frames` stereo frames (2 * frames floats) to `out`.
    void Render(float* out, int frames);
    /// Frames rendered since construction: the mixer clock.
    uint64_t FramesRendered() const { return framesRendered.load(std::memory_order_acquire); }

private:
    struct Voice {
        VoiceId id = 0;  ///< 0: free slot
        const float* data = nullptr;    ///< a float clip's samples, or
        const int16_t* pcm = nullptr;   ///< a packed clip's
        int frames = 0;
        int channels = 1;
        int rate = 0;          ///< the clip's rate, which is the output rate
        int position = 0;      ///< next frame to play
        float volume = 1.0f;   ///< applied at the start of the next block
        float targetVolume = 1.0f;
        float fadeGain = 1.0f;  ///< falls from 1 to 0 while the voice fades out
        float fadeStep = 0.0f;  ///< fall per frame
        int fadeFrames = 0;     ///< frames left of the fade
        bool fading = false;    ///< stopped: fading out, then ends
        bool loop = false;
        bool finished = false;  ///< sound over; waiting for the report to go through
    };

    void Apply(const MixCommand& command);
    void MixVoice(Voice& voice, float* mix, int frames);
    /// Mixes up to `frames` of `samples` (the voice's clip data); true when the sound is over.
    template <typename Sample>
    static bool MixSamples(Voice& voice, const Sample* samples, float scale, float* mix, int frames);
    void FadeOut(Voice& voice, float seconds);
    void Finish(Voice& voice);
    void ReportFinished();
    void Limit(float* mix, int frames);

    int outputRate;
    std::array<Voice, MaxVoices> voices{};
    SpscQueue<MixCommand, 1024> commands;
    SpscQueue<VoiceId, 2048> ended;  ///< > command capacity + MaxVoices
    std::atomic<uint64_t> framesRendered{0};
    std::atomic<uint32_t> refused{0};
    float masterVolume = 1.0f;
    float limiterEnvelope = 0.0f;
    float limiterRelease = 0.0f;  ///< per-frame decay of the limiter's peak follower
};

}  // namespace engine
