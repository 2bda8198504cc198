// AudioSource: voice bookkeeping on top of AudioMixer.
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"

namespace engine {

// Holds the ids of the voices it started on a mixer, where id 0 means no main voice, and turns
// volume and mute into a gain for each voice. Voices that end by themselves are noticed only when
// Prune asks the mixer. Stopping forgets the ids at once, and it comes before the mixer changes
// because an id means something only to the mixer that issued it.
void AudioSource::UseMixer(AudioMixer& m) {
    Stop();
    mixer = &m;
}

void AudioSource::SetVolume(float value) {
    volume = std::clamp(value, 0.0f, 1.0f);
    Prune();
    if (mainVoice != 0) Mixer().SetVolume(mainVoice, Effective(1.0f));
    for (const OneShot& s : oneShots) Mixer().SetVolume(s.voice, Effective(s.scale));
}

void AudioSource::SetMute(bool value) {
    mute = value;
    // Sends the gains again: Effective gives 0 while muted, and volume keeps its value for
    // unmuting.
    SetVolume(volume);
}

void AudioSource::Play() {
    if (mainVoice != 0) Mixer().Stop(mainVoice);
    mainVoice = 0;
    if (!clip) {
        Log::Warning("audio: AudioSource on '" + (gameObject ? name() : std::string("?")) + "' has no clip to play");
        return;
    }
    mainVoice = Mixer().Play(clip, Effective(1.0f), loop);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Warning("audio: PlayOneShot on '" + (gameObject ? name() : std::string("?")) + "' without a clip");
        return;
    }
    Prune();
    const float scale = std::max(0.0f, volumeScale);
    // A scale above 1 can lift the gain past full: volume 0.5 with scale 3 gives 1.5, played at 1.
    const VoiceId v = Mixer().Play(std::move(oneShot), std::min(1.0f, Effective(scale)), false);
    if (v != 0) oneShots.push_back({v, scale});
}

void AudioSource::Stop() { FadeOut(0.0f); }

void AudioSource::FadeOut(float seconds) {
    if (mainVoice != 0) Mixer().FadeOut(mainVoice, seconds);
    for (const OneShot& s : oneShots) Mixer().FadeOut(s.voice, seconds);
    mainVoice = 0;
    oneShots.clear();
}

void AudioSource::Prune() {
    if (mainVoice != 0 && !Mixer().IsPlaying(mainVoice)) mainVoice = 0;
    std::erase_if(oneShots, [this](const OneShot& s) { return !Mixer().IsPlaying(s.voice); });
}

bool AudioSource::isPlaying() {
    Prune();
    return mainVoice != 0 || !oneShots.empty();
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
