// PlayRules: throw, points, bonus, multiplier and experience arithmetic.
// Depends on: engine/math.
#include "src/game/play_rules.h"

#include <charconv>
#include <cmath>
#include <string>

#include "src/game/game_constants.h"

namespace game {

// Computes the numbers of play from the arguments alone, keeping nothing between calls, so equal
// inputs give equal results. ComputeThrow is the one function here that builds on another: it
// takes its force from ThrowStrength and then shapes the direction. The rest stand alone and can
// be called in any order.
float PlayRules::ThrowStrength(float distance, float deltaTime) {
    // A frame time of zero cannot be divided by, so it counts as the strongest throw.
    float force = deltaTime > 0 ? distance / deltaTime * 1.5f : GameConstants::FORCE_MAX;
    if (force < GameConstants::FORCE_MIN) force = GameConstants::FORCE_MIN;
    // Results are 15 to 18 or exactly 35: a distance of 0.22 in 0.02 s gives 16.5 and stays, while
    // 0.3 gives 22.5 and jumps to 35.
    if (force > GameConstants::FORCE_MID_GATE) force = GameConstants::FORCE_MAX;
    return force;
}

PlayRules::Throw PlayRules::ComputeThrow(const engine::Vector3& prevBallPos,
                                         const engine::Vector3& endBallPos, const engine::Vector3& ballPos,
                                         float basketX, bool basketMoving, float deltaTime) {
    engine::Vector3 d = endBallPos - prevBallPos;
    // Measured before d.x is rewritten below, so the strength follows the real swipe.
    const float force = ThrowStrength(glm::length(d), deltaTime);
    // Near the middle of a still basket the sideways swipe is replaced by a
    // gentle aim at the basket; elsewhere it is damped.
    if (!basketMoving && std::abs(ballPos.x) < 0.5f) {
        d.x = (basketX - ballPos.x) / 70.0f;
    } else {
        d.x *= 0.35f;
    }
    // Only the swipe direction is scaled by height; the forward push below keeps the plain force.
    float lift = force;
    if (ballPos.y < 1.0f) {
        lift = force * 1.12f;
    } else if (ballPos.y > 4.0f) {
        lift = force * 0.9f;
    }
    const float len = glm::length(d);
    // A vector of almost no length cannot be normalised; zero leaves just the forward push, 11.25
    // at force 15.
    const engine::Vector3 unit = len > 0.00001f ? d / len : engine::Vector3(0);
    Throw result;
    result.velocity = unit * lift + engine::Vector3(0, 0, 0.75f * force);
    // Taken afresh because d.x no longer holds the swipe.
    const engine::Vector3 moved = endBallPos - prevBallPos;
    result.valid = !(endBallPos.y < prevBallPos.y) && glm::dot(moved, moved) >= 1e-10f;
    return result;
}

int PlayRules::DunkPoints(bool ballOnFire, int scoreMultiplier, int scoreFireMultiplier) {
    return (ballOnFire ? 3 : 1) * (scoreMultiplier + scoreFireMultiplier);
}

int PlayRules::TimeBonus(bool basketFireActive) {
    return basketFireActive ? 3 : 2;
}

int PlayRules::LevelMultiplier(int level) {
    return level / 3 + 1;
}

int PlayRules::XpGained(int score) {
    return static_cast<int>(std::floor(static_cast<float>(score) * 1.1f));
}

int PlayRules::XpProgressSpeed(int score) {
    // Rounding up gives any positive score at least 1: a score of 100 gives 2.
    return static_cast<int>(std::ceil(static_cast<float>(score) / 66.66667f));
}

int PlayRules::NextXpToLevelUp(int xpToLevelUp) {
    return static_cast<int>(std::floor(static_cast<float>(xpToLevelUp) * GameConstants::LEVEL_UP_INCREASE));
}

bool PlayRules::ComesDown(bool held, float verticalSpeed) {
    // Above this a ball rises faster than a roll up the slope: it is flying.
    constexpr float kRisingSpeed = 0.5f;
    return !held && verticalSpeed <= kRisingSpeed;
}

bool PlayRules::ClockMayTick(bool paused, bool ballSelectionOpen, bool helpShown, int validThrows) {
    return !paused && !ballSelectionOpen && !helpShown && validThrows >= 1;
}

int PlayRules::BallIndexFromName(const std::string& name) {
    int value = -1;
    const char* end = name.data() + name.size();
    auto [ptr, ec] = std::from_chars(name.data(), end, value);
    // The whole name must be digits: "3" passes, "3a" stops early and is refused.
    if (ec != std::errc() || ptr != end || name.empty()) return -1;
    return value >= 0 && value < GameConstants::TOTAL_INGAME_BALLS ? value : -1;
}

}  // namespace game
