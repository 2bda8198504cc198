// Reading a headless mixer's output in tests: run its clock on, then take the
// next sample, as a listener would hear it at that moment.
#pragma once

#include "engine/audio/audio_mixer.h"

namespace audiotest {

/// The left output sample after `seconds` more of `mixer`'s headless clock.
inline float SampleAfter(engine::AudioMixer& mixer, double seconds) {
    mixer.Advance(seconds);
    float frame[2];
    mixer.Render(frame, 1);
    return frame[0];
}

}  // namespace audiotest
