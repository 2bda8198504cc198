// AudioSource: the component behaviours play sounds through. It owns a main
// voice (Play, with `clip` and `loop`) and any number of one-shot voices
// (PlayOneShot) that overlap whatever is playing; its volume reaches every
// voice at once, also the ones already sounding. Disabling or destroying the
// component stops its voices.
// Depends on: engine/core (Component), audio_clip.h, audio_mixer.h.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"

namespace engine {

/// Plays clips on one object through an AudioMixer (the process mixer unless told otherwise).
class AudioSource : public Component {
    ENGINE_COMPONENT(AudioSource, Component)

public:
    AudioSource() = default;

    /// The clip Play() starts.
    std::shared_ptr<AudioClip> clip;
    /// Play() repeats the clip until Stop().
    bool loop = false;
    /// Play() when the component becomes enabled on an active object (off by default:
    /// scene files switch it on for the sources that should start by themselves).
    bool playOnAwake = false;

    /// 0..1; applies at once to every voice of this source, playing or not.
    void SetVolume(float value);
    /// The source's volume, 0..1.
    float GetVolume() const { return volume; }
    /// Silences the source without forgetting its volume.
    void SetMute(bool value);
    /// True while muted.
    bool GetMute() const { return mute; }

    /// Restarts the main voice with `clip`; one-shots keep playing.
    void Play();
    /// Plays `oneShot` once more on top of whatever sounds, at volume × volumeScale.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
    /// Stops every voice of this source.
    void Stop();
    /// Lets every voice of this source fade to silence over `seconds` and lets
    /// go of them: isPlaying is false at once and the next Play starts while
    /// the old sound still fades (a soft change of track).
    void FadeOut(float seconds);
    /// True while any voice of this source sounds.
    bool isPlaying();

    /// Plays through `m` instead of AudioMixer::Main() (tests, tools).
    void UseMixer(AudioMixer& m);

    /// Plays the clip when playOnAwake is set.
    void OnEnable() override;
    /// Stops the voices: a disabled or inactive source is silent.
    void OnDisable() override;
    /// Stops the voices before the component goes.
    void OnDestroy() override;

private:
    struct OneShot {
        VoiceId voice;
        float scale;
    };
    float Effective(float scale) const { return mute ? 0.0f : volume * scale; }
    void Prune();
    /// The mixer in use, looked up at each call: the context's may be made anew.
    AudioMixer& Mixer() const { return mixer ? *mixer : AudioMixer::Main(); }

    AudioMixer* mixer = nullptr;  ///< null: AudioMixer::Main()
    float volume = 1.0f;
    bool mute = false;
    Fresh<VoiceId> mainVoice;
    Fresh<std::vector<OneShot>> oneShots;
};

}  // namespace engine
