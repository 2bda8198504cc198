// MixerCore: command application, resampling voice mix, limiter.
#include "engine/audio/mixer_core.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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
        if (v.id != 0) v.step = static_cast<double>(v.sourceRate) / rate;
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
        if (slot == nullptr || clip == nullptr || !clip->Valid() || clip->samples() == 0) {
            // Refused or empty: it ends at once; the main thread learns of it like any end.
            // The ended queue holds more than the command queue plus every slot, and the
            // main thread drains it before each push, so this report always fits.
            if (slot == nullptr) refused.fetch_add(1, std::memory_order_relaxed);
            ended.Push(c.voice);
            return;
        }
        *slot = Voice{};
        slot->id = c.voice;
        slot->data = clip->data.data();
        slot->frames = clip->samples();
        slot->channels = clip->channels;
        slot->sourceRate = clip->sampleRate;
        slot->step = static_cast<double>(clip->sampleRate) / outputRate;
        slot->volume = slot->targetVolume = c.volume;
        slot->loop = c.loop;
        return;
    }
    case MixCommand::Kind::Stop:
        for (Voice& v : voices) {
            if (v.id == c.voice && !v.finished) v.stopping = true;
        }
        return;
    case MixCommand::Kind::StopAll:
        for (Voice& v : voices) {
            if (v.id != 0 && !v.finished) v.stopping = true;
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

void MixerCore::Finish(Voice& v) {
    v.finished = true;
    v.data = nullptr;  // the clip may be freed as soon as the end is reported
}

void MixerCore::ReportFinished() {
    for (Voice& v : voices) {
        if (v.id != 0 && v.finished && ended.Push(v.id)) v = Voice{};
    }
}

void MixerCore::MixVoice(Voice& v, float* mix, int frames) {
    // A stopping voice fades to silence over this block; others ramp to their new volume.
    const float from = v.volume;
    const float to = v.stopping ? 0.0f : v.targetVolume;
    const float slope = (to - from) / static_cast<float>(frames);
    const double end = static_cast<double>(v.frames);
    const int last = v.frames - 1;
    const float* d = v.data;
    double pos = v.position;
    int i = 0;
    for (; i < frames; ++i) {
        if (pos >= end) {
            if (!v.loop) break;
            pos = std::fmod(pos, end);
        }
        const int idx = static_cast<int>(pos);
        const float t = static_cast<float>(pos - idx);
        // Past the last frame a one-shot interpolates towards silence, a loop towards its start.
        const int nextIdx = idx < last ? idx + 1 : (v.loop ? 0 : -1);
        const float gain = from + slope * static_cast<float>(i);
        float l, r;
        if (v.channels == 1) {
            const float a = d[idx];
            const float b = nextIdx >= 0 ? d[nextIdx] : 0.0f;
            l = r = a + (b - a) * t;
        } else {
            const float al = d[idx * 2], ar = d[idx * 2 + 1];
            const float bl = nextIdx >= 0 ? d[nextIdx * 2] : 0.0f;
            const float br = nextIdx >= 0 ? d[nextIdx * 2 + 1] : 0.0f;
            l = al + (bl - al) * t;
            r = ar + (br - ar) * t;
        }
        mix[i * 2] += l * gain;
        mix[i * 2 + 1] += r * gain;
        pos += v.step;
    }
    v.position = pos;
    v.volume = to;
    if (i < frames || v.stopping || (!v.loop && pos >= end)) Finish(v);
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
