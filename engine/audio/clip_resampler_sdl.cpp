// Clip resampler, SDL2 back end: SDL_AudioCVT converts the whole clip (or a
// loop with a margin of itself on both sides) in one call. Implements
// ResampleClip. Safe on any thread: SDL's converter keeps no state of its own
// between calls, and SDL need not be initialised for it.
// Depends on: SDL2 (audio conversion), clip_resampler.h, engine/core/log.h.
#include "engine/audio/clip_resampler.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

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

}  // namespace

std::shared_ptr<AudioClip> ResampleClip(const AudioClip& clip, int rate, bool loop) {
    if (!clip.Valid() || rate <= 0) return Refuse(clip, rate, "not a playable layout");
    const int ch = clip.channels, frames = clip.samples(), from = clip.sampleRate;
    if (frames == 0 || from == rate) return std::make_shared<AudioClip>(clip.name, clip.data, ch, rate);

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
            std::memcpy(&work[static_cast<size_t>(i * ch)], &clip.data[static_cast<size_t>(src * ch)], sizeof(float) * ch);
        }
    } else {
        std::memcpy(work.data(), clip.data.data(), sizeof(float) * clip.data.size());
    }
    cvt.buf = reinterpret_cast<Uint8*>(work.data());
    cvt.len = static_cast<int>(bytes);
    if (SDL_ConvertAudio(&cvt) < 0) return Refuse(clip, rate, SDL_GetError());

    const long long converted = cvt.len_cvt / (ch * static_cast<long long>(sizeof(float)));
    const long long first = margin * rate / from;
    long long count = converted - first;
    if (loop) count = std::min(count, std::llround(static_cast<double>(frames) * rate / from));
    if (count <= 0) return Refuse(clip, rate, "nothing came out");
    std::vector<float> out(work.begin() + first * ch, work.begin() + (first + count) * ch);
    return std::make_shared<AudioClip>(clip.name, std::move(out), ch, rate);
}

}  // namespace engine
