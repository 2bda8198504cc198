// Time: the clocks of a frame. deltaTime = min(frame time, 1/3 s) × timeScale;
// unscaled values are the frame time itself. Inside FixedUpdate, deltaTime
// reads fixedDeltaTime. Headless runs advance every clock by a fixed step.
// The clocks belong to the engine context; these names are views of them
// (EngineContext::Reset puts them back to their start).
// Depends on: engine_context.h.
#pragma once

#include "engine/core/engine_context.h"

namespace engine {

class Time {
public:
    static constinit inline float& deltaTime = detail::ContextClocks().deltaTime;
    static constinit inline float& unscaledDeltaTime = detail::ContextClocks().unscaledDeltaTime;
    static constinit inline double& time = detail::ContextClocks().time;                  ///< scaled game time since start
    static constinit inline double& unscaledTime = detail::ContextClocks().unscaledTime;  ///< unscaled game time since start
    static constinit inline double& realtimeSinceStartup = detail::ContextClocks().realtimeSinceStartup;
    static constinit inline double& timeSinceLevelLoad = detail::ContextClocks().timeSinceLevelLoad;  ///< scaled time since the scene loaded
    static constinit inline float& fixedDeltaTime = detail::ContextClocks().fixedDeltaTime;
    static constinit inline double& fixedTime = detail::ContextClocks().fixedTime;  ///< scaled time of the last fixed step
    static constinit inline float& timeScale = detail::ContextClocks().timeScale;
    static constinit inline float& maximumDeltaTime = detail::ContextClocks().maximumDeltaTime;
    static constinit inline int& targetFrameRate = detail::ContextClocks().targetFrameRate;  ///< -1: as the platform likes
    static constinit inline unsigned long long& frameCount = detail::ContextClocks().frameCount;
    static constinit inline bool& inFixedTimeStep = detail::ContextClocks().inFixedTimeStep;

    /// Advances the clocks by one frame of `frameSeconds` (wall-clock length).
    static void AdvanceFrame(double frameSeconds);
};

}  // namespace engine
