// Time: frame clock advance.
#include "engine/core/time.h"

#include <algorithm>

namespace engine {

void Time::AdvanceFrame(double frameSeconds) {
    frameSeconds = std::max(0.0, frameSeconds);
    unscaledDeltaTime = static_cast<float>(frameSeconds);
    // The clocks add the double-precision step so that due times (also
    // doubles) meet them exactly; deltaTime is the same step in float.
    const double scaled = std::min<double>(frameSeconds, maximumDeltaTime) * timeScale;
    deltaTime = static_cast<float>(scaled);
    unscaledTime += frameSeconds;
    realtimeSinceStartup += frameSeconds;
    time += scaled;
    timeSinceLevelLoad += scaled;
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
