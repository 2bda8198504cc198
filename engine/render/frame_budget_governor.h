// FrameBudgetGovernor: holds the frame rate by choosing the picture's
// quality from a short ladder of steps, the full picture at the top. It is
// fed every frame's own cost (the wall time the frame's work took: on a
// software rasteriser that is the drawing too) and finds the device's ceiling
// by measuring: it starts where it is put (the top, in the app) and steps down
// while frames overrun the budget, up again when the frames leave room for the
// step above. Against flicker, a step that failed after being tried again is
// not retried for a while that doubles with every failure; no change is made
// while held (a ball in flight would show it). Each change is logged once.
// Pure logic: Apply() hands the chosen step to the display and QualitySettings.
// Depends on: core (log, engine context), render (Display, QualitySettings).
#pragma once

#include <string>
#include <vector>

namespace engine {

class Display;

/// One rung of the quality ladder.
struct QualityStep {
    const char* name;
    int msaaSamples;          ///< of the 3D picture (0: none)
    int pixelLights;          ///< QualitySettings::pixelLightCount
    int reflectionDivisor;    ///< the mirrors' texture size is their own divided by this
    int reflectionInterval;   ///< the mirrors redraw at most every this many frames
    float renderScale;        ///< of the 3D picture (Display::SetRenderScale)
};

class FrameBudgetGovernor {
public:
    /// The ladder, from the full picture (step 0) down.
    static const std::vector<QualityStep>& Ladder();
    /// The step closest to a device's defaults (what the game drew before it was governed).
    static int DefaultStep(bool softwareRasteriser);
    /// The step of that name or number ("2", "no msaa"); -1 when there is none.
    static int FindStep(const std::string& nameOrNumber);

    explicit FrameBudgetGovernor(int startStep = 0);
    /// The run's governor (an engine-context service): the frame loop feeds
    /// it, the game holds it while a change would show.
    static FrameBudgetGovernor& Current();

    /// Frames per second to hold: 60, or 30 to save the battery.
    void SetTargetFps(int fps);
    int TargetFps() const { return targetFps; }
    double BudgetMs() const { return 1000.0 / targetFps; }
    /// Pins the ladder at `step` (-1: measure and choose).
    void Pin(int step);
    bool Pinned() const { return pinned; }
    /// While held, frames are measured but the step does not change.
    void Hold(bool hold) { held = hold; }
    bool Held() const { return held; }

    /// Feeds one frame's own cost in ms; `seconds` is the wall time since the
    /// frame before (the governor's clock). True when the step changed.
    bool AddFrame(double costMs, double seconds);
    int Step() const { return step; }
    const QualityStep& CurrentStep() const { return Ladder()[static_cast<size_t>(step)]; }
    /// Changes of step so far.
    int Changes() const { return changes; }

    /// Puts the current step into force: the display's MSAA and render scale,
    /// the pixel lights and the mirrors' size and rate.
    void Apply(Display& display) const;

    /// Frames measured at a step before it is judged (after the frames a change needs to settle).
    static constexpr int kWindow = 30;
    static constexpr int kSettleFrames = 10;
    /// The share of the budget a frame's measured work may take: the rest of
    /// the frame (events, the swap) is not in the measured span.
    static constexpr double kDownAt = 0.92;
    /// A step up is tried when the frames at it are expected within this share of the budget.
    static constexpr double kUpAt = 0.8;
    /// Seconds before a step that failed on its retry is tried again; doubled at each failure.
    static constexpr double kFirstBackoff = 4, kMaxBackoff = 128;
    /// A step that overruns within this many seconds of being reached from below failed its retry.
    static constexpr double kFailedRetryWithin = 10;

private:
    void ChangeTo(int next, double p90);
    int step = 0;
    int targetFps = 60;
    bool pinned = false, held = false;
    int changes = 0;
    double clock = 0;             ///< seconds fed so far
    int settle = kSettleFrames;   ///< frames still ignored after a change
    std::vector<double> window;   ///< costs at the current step, at most the last kWindow * 4
    int cameFrom = -1;            ///< the step left at the last change, until the new one is measured
    double leftAt = 0;            ///< the p90 measured at the step left (0: pinned, not measured)
    std::vector<double> ratio;    ///< per step: its cost over the next step's, as last compared (0: never)
    std::vector<double> retryAt;  ///< no step up to a step before this time
    std::vector<double> backoff;  ///< the next wait for each step after it fails
    std::vector<double> cameUpAt; ///< when each step was last reached from below (-1: not so)
};

}  // namespace engine
