// AudioMixer: main-thread bookkeeping of voices and the headless clock.
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine_context.h"
#include "engine/core/log.h"

namespace engine {

AudioMixer::AudioMixer(int rate)
    : core(std::make_unique<MixerCore>(rate)), scratch(static_cast<size_t>(MixerCore::BlockFrames) * 2), headlessRate(rate) {}

// The audio thread reads the core by address, so pulling has to end before the core is destroyed.
AudioMixer::~AudioMixer() { device.Close(); }

// The engine context keeps it (and is never destroyed, so sources in scenes
// torn down during static destruction may still stop their voices); the app
// closes the device itself (CloseDevice) before exit.
AudioMixer& AudioMixer::Main() { return EngineContext::Current().Service<AudioMixer>(); }

bool AudioMixer::OpenDevice() {
    if (device.IsOpen()) return true;
    Poll();
    // Opening the device may change the core's rate, so the seconds so far are banked first. If
    // opening fails, Time still reads the same.
    MarkRateChange();
    if (!device.Open(*core, headlessRate)) return false;
    // Open starts pulling at once, so a pause set while headless has to be applied again here.
    device.SetPaused(paused);
    return true;
}

void AudioMixer::MarkRateChange() {
    const uint64_t frames = core->FramesRendered();
    // Frames only convert to seconds at the rate they were mixed at: 96000 frames at 48000 Hz bank
    // 2 s, and later frames count from `framesAtRate` at the new rate.
    secondsBefore += static_cast<double>(frames - framesAtRate) / core->OutputRate();
    framesAtRate = frames;
}

void AudioMixer::CloseDevice() {
    if (!device.IsOpen()) return;
    // The order matters: the callback must have ended before the main thread touches the rate, and
    // the old rate must still be set when the seconds are banked.
    device.Close();
    MarkRateChange();
    core->SetOutputRate(headlessRate);
    Poll();
}

void AudioMixer::Send(const MixCommand& command) {
    Poll();
    // Order matters (a Stop must follow its Play), so the backlog drains first.
    FlushBacklog();
    // While older commands still wait, a new one joins behind them even if the queue has just
    // gained room; pushing it directly would let it overtake.
    if (!backlog.empty() || !core->Push(command)) backlog.push_back(command);
}

void AudioMixer::FlushBacklog() {
    size_t sent = 0;
    while (sent < backlog.size() && core->Push(backlog[sent])) ++sent;
    backlog.erase(backlog.begin(), backlog.begin() + static_cast<std::ptrdiff_t>(sent));
}

void AudioMixer::Poll() {
    VoiceId voice;
    while (core->PopEnded(voice)) held.erase(voice);
    const uint32_t refused = core->RefusedCount();
    // The core's count is a running total, so only the refusals since the last poll are reported.
    if (refused != refusedSeen) {
        Log::Warning("audio: " + std::to_string(refused - refusedSeen) + " sound(s) dropped: all " +
                     std::to_string(MixerCore::MaxVoices) + " voices busy");
        refusedSeen = refused;
    }
}

VoiceId AudioMixer::Play(std::shared_ptr<AudioClip> clip, float volume, bool loop) {
    if (!clip) {
        Log::Warning("audio: Play without a clip");
        return 0;
    }
    if (!clip->Valid()) {
        Log::Warning("audio: clip '" + clip->name + "' has an unplayable layout (" + std::to_string(clip->channels) +
                     " channels, " + std::to_string(clip->sampleRate) + " Hz)");
        return 0;
    }
    std::shared_ptr<const AudioClip> played = clip;
    // `played` is swapped for the converted copy inside the condition; a null copy ends the call
    // before an id is used up.
    if (clip->sampleRate != SampleRate() && !(played = clip->AtRate(SampleRate(), loop))) return 0;
    const VoiceId voice = nextVoice++;
    // 0 is what Play returns on failure, so the counter skips it when it wraps.
    if (nextVoice == 0) nextVoice = 1;
    MixCommand c;
    c.kind = MixCommand::Kind::Play;
    c.voice = voice;
    c.clip = played.get();
    c.volume = std::clamp(volume, 0.0f, 1.0f);
    c.loop = loop;
    // The command carries only a raw pointer, so the owning reference is stored before Send lets
    // the mixing side see it.
    held[voice] = Held{std::move(played), false};
    Send(c);
    return voice;
}

void AudioMixer::Stop(VoiceId voice) { FadeOut(voice, 0.0f); }

void AudioMixer::FadeOut(VoiceId voice, float seconds) {
    auto it = held.find(voice);
    // Only the first stop of a voice counts: after FadeOut(v, 3), a Stop(v) changes nothing and
    // the three-second fade runs on. The entry stays in `held` until Poll collects it, because the
    // clip is still being read.
    if (it == held.end() || it->second.stopped) return;
    it->second.stopped = true;
    MixCommand c;
    c.kind = MixCommand::Kind::Stop;
    c.voice = voice;
    c.fadeSeconds = std::max(0.0f, seconds);
    Send(c);
}

void AudioMixer::StopAll() {
    for (auto& [id, h] : held) h.stopped = true;
    MixCommand c;
    c.kind = MixCommand::Kind::StopAll;
    Send(c);
}

void AudioMixer::SetVolume(VoiceId voice, float volume) {
    if (held.find(voice) == held.end()) return;
    MixCommand c;
    c.kind = MixCommand::Kind::SetVolume;
    c.voice = voice;
    c.volume = std::clamp(volume, 0.0f, 1.0f);
    Send(c);
}

void AudioMixer::SetMasterVolume(float volume) {
    MixCommand c;
    c.kind = MixCommand::Kind::SetMaster;
    c.volume = std::max(0.0f, volume);
    Send(c);
}

bool AudioMixer::IsPlaying(VoiceId voice) {
    Poll();
    auto it = held.find(voice);
    return it != held.end() && !it->second.stopped;
}

int AudioMixer::PlayingCount() {
    Poll();
    return static_cast<int>(std::count_if(held.begin(), held.end(), [](const auto& p) { return !p.second.stopped; }));
}

void AudioMixer::SetPaused(bool pause) {
    paused = pause;
    device.SetPaused(pause);
}

void AudioMixer::Advance(double seconds) {
    FlushBacklog();
    // Written as a negated comparison so that a NaN is turned away along with zero and negative
    // times.
    if (device.IsOpen() || paused || !(seconds > 0.0)) {
        Poll();
        return;
    }
    // The fraction is carried so that the clock doesn't drift: 1/32 s at 44100 Hz is 1378.125
    // frames, so seven calls mix 1378 and the eighth 1379.
    pendingFrames += seconds * core->OutputRate();
    const double whole = std::floor(pendingFrames);
    pendingFrames -= whole;
    int64_t frames = static_cast<int64_t>(whole);
    // `scratch` holds a single block, so longer spans are mixed over it piece by piece.
    while (frames > 0) {
        const int n = static_cast<int>(std::min<int64_t>(frames, MixerCore::BlockFrames));
        Render(scratch.data(), n);
        frames -= n;
    }
    Poll();
}

void AudioMixer::Render(float* out, int frames) {
    if (device.IsOpen()) {
        Log::Error("audio: Render called while the device owns the clock");
        return;
    }
    // Backlogged commands go out block by block, as the queue empties, so none waits a whole frame.
    for (int done = 0; done < frames;) {
        FlushBacklog();
        const int n = std::min(MixerCore::BlockFrames, frames - done);
        core->Render(out + static_cast<size_t>(done) * 2, n);
        done += n;
    }
}

double AudioMixer::Time() const {
    return secondsBefore + static_cast<double>(core->FramesRendered() - framesAtRate) / core->OutputRate();
}

}  // namespace engine
