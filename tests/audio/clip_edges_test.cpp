// Clip edges: a clip that sits off zero and stops mid-wave (the way a
// composition may end) comes out centred on zero, starting and ending at
// rest, and untouched in between but for the offset. Stereo channels are
// centred each on its own; a clip shorter than the fades is faded, not overrun.
#include "engine/audio/clip_edges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine {
namespace {

// `frames` frames of sin(phase) + offset per channel, at 1000 Hz.
AudioClip Wave(int frames, int channels, std::vector<float> offsets) {
    std::vector<float> data;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) data.push_back(0.5f * std::sin(0.3f * float(i) + 1.0f) + offsets[c]);
    return AudioClip("wave", data, channels, 1000);
}

TEST(ClipEdges, OffsetsGoAndTheEndsComeToRest) {
    const struct {
        int frames, channels;
        std::vector<float> offsets;
    } cases[] = {{2000, 1, {0.3f}}, {2000, 2, {-0.2f, 0.1f}}, {6, 1, {0.4f}}};
    for (const auto& c : cases) {
        AudioClip clip = Wave(c.frames, c.channels, c.offsets);
        const AudioClip raw = clip;
        SealClipEdges(clip, 0.002f, 0.02f);  // 2 and 20 frames at 1000 Hz
        for (int ch = 0; ch < c.channels; ++ch) {
            double mean = 0;
            for (int i = 0; i < c.frames; ++i) mean += clip.data[size_t(i) * c.channels + ch];
            mean /= c.frames;
            if (c.frames >= 100) {  // a few frames: the fades move it
                EXPECT_NEAR(mean, 0, 0.01) << "channel " << ch;
            }
            EXPECT_EQ(clip.data[size_t(ch)], 0.0f);
            EXPECT_EQ(clip.data[size_t(c.frames - 1) * c.channels + ch], 0.0f);
        }
        if (c.frames < 100) continue;
        // Away from the fades only the offset has changed (the mean of a sine over 2 s is near 0).
        const size_t mid = size_t(c.frames / 2) * c.channels;
        EXPECT_NEAR(clip.data[mid], raw.data[mid] - c.offsets[0], 0.01f);
    }
}

}  // namespace
}  // namespace engine
