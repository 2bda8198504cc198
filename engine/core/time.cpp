// Time: frame clock advance.
#include "engine/core/time.h"

#include <algorithm>

namespace engine {

void Time::AdvanceFrame(double frameSeconds) {
    frameSeconds = std::max(0.0, frameSeconds);
    unscaledDeltaTime = static_cast<float>(frameSeconds);
    deltaTime = static_cast<float>(std::min<double>(frameSeconds, maximumDeltaTime) * timeScale);
    unscaledTime += frameSeconds;
    realtimeSinceStartup += frameSeconds;
    time += deltaTime;
    timeSinceLevelLoad += deltaTime;
    ++frameCount;
}

void Time::Reset() {
    deltaTime = unscaledDeltaTime = 0;
    time = unscaledTime = realtimeSinceStartup = timeSinceLevelLoad = fixedTime = 0;
    fixedDeltaTime = 0.02f;
    timeScale = 1;
    targetFrameRate = -1;
    frameCount = 0;
    inFixedTimeStep = false;
}

}  // namespace engine
