// BallSelectionRules: see the header.
#include "src/ui/screens/ball_selection_rules.h"

#include <charconv>
#include <string_view>

namespace game {

namespace {

/// The remainder of a by b taken towards minus infinity (0..b-1 for any a).
int FloorMod(int a, int b) {
    const int m = a % b;
    return m < 0 ? m + b : m;
}

/// The quotient of a by b taken towards minus infinity.
int FloorDiv(int a, int b) {
    return (a - FloorMod(a, b)) / b;
}

}  // namespace

int BallSelectionRules::SetOf(int design) {
    return FloorDiv(design, kPerSet);
}

int BallSelectionRules::PositionOf(int design) {
    return FloorMod(design, kPerSet);
}

int BallSelectionRules::SwipeStep(int design, int direction) {
    if (direction == 0) return design;
    // Step inside the set: only the position moves, the set stays.
    return SetOf(design) * kPerSet + FloorMod(PositionOf(design) + (direction > 0 ? 1 : -1), kPerSet);
}

int BallSelectionRules::SwipeDirection(float d) {
    if (d > kSwipeStep) return 1;
    if (d < -kSwipeStep) return -1;
    return 0;
}

float BallSelectionRules::RotationTargetFor(int design) {
    return static_cast<float>(PositionOf(design)) * -kStepDegrees;
}

int BallSelectionRules::TapChoice(int position, int design) {
    return position + SetOf(design) * kPerSet;
}

int BallSelectionRules::PositionFromName(const std::string& name) {
    static constexpr std::string_view prefix = "ball";
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return -1;
    int value = -1;
    const char* begin = name.data() + prefix.size();
    const char* end = name.data() + name.size();
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end) return -1;
    return value >= 0 && value < kPerSet ? value : -1;
}

engine::Vector2 BallSelectionRules::ViewportPoint(const engine::Vector2& local, const engine::Vector2& size) {
    return (local + size * 0.5f) / size;
}

float BallSelectionRules::HalfTurn(int r) {
    return static_cast<float>(r) * 360.0f - 540.0f;
}

float BallSelectionRules::SpinInAngle(float rotationTarget, float halfTurn) {
    float t = rotationTarget + halfTurn;
    if (t < -360.0f) t += 360.0f;
    return t + 360.0f;
}

std::string BallSelectionRules::SetTitle(int design) {
    return "Set " + std::to_string(SetOf(design) + 1) + " of 2";
}

}  // namespace game
