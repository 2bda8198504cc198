// MixerCore: command application, voice mix with fades, limiter.
#include "engine/audio/mixer_core.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/pcm16.h"

namespace engine {
namespace {

/// Peak the limiter holds the sum under; the soft knee above it never reaches 1.
constexpr float LimiterCeiling = 0.95f;
/// Knee where the soft clip starts bending the waveform.
constexpr float KneeStart = 0.75f;

/// Identity below the knee, then a smooth tanh-shaped approach to 1.
inline float SoftClip(float x) {
    const float a = std::fabs(x);
    if (a <= KneeStart) return x;
    const float range = 1.0f - KneeStart;
    const float shaped = KneeStart + range * std::tanh((a - KneeStart) / range);
    return x < 0.0f ? -shaped : shaped;
}

}  // namespace

MixerCore::MixerCore(int rate) : outputRate(rate > 0 ? rate : 48000) { SetOutputRate(outputRate); }

void MixerCore::SetOutputRate(int rate) {
    if (rate <= 0) return;
    outputRate = rate;
    // The limiter recovers with a ~120 ms time constant whatever the rate.
    limiterRelease = std::exp(-1.0f / (0.12f * static_cast<float>(rate)));
    for (Voice& v : voices) {
        if (v.id != 0 && v.rate != rate) Finish(v);
    }
}

void MixerCore::Apply(const MixCommand& c) {
    switch (c.kind) {
    case MixCommand::Kind::Play: {
        Voice* slot = nullptr;
        for (Voice& v : voices) {
            if (v.id == 0) {
                slot = &v;
                break;
            }
        }
        const AudioClip* clip = c.clip;
        if (slot == nullptr || clip == nullptr || !clip->Valid() || clip->samples() == 0 ||
            clip->sampleRate != outputRate) {
            // Refused or empty: it ends at once; the main thread learns of it like any end.
            // The ended queue holds more than the command queue plus every slot, and the
            // main thread drains it before each push, so this report always fits.
            if (slot == nullptr) refused.fetch_add(1, std::memory_order_relaxed);
            ended.Push(c.voice);
            return;
        }
        *slot = Voice{};
        slot->id = c.voice;
        slot->data = clip->data.empty() ? nullptr : clip->data.data();
        slot->pcm = clip->data.empty() ? clip->pcm16.data() : nullptr;
        slot->frames = clip->samples();
        slot->channels = clip->channels;
        slot->rate = clip->sampleRate;
        slot->volume = slot->targetVolume = c.volume;
        slot->loop = c.loop;
        return;
    }
    case MixCommand::Kind::Stop:
        for (Voice& v : voices) {
            if (v.id == c.voice && !v.finished) FadeOut(v, c.fadeSeconds);
        }
        return;
    case MixCommand::Kind::StopAll:
        for (Voice& v : voices) {
            if (v.id != 0 && !v.finished) FadeOut(v, 0.0f);
        }
        return;
    case MixCommand::Kind::SetVolume:
        for (Voice& v : voices) {
            if (v.id == c.voice) v.targetVolume = c.volume;
        }
        return;
    case MixCommand::Kind::SetMaster:
        masterVolume = c.volume;
        return;
    }
}

void MixerCore::FadeOut(Voice& v, float seconds) {
    const double wanted = std::min(static_cast<double>(seconds) * outputRate, 1e9);  // NaN and negatives: one block
    const int frames = wanted > BlockFrames ? static_cast<int>(wanted) : BlockFrames;
    // A voice already fading keeps the sooner end: a stop never lengthens a fade.
    if (v.fading && v.fadeFrames <= frames) return;
    v.fading = true;
    v.fadeFrames = frames;
    v.fadeStep = v.fadeGain / static_cast<float>(frames);
}

void MixerCore::Finish(Voice& v) {
    v.finished = true;
    v.data = nullptr;  // the clip may be freed as soon as the end is reported
    v.pcm = nullptr;
}

void MixerCore::ReportFinished() {
    for (Voice& v : voices) {
        if (v.id != 0 && v.finished && ended.Push(v.id)) v = Voice{};
    }
}

void MixerCore::MixVoice(Voice& v, float* mix, int frames) {
    // The volume ramps to its new value over this block; a stopped voice also
    // falls along its fade, frame by frame, and ends when the fade does.
    const bool over = v.pcm != nullptr ? MixSamples(v, v.pcm, 1.0f / Pcm16FullScale, mix, frames)
                                       : MixSamples(v, v.data, 1.0f, mix, frames);
    v.volume = v.targetVolume;
    if (over || (!v.loop && v.position >= v.frames)) Finish(v);
}

template <typename Sample>
bool MixerCore::MixSamples(Voice& v, const Sample* d, float scale, float* mix, int frames) {
    // A packed sample's scale rides on the gain: one multiply a frame, not one a sample.
    const float from = v.volume * scale;
    const float slope = (v.targetVolume - v.volume) * scale / static_cast<float>(frames);
    const bool stereo = v.channels == 2;
    int pos = v.position;
    bool over = false;
    for (int i = 0; i < frames; ++i) {
        if (pos >= v.frames) {
            if (!v.loop) {
                over = true;
                break;
            }
            pos = 0;
        }
        float gain = from + slope * static_cast<float>(i);
        if (v.fading) {
            gain *= v.fadeGain;
            v.fadeGain = std::max(0.0f, v.fadeGain - v.fadeStep);
        }
        const Sample* f = d + static_cast<size_t>(pos) * (stereo ? 2 : 1);
        const float left = static_cast<float>(f[0]);
        mix[i * 2] += left * gain;
        mix[i * 2 + 1] += (stereo ? static_cast<float>(f[1]) : left) * gain;
        ++pos;
        if (v.fading && --v.fadeFrames == 0) {
            over = true;
            break;
        }
    }
    v.position = pos;
    return over;
}

void MixerCore::Limit(float* mix, int frames) {
    // Peak follower with instant attack: the gain never lets the sum past the ceiling,
    // and it recovers slowly, so stacked one-shots duck smoothly instead of clipping.
    float env = limiterEnvelope;
    for (int i = 0; i < frames; ++i) {
        float& l = mix[i * 2];
        float& r = mix[i * 2 + 1];
        l *= masterVolume;
        r *= masterVolume;
        const float peak = std::max(std::fabs(l), std::fabs(r));
        env = peak > env ? peak : env * limiterRelease;
        if (env > LimiterCeiling) {
            const float gain = LimiterCeiling / env;
            l *= gain;
            r *= gain;
        }
        l = SoftClip(l);
        r = SoftClip(r);
    }
    limiterEnvelope = env;
}

void MixerCore::Render(float* out, int frames) {
    int done = 0;
    while (done < frames) {
        MixCommand c;
        while (commands.Pop(c)) Apply(c);
        const int n = std::min(BlockFrames, frames - done);
        float* mix = out + static_cast<size_t>(done) * 2;
        std::memset(mix, 0, sizeof(float) * 2 * static_cast<size_t>(n));
        for (Voice& v : voices) {
            if (v.id != 0 && !v.finished) MixVoice(v, mix, n);
        }
        Limit(mix, n);
        ReportFinished();
        done += n;
        framesRendered.fetch_add(static_cast<uint64_t>(n), std::memory_order_release);
    }
}

}  // namespace engine
