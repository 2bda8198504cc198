// Time: the clocks of a frame. deltaTime = min(frame time, 1/3 s) × timeScale;
// unscaled values are the frame time itself. Inside FixedUpdate, deltaTime
// reads fixedDeltaTime. Headless runs advance every clock by a fixed step.
// Depends on: nothing.
#pragma once

namespace engine {

class Time {
public:
    static inline float deltaTime = 0;
    static inline float unscaledDeltaTime = 0;
    static inline double time = 0;                ///< scaled game time since start
    static inline double unscaledTime = 0;        ///< unscaled game time since start
    static inline double realtimeSinceStartup = 0;
    static inline double timeSinceLevelLoad = 0;  ///< scaled time since the scene loaded
    static inline float fixedDeltaTime = 0.02f;
    static inline double fixedTime = 0;           ///< scaled time of the last fixed step
    static inline float timeScale = 1;
    static inline float maximumDeltaTime = 1.0f / 3.0f;
    static inline int targetFrameRate = -1;       ///< -1: as the platform likes
    static inline unsigned long long frameCount = 0;
    static inline bool inFixedTimeStep = false;

    /// Advances the clocks by one frame of `frameSeconds` (wall-clock length).
    static void AdvanceFrame(double frameSeconds);
    /// Back to zero, for tests and a fresh run.
    static void Reset();
};

}  // namespace engine
