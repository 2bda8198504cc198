// PlayRules: the pure arithmetic of play — throw strength and velocity,
// points per basket, bonus seconds, the level multiplier and the experience
// curve — kept apart from the controller so each number can be checked on
// its own. The controller's methods call these.
// Depends on: engine/math.
#pragma once

#include <string>

#include "engine/math/math_types.h"

namespace game {

/// The rules of play as plain functions of their inputs.
class PlayRules {
public:
    /// A throw: the ball's velocity and whether it counts as a valid throw.
    struct Throw {
        engine::Vector3 velocity{0};
        bool valid = false;
    };

    /// Throw strength from the release's last-frame distance (world units) and
    /// the frame time (s): at least 15, and any value above 18 becomes 35.
    static float ThrowStrength(float distance, float deltaTime);
    /// The release velocity from the ball's position before the last drag step,
    /// the point under the finger at release, the ball's own position, the
    /// basket's x and whether the basket sways. A downward or motionless
    /// release is not valid, but the ball is still pushed forward.
    static Throw ComputeThrow(const engine::Vector3& prevBallPos, const engine::Vector3& endBallPos,
                              const engine::Vector3& ballPos, float basketX, bool basketMoving,
                              float deltaTime);
    /// Points of one basket: triple for a ball on fire, times the summed multiplier.
    static int DunkPoints(bool ballOnFire, int scoreMultiplier, int scoreFireMultiplier);
    /// Seconds a perfect dunk adds to a time trial: 3 while the basket burns, else 2.
    static int TimeBonus(bool basketFireActive);
    /// The permanent multiplier of a level: 1 for levels 1-2, 2 for 3-5, 3 for 6-8...
    static int LevelMultiplier(int level);
    /// Experience a finished game's score gives (32-bit float product, floored).
    static int XpGained(int score);
    /// Experience moved into the bar per animation tick for a score.
    static int XpProgressSpeed(int score);
    /// Experience needed for the level after one that needed `xpToLevelUp`.
    static int NextXpToLevelUp(int xpToLevelUp);
    /// Whether a ball entering the floor volume has come down there: not one
    /// still in the hand (its gravity off) nor one on its way up (a low flick
    /// brushing the volume as it leaves), which land later.
    static bool ComesDown(bool held, float verticalSpeed);
    /// Whether the time-trial clock ticks this second: not while the game is
    /// paused, the ball selection is open or the help screen shows, and not
    /// before the game's first valid throw.
    static bool ClockMayTick(bool paused, bool ballSelectionOpen, bool helpShown, int validThrows);
    /// A ball object's name as its slot 0..4, or -1 when it is not a ball index.
    static int BallIndexFromName(const std::string& name);
};

}  // namespace game
