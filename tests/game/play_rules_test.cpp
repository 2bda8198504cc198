// The pure rules of play: throw strength and velocity, points, bonus
// seconds, level multiplier, experience curve and ball names.
#include <gtest/gtest.h>

#include <cmath>

#include "src/game/play_rules.h"

namespace {

using engine::Vector3;
using game::PlayRules;

void ExpectNear(const Vector3& got, const Vector3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

TEST(PlayRulesTest, ThrowStrengthGates) {
    struct Case {
        float force;  // |d| / dt × 1.5 before the gates
        float want;
    };
    const Case cases[] = {{0, 15}, {10, 15}, {15, 15}, {16.5f, 16.5f}, {18, 18}, {18.01f, 35}, {60, 35}};
    for (const Case& c : cases) {
        // dt = 1 and |d| = force / 1.5, so the product is exact where the case needs it.
        EXPECT_FLOAT_EQ(PlayRules::ThrowStrength(c.force / 1.5f, 1.0f), c.want) << "force " << c.force;
    }
    EXPECT_FLOAT_EQ(PlayRules::ThrowStrength(12, 1), 18);
}

TEST(PlayRulesTest, TapWithoutMovementPushesForwardAndIsNoThrow) {
    const float dt = 1.0f / 60;
    struct Case {
        float ballX, basketX;
        Vector3 want;
    };
    const Case cases[] = {
        {2, 0, {0, 0, 11.25f}},        // off the middle: nothing sideways to damp
        {0.2f, 0.2f, {0, 0, 11.25f}},  // in the middle, right in front of the basket
        // In the middle but off the basket's line, the aim is the only movement left:
        // its unit vector points at the basket with the minimum strength.
        {0.2f, 0, {-15, 0, 11.25f}},
    };
    for (const Case& c : cases) {
        const Vector3 p{c.ballX, 2, -16};
        const PlayRules::Throw t = PlayRules::ComputeThrow(p, p, p, c.basketX, false, dt);
        ExpectNear(t.velocity, c.want);
        EXPECT_FALSE(t.valid);
    }
}

TEST(PlayRulesTest, DownwardReleaseIsPushedButNotValid) {
    const PlayRules::Throw t =
        PlayRules::ComputeThrow({2, 3, -16}, {2, 2, -16}, {2, 3, -16}, 0, false, 1.0f / 60);
    EXPECT_FALSE(t.valid);
    ExpectNear(t.velocity, {0, -35, 26.25f});
}

TEST(PlayRulesTest, LiftByReleaseHeight) {
    // An upward flick of one unit in a frame: full strength 35, off the middle (x = 2).
    struct Case {
        float ballY;
        float lift;
    };
    const Case cases[] = {{0.5f, 35 * 1.12f}, {0.99f, 35 * 1.12f}, {1, 35}, {2.5f, 35}, {4, 35},
                          {4.01f, 35 * 0.9f}};
    for (const Case& c : cases) {
        const Vector3 ball{2, c.ballY, -16};
        const PlayRules::Throw t =
            PlayRules::ComputeThrow({2, c.ballY - 1, -16}, {2, c.ballY, -16}, ball, 0, false, 1.0f / 60);
        EXPECT_TRUE(t.valid);
        ExpectNear(t.velocity, {0, c.lift, 26.25f});
    }
}

TEST(PlayRulesTest, SidewaysAim) {
    const Vector3 prev{0, 1, -16}, end{5, 2, -16};
    const float dt = 1.0f / 60;
    // Near the middle of a still basket: aimed by (basket x - ball x) / 70, whatever the swipe.
    {
        const Vector3 ball{0.2f, 2, -16};
        const PlayRules::Throw t = PlayRules::ComputeThrow(prev, end, ball, 1.6f, false, dt);
        const Vector3 d{(1.6f - 0.2f) / 70, 1, 0};
        ExpectNear(t.velocity, d / glm::length(d) * 35.0f + Vector3(0, 0, 26.25f));
    }
    // The basket sways, or the ball is off the middle: the swipe's sideways part is damped to 0.35.
    for (const auto& [ballX, moving] :
         {std::pair{0.2f, true}, std::pair{0.5f, false}, std::pair{-3.0f, false}}) {
        const Vector3 ball{ballX, 2, -16};
        const PlayRules::Throw t = PlayRules::ComputeThrow(prev, end, ball, 1.6f, moving, dt);
        const Vector3 d{5 * 0.35f, 1, 0};
        ExpectNear(t.velocity, d / glm::length(d) * 35.0f + Vector3(0, 0, 26.25f));
    }
}

TEST(PlayRulesTest, PointsAndBonus) {
    struct Case {
        bool onFire;
        int multiplier, fireMultiplier, points;
    };
    const Case cases[] = {
        {false, 1, 0, 1},  // first basket at level 1
        {false, 2, 0, 2},  // perfect dunk of an unlit ball at x2
        {true, 2, 0, 6},   // the same ball's next basket: triple
        {false, 2, 1, 3},  // an unlit ball while the basket burns
        {true, 2, 1, 9},   // a burning ball while the basket burns
        {true, 1, 2, 9},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlayRules::DunkPoints(c.onFire, c.multiplier, c.fireMultiplier), c.points);
    }
    EXPECT_EQ(PlayRules::TimeBonus(false), 2);
    EXPECT_EQ(PlayRules::TimeBonus(true), 3);
}

TEST(PlayRulesTest, LevelMultiplier) {
    const int want[] = {1, 1, 2, 2, 2, 3, 3, 3, 4};  // levels 1..9
    for (int level = 1; level <= 9; ++level)
        EXPECT_EQ(PlayRules::LevelMultiplier(level), want[level - 1]) << level;
}

TEST(PlayRulesTest, ExperienceCurve) {
    const int want[] = {100, 122, 148, 180, 219, 267, 325, 396, 483, 589, 718, 875, 1067};
    int xp = 100;
    for (int expected : want) {
        EXPECT_EQ(xp, expected);
        xp = PlayRules::NextXpToLevelUp(xp);
    }
    struct Gain {
        int score, gained, speed;
    };
    for (const Gain& g :
         {Gain{0, 0, 0}, Gain{100, 110, 2}, Gain{1000, 1100, 15}, Gain{66, 72, 1}, Gain{67, 73, 2}}) {
        EXPECT_EQ(PlayRules::XpGained(g.score), g.gained) << g.score;
        EXPECT_EQ(PlayRules::XpProgressSpeed(g.score), g.speed) << g.score;
    }
}

TEST(PlayRulesTest, BallIndexFromName) {
    EXPECT_EQ(PlayRules::BallIndexFromName("0"), 0);
    EXPECT_EQ(PlayRules::BallIndexFromName("4"), 4);
    for (const char* bad : {"", "5", "-1", "ball", "1a", " 1", "99"})
        EXPECT_EQ(PlayRules::BallIndexFromName(bad), -1) << bad;
}

}  // namespace
