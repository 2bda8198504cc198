// Clip resampler, SDL2 back end: SDL_AudioCVT converts the whole clip (or a
// loop with a margin of itself on both sides) in one call. Implements
// ResampleClip. Safe on any thread: SDL's converter keeps no state of its own
// between calls, and SDL need not be initialised for it.
// Depends on: SDL2 (audio conversion), clip_resampler.h, pcm16.h, engine/core/log.h.
#include "engine/audio/clip_resampler.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>
#include <vector>

#include "engine/audio/pcm16.h"
#include "engine/core/log.h"

namespace engine {
namespace {

/// Input frames the converter sees past each end of a loop: more than its
/// filter reaches at any ratio (a few dozen frames).
constexpr int kLoopMarginFrames = 64;

std::shared_ptr<AudioClip> Refuse(const AudioClip& clip, int rate, const std::string& why) {
    Log::Warning("audio: clip '" + clip.name + "' cannot be converted from " + std::to_string(clip.sampleRate) +
                 " to " + std::to_string(rate) + " Hz (" + why + ")");
    return nullptr;
}

/// The first `count` frames at `work`, packed into a clip named as `clip`.
std::shared_ptr<AudioClip> Packed(const AudioClip& clip, const float* work, long long count, int rate) {
    std::vector<int16_t> pcm(static_cast<size_t>(count * clip.channels));
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = PackSample(work[i]);
    return AudioClip::FromPcm16(clip.name, std::move(pcm), clip.channels, rate);
}

}  // namespace

std::shared_ptr<AudioClip> ResampleClip(const AudioClip& clip, int rate, bool loop) {
    if (!clip.Valid() || rate <= 0) return Refuse(clip, rate, "not a playable layout");
    const int ch = clip.channels, frames = clip.samples(), from = clip.sampleRate;
    if (frames == 0 || from == rate) {
        if (clip.data.empty()) return AudioClip::FromPcm16(clip.name, clip.pcm16, ch, rate);
        return Packed(clip, clip.data.data(), frames, rate);
    }

    // The margin is a whole number of the rates' common periods, so the clip's
    // first frame lands exactly on an output frame and the copy cuts there.
    const int period = from / std::gcd(from, rate);
    const long long margin = loop ? static_cast<long long>(period) * ((kLoopMarginFrames + period - 1) / period) : 0;
    const long long total = frames + 2 * margin;

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(ch), from, AUDIO_F32SYS, static_cast<Uint8>(ch), rate) < 0)
        return Refuse(clip, rate, SDL_GetError());
    const long long bytes = total * ch * static_cast<long long>(sizeof(float));
    if (bytes * cvt.len_mult > INT_MAX) return Refuse(clip, rate, "too long");

    std::vector<float> work(static_cast<size_t>(total * ch * cvt.len_mult));
    if (loop) {
        for (long long i = 0; i < total; ++i) {
            const long long src = ((i - margin) % frames + frames) % frames;
            for (int c = 0; c < ch; ++c) work[static_cast<size_t>(i * ch + c)] = clip.Sample(static_cast<size_t>(src * ch + c));
        }
    } else {
        for (size_t i = 0; i < clip.SampleCount(); ++i) work[i] = clip.Sample(i);
    }
    cvt.buf = reinterpret_cast<Uint8*>(work.data());
    cvt.len = static_cast<int>(bytes);
    if (SDL_ConvertAudio(&cvt) < 0) return Refuse(clip, rate, SDL_GetError());

    const long long converted = cvt.len_cvt / (ch * static_cast<long long>(sizeof(float)));
    const long long first = margin * rate / from;
    long long count = converted - first;
    if (loop) count = std::min(count, std::llround(static_cast<double>(frames) * rate / from));
    if (count <= 0) return Refuse(clip, rate, "nothing came out");
    return Packed(clip, work.data() + first * ch, count, rate);
}

}  // namespace engine
