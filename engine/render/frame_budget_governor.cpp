// FrameBudgetGovernor: the ladder and the decisions to move on it.
#include "engine/render/frame_budget_governor.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/core/engine_context.h"
#include "engine/core/log.h"
#include "engine/render/display.h"
#include "engine/render/quality_settings.h"

namespace engine {

namespace {
/// The 90th percentile of the last `n` values of `v`.
double P90(const std::vector<double>& v, size_t n) {
    std::vector<double> last(v.end() - static_cast<std::ptrdiff_t>(std::min(n, v.size())), v.end());
    if (last.empty()) return 0;
    const size_t k = last.size() * 9 / 10;
    std::nth_element(last.begin(), last.begin() + static_cast<std::ptrdiff_t>(k), last.end());
    return last[k];
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
}  // namespace

const std::vector<QualityStep>& FrameBudgetGovernor::Ladder() {
    // Cheapest loss first: the pixel light shows only as a highlight's shape,
    // MSAA as the edges' smoothness, the mirror's size and rate in a blurred,
    // faint reflection; the 3D picture's scale blurs everything, so it comes last.
    static const std::vector<QualityStep> ladder{
        {"full picture", 4, 1, 1, 1, 1.0f},
        {"no pixel light", 4, 0, 1, 1, 1.0f},
        {"no MSAA", 0, 0, 1, 1, 1.0f},
        {"mirror halved", 0, 0, 2, 2, 1.0f},
        {"picture at 85 %", 0, 0, 2, 2, 0.85f},
        {"picture at 70 %", 0, 0, 2, 2, 0.7f},
        {"picture at 50 %", 0, 0, 2, 2, 0.5f},
    };
    return ladder;
}

int FrameBudgetGovernor::DefaultStep(bool softwareRasteriser) {
    return softwareRasteriser ? FindStep("no MSAA") : 0;
}

int FrameBudgetGovernor::FindStep(const std::string& nameOrNumber) {
    const auto& ladder = Ladder();
    const std::string want = Lower(nameOrNumber);
    for (size_t i = 0; i < ladder.size(); ++i) {
        if (want == std::to_string(i) || want == Lower(ladder[i].name)) return static_cast<int>(i);
    }
    return -1;
}

FrameBudgetGovernor::FrameBudgetGovernor(int startStep)
    : step(std::clamp(startStep, 0, static_cast<int>(Ladder().size()) - 1)),
      ratio(Ladder().size(), 0),
      retryAt(Ladder().size(), 0),
      backoff(Ladder().size(), kFirstBackoff),
      cameUpAt(Ladder().size(), -1) {}

FrameBudgetGovernor& FrameBudgetGovernor::Current() { return EngineContext::Current().Service<FrameBudgetGovernor>(); }

void FrameBudgetGovernor::SetTargetFps(int fps) { targetFps = fps == 30 ? 30 : 60; }

void FrameBudgetGovernor::Pin(int s) {
    pinned = s >= 0;
    if (pinned && s != step) ChangeTo(std::min(s, static_cast<int>(Ladder().size()) - 1), 0);
}

bool FrameBudgetGovernor::AddFrame(double costMs, double seconds) {
    clock += seconds;
    if (pinned) return false;
    if (settle > 0) {
        --settle;
        return false;
    }
    window.push_back(costMs);
    if (window.size() > kWindow * 4) window.erase(window.begin(), window.begin() + kWindow);
    if (held || window.size() < kWindow) return false;
    const double budget = BudgetMs();
    const double recent = P90(window, kWindow);
    const size_t here = static_cast<size_t>(step);
    if (window.size() == kWindow && cameFrom >= 0) {
        // The first judgement after a change: how the two neighbouring steps' costs compare, measured
        // seconds apart (the machine's load changes both alike).
        const size_t upper = static_cast<size_t>(std::min(cameFrom, step));
        const double upperCost = cameFrom < step ? leftAt : recent, lowerCost = cameFrom < step ? recent : leftAt;
        if (lowerCost > 0) ratio[upper] = upperCost / lowerCost;
        cameFrom = -1;
    }
    const int last = static_cast<int>(Ladder().size()) - 1;
    if (recent > kDownAt * budget && step < last) {
        // A step reached from below that fails soon after is not retried for a while, longer each time.
        const bool failedRetry = cameUpAt[here] >= 0 && clock - cameUpAt[here] < kFailedRetryWithin;
        backoff[here] = failedRetry ? std::min(backoff[here] * 2, kMaxBackoff) : kFirstBackoff;
        retryAt[here] = clock + backoff[here];
        ChangeTo(step + 1, recent);
        return true;
    }
    // Up only over a longer, steadier window, and when the step above is
    // expected to fit: this step's cost times how much dearer the step above
    // was when they were last compared (twice, when never).
    if (step > 0 && window.size() >= kWindow * 3 && clock >= retryAt[here - 1]) {
        const double steady = P90(window, kWindow * 3);
        const double expected = steady * (ratio[here - 1] > 0 ? ratio[here - 1] : 2.0);
        if (std::max(expected, recent) < kUpAt * budget) {
            cameUpAt[here - 1] = clock;
            ChangeTo(step - 1, steady);
            return true;
        }
    }
    return false;
}

void FrameBudgetGovernor::ChangeTo(int next, double p90) {
    const int from = step;
    cameFrom = step;
    leftAt = p90;
    step = next;
    ++changes;
    settle = kSettleFrames;
    window.clear();
    char why[160];
    if (p90 > 0) {
        std::snprintf(why, sizeof why, " (frames' p90 %.1f ms at step %d, budget %.1f ms)", p90, from, BudgetMs());
    } else {
        std::snprintf(why, sizeof why, " (pinned)");
    }
    Log::Info("render: quality step " + std::to_string(step) + " \"" + CurrentStep().name + "\"" + why);
}

void FrameBudgetGovernor::Apply(Display& display) const {
    const QualityStep& s = CurrentStep();
    display.SetMsaaSamples(s.msaaSamples);
    display.SetRenderScale(s.renderScale);
    QualitySettings::pixelLightCount = s.pixelLights;
    QualitySettings::reflectionDivisor = s.reflectionDivisor;
    QualitySettings::reflectionInterval = s.reflectionInterval;
}

}  // namespace engine
