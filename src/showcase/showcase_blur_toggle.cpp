// ShowcaseBlurToggle: the timer.
#include "src/showcase/showcase_blur_toggle.h"

#include <cmath>

#include "engine/core/time.h"

namespace game {

using namespace engine;

// Accumulates game time and enables the effect in the later part of each cycle: with 4 s and 2 s,
// clock 11 gives 5, so blurred.
void ShowcaseBlurToggle::Update() {
    if (!target) return;
    clock += Time::deltaTime;
    // Keeps fmod's divisor above zero when both durations are 0.
    const float period = std::max(sharpSeconds + blurredSeconds, 1e-3f);
    const bool blurred = std::fmod(clock, period) >= sharpSeconds;
    if (target->GetEnabled() != blurred) target->SetEnabled(blurred);
}

}  // namespace game
