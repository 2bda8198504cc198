// Clip edges: mean removal and end fades.
#include "engine/audio/clip_edges.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Works in place on the interleaved float samples, channel by channel. The mean goes first,
// because subtracting it after the fades would push the silenced outer samples off zero again.
void SealClipEdges(AudioClip& clip, float fadeIn, float fadeOut) {
    const int frames = clip.samples(), ch = clip.channels;
    if (frames <= 0 || ch <= 0) return;
    for (int c = 0; c < ch; ++c) {
        double sum = 0;
        for (int i = 0; i < frames; ++i) sum += clip.data[static_cast<size_t>(i) * ch + c];
        const float mean = static_cast<float>(sum / frames);
        for (int i = 0; i < frames; ++i) clip.data[static_cast<size_t>(i) * ch + c] -= mean;
    }
    auto fadeFrames = [&](float seconds) {
        // At 48000 Hz, 0.02 s is 960 frames, but a clip of 1000 frames gets 250; the quarter limit
        // keeps the two fades from overlapping. A result of 0 skips the loop, so gain never
        // divides by zero.
        return std::clamp(static_cast<int>(std::lround(seconds * static_cast<float>(clip.sampleRate))), 0, frames / 4);
    };
    const int in = fadeFrames(fadeIn), out = fadeFrames(fadeOut);
    // Raised cosine from 0 at the outer sample to 1 just past the fade.
    auto gain = [](int k, int n) { return 0.5f - 0.5f * std::cos(3.14159265f * static_cast<float>(k) / static_cast<float>(n)); };
    for (int i = 0; i < in; ++i)
        for (int c = 0; c < ch; ++c) clip.data[static_cast<size_t>(i) * ch + c] *= gain(i, in);
    for (int i = 0; i < out; ++i)
        for (int c = 0; c < ch; ++c) clip.data[static_cast<size_t>(frames - 1 - i) * ch + c] *= gain(i, out);
}

}  // namespace engine
