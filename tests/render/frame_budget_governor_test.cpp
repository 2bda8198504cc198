// The frame-budget governor against synthetic devices: a table of what each
// step of the ladder costs a frame, scaled by the machine's load over time.
#include "engine/render/frame_budget_governor.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

/// A device: the cost of a frame at a step, at a time (seconds).
using Device = std::function<double(int step, double time)>;

/// Per step (the ladder's seven): a device about a third too slow for the full picture at 60 fps.
const double kSlowPhone[] = {26, 20, 12, 10, 8, 6, 4};

struct GovernedRun {
    FrameBudgetGovernor governor;
    double time = 0;
    std::vector<std::pair<double, int>> changes;  ///< (time, new step)

    explicit GovernedRun(int start = 0) : governor(start) {}
    /// Plays `seconds` of frames at 60 Hz on `device`.
    void Play(const Device& device, double seconds) {
        for (const double end = time + seconds; time < end; time += 1.0 / 60) {
            if (governor.AddFrame(device(governor.Step(), time), 1.0 / 60)) changes.emplace_back(time, governor.Step());
        }
    }
};

double SlowPhone(int step, double) { return kSlowPhone[step]; }

TEST(FrameBudgetGovernorTest, FindsTheCeilingFromTheTopAndStaysThere) {
    LogCapture log;
    GovernedRun run;
    run.Play(SlowPhone, 120);
    EXPECT_EQ(run.governor.Step(), 2) << "12 ms is the dearest step within 60 fps";
    ASSERT_EQ(run.changes.size(), 2u) << "down twice, then no flicker";
    EXPECT_LT(run.changes.back().first, 2.0) << "the ceiling is found within the first seconds";
    int logged = 0;
    for (const auto& line : log.Lines()) logged += line.find("render: quality step") != std::string::npos;
    EXPECT_EQ(logged, 2) << "one log line per change";
    EXPECT_TRUE(log.Contains("quality step 2 \"no MSAA\""));
}

TEST(FrameBudgetGovernorTest, ClimbsBackWhenTheLoadGoesAndStepsDownWhenItReturns) {
    // Another app takes the CPU for the first and last minute: every frame costs twice as much then.
    const Device loaded = [](int step, double t) { return kSlowPhone[step] * 0.45 * ((t < 60 || t >= 120) ? 2 : 1); };
    GovernedRun run;
    run.Play(loaded, 60);
    EXPECT_EQ(run.governor.Step(), 2);
    run.Play(loaded, 60);
    EXPECT_EQ(run.governor.Step(), 0) << "11.7 ms for the full picture fits again";
    run.Play(loaded, 60);
    EXPECT_EQ(run.governor.Step(), 2);
    EXPECT_LE(run.changes.size(), 6u);
}

TEST(FrameBudgetGovernorTest, AStepThatKeepsFailingIsRetriedLessAndLessOften) {
    // For 2 s in every 5 the load dips: the step below looks cheap enough
    // to try the one above, which then overruns again.
    const Device dipping = [](int step, double t) {
        const bool dip = t > 10 && static_cast<int>(t) % 5 < 2;
        return dip && step == 2 ? 5.0 : kSlowPhone[step];
    };
    GovernedRun run;
    run.Play(dipping, 300);
    std::vector<double> ups;
    for (size_t i = 1; i < run.changes.size(); ++i) {
        if (run.changes[i].second < run.changes[i - 1].second) ups.push_back(run.changes[i].first);
    }
    ASSERT_GE(ups.size(), 2u) << "the dips do make it try the step above";
    EXPECT_LE(ups.size(), 8u) << "not a try every dip (60 in 300 s)";
    for (size_t i = 2; i < ups.size(); ++i) {
        EXPECT_GE(ups[i] - ups[i - 1], ups[i - 1] - ups[i - 2] - 3) << "the waits between tries grow";
    }
    EXPECT_GE(run.governor.Step(), 1);
}

TEST(FrameBudgetGovernorTest, PinnedStepsAndHoldsAreHonoured) {
    LogCapture log;
    GovernedRun run;
    run.governor.Pin(4);
    EXPECT_EQ(run.governor.Step(), 4);
    run.Play([](int, double) { return 100.0; }, 10);
    run.Play([](int, double) { return 1.0; }, 30);
    EXPECT_EQ(run.governor.Step(), 4) << "pinned: neither slow nor fast frames move it";
    EXPECT_TRUE(run.changes.empty());

    run.governor.Pin(-1);
    run.governor.Hold(true);
    run.Play([](int, double) { return 40.0; }, 10);
    EXPECT_EQ(run.governor.Step(), 4) << "held (a ball in flight): no change however slow";
    run.governor.Hold(false);
    run.Play([](int, double) { return 40.0; }, 0.1);
    EXPECT_EQ(run.governor.Step(), 5) << "released: the overrun is acted on at once";
}

TEST(FrameBudgetGovernorTest, ThirtyFramesASecondGiveTwiceTheBudget) {
    GovernedRun at30, at60;
    at30.governor.SetTargetFps(30);
    at30.Play(SlowPhone, 20);
    at60.Play(SlowPhone, 20);
    EXPECT_EQ(at30.governor.Step(), 0) << "26 ms fits 33.3 ms";
    EXPECT_EQ(at60.governor.Step(), 2);
}

TEST(FrameBudgetGovernorTest, StepsAreFoundByNumberOrName) {
    const struct {
        const char* text;
        int step;
    } cases[] = {{"0", 0}, {"full picture", 0}, {"No MSAA", 2}, {"6", 6}, {"7", -1}, {"-1", -1}, {"fast", -1}};
    for (const auto& c : cases) EXPECT_EQ(FrameBudgetGovernor::FindStep(c.text), c.step) << c.text;
    EXPECT_EQ(FrameBudgetGovernor::Ladder().front().msaaSamples, 4) << "the full picture is the top";
    EXPECT_EQ(FrameBudgetGovernor::Ladder().front().pixelLights, 1);
}

}  // namespace
}  // namespace engine
