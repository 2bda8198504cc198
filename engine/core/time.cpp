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

}  // namespace engine
