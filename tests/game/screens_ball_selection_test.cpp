// The carousel's arithmetic: swipe steps wrapping inside a set, the tap's
// viewport point and ball names, set switching and the ring's angles.
#include <gtest/gtest.h>

#include <cmath>

#include "src/ui/screens/ball_selection_rules.h"

namespace {

using game::BallSelectionRules;

// Checks the ball carousel's pure arithmetic with small tables, without a scene or controller.
// Designs 0 to 7 form the first set and 8 to 15 the second, and a position is a design's place
// inside its set. Swipes and taps stay within the current set, while the ring's angle depends on
// the position alone.
TEST(BallSelectionRulesTest, SwipeStepWrapsInsideItsSet) {
    struct Case {
        int design, direction, want;
    };
    const Case cases[] = {
        {7, 1, 0}, {15, 1, 8}, {0, -1, 7}, {8, -1, 15},  // the wrap-arounds
        {3, 1, 4}, {12, -1, 11}, {5, 0, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BallSelectionRules::SwipeStep(c.design, c.direction), c.want) << c.design << " by " << c.direction;
    }
    // Eight steps either way come back to the start without leaving the set.
    for (int design = 0; design < BallSelectionRules::kDesigns; ++design) {
        for (int direction : {-1, 1}) {
            int d = design;
            for (int i = 0; i < 8; ++i) {
                d = BallSelectionRules::SwipeStep(d, direction);
                // Checked after every step, because returning to the start would not prove that
                // the way there stayed in the set. From 10 upwards it runs 11 to 15, then 8, 9 and
                // 10.
                ASSERT_EQ(BallSelectionRules::SetOf(d), BallSelectionRules::SetOf(design)) << design;
            }
            EXPECT_EQ(d, design);
        }
    }
}

// The limit itself gives no step, and distance beyond it adds none: 40 gives 0, while 40.5 and 300
// both give 1.
TEST(BallSelectionRulesTest, DragStepsOnlyBeyondFortyReferencePixels) {
    const std::pair<float, int> cases[] = {{0, 0}, {40, 0}, {40.5f, 1}, {-40, 0}, {-40.5f, -1}, {300, 1}};
    for (const auto& [d, want] : cases) EXPECT_EQ(BallSelectionRules::SwipeDirection(d), want) << d;
}

TEST(BallSelectionRulesTest, PositionsAndSetsAreRightForNegativeValues) {
    // A step left from position 0 passes through -1 before it wraps.
    EXPECT_EQ(BallSelectionRules::PositionOf(-1), 7);
    // C++ division truncates towards zero, so -1 / 8 would give set 0. The expected result rounds
    // down.
    EXPECT_EQ(BallSelectionRules::SetOf(-1), -1);
    EXPECT_EQ(BallSelectionRules::PositionOf(11), 3);
    EXPECT_EQ(BallSelectionRules::SetOf(11), 1);
    // Design 13 is position 5, and each position turns the ring by -45 degrees: 5 * -45 = -225.
    EXPECT_FLOAT_EQ(BallSelectionRules::RotationTargetFor(13), -225);
    EXPECT_EQ(BallSelectionRules::SetTitle(7), "Set 1 of 2");
    EXPECT_EQ(BallSelectionRules::SetTitle(8), "Set 2 of 2");
}

TEST(BallSelectionRulesTest, TapPicksThePositionInTheCurrentSet) {
    struct Case {
        int position, design, want;
    };
    // Position 5 while design 11 is chosen means the second set: 8 + 5 = 13.
    const Case cases[] = {{5, 2, 5}, {5, 11, 13}, {0, 15, 8}, {7, 0, 7}};
    for (const Case& c : cases) EXPECT_EQ(BallSelectionRules::TapChoice(c.position, c.design), c.want);
}

TEST(BallSelectionRulesTest, OnlyCarouselBallNamesGiveAPosition) {
    // Only "ball" followed by a number from 0 to 7 counts. The last name holds a number too large
    // for a 32-bit int and must give -1 too.
    const std::pair<const char*, int> cases[] = {
        {"ball0", 0}, {"ball7", 7}, {"ball8", -1}, {"ball", -1},    {"ball-1", -1}, {"ball3x", -1},
        {"Ball3", -1}, {"pedestal", -1}, {"", -1}, {"ball 2", -1}, {"ball99999999999", -1},
    };
    for (const auto& [name, want] : cases) EXPECT_EQ(BallSelectionRules::PositionFromName(name), want) << name;
}

TEST(BallSelectionRulesTest, TapOnThePictureMapsToItsViewport) {
    const engine::Vector2 size{720, 600};
    struct Case {
        engine::Vector2 local, want;
    };
    // The local point is measured from the picture's centre: 180 / 720 + 0.5 = 0.75 and -150 / 600
    // + 0.5 = 0.25.
    const Case cases[] = {{{0, 0}, {0.5f, 0.5f}}, {{-360, -300}, {0, 0}}, {{360, 300}, {1, 1}}, {{180, -150}, {0.75f, 0.25f}}};
    for (const Case& c : cases) {
        const engine::Vector2 v = BallSelectionRules::ViewportPoint(c.local, size);
        EXPECT_FLOAT_EQ(v.x, c.want.x);
        EXPECT_FLOAT_EQ(v.y, c.want.y);
    }
}

TEST(BallSelectionRulesTest, SpinInStartsHalfATurnFromTheTarget) {
    EXPECT_FLOAT_EQ(BallSelectionRules::HalfTurn(1), -180);
    EXPECT_FLOAT_EQ(BallSelectionRules::HalfTurn(2), 180);
    for (int position = 0; position < 8; ++position) {
        const float target = BallSelectionRules::RotationTargetFor(position);
        for (int r : {1, 2}) {
            const float angle = BallSelectionRules::SpinInAngle(target, BallSelectionRules::HalfTurn(r));
            EXPECT_GE(angle, 0) << position << " " << r;
            // fmod keeps the sign of its dividend, so 720 is added to keep it positive. With
            // target -45 and a start angle of 135, 900 modulo 360 leaves 180.
            EXPECT_NEAR(std::fmod(angle - target + 720.0f, 360.0f), 180.0f, 1e-3f) << position << " " << r;
        }
    }
}

}  // namespace
