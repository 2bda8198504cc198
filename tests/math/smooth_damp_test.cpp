// Smooth-damp against hand-computed steps, the overshoot clamp and the speed limit.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/smooth_damp.h"

using engine::SmoothDamp;
using engine::SmoothDampAngle;

TEST(SmoothDampTest, OneStepMatchesTheFormula) {
    // c = 0, t = 1, v = 0, T = 0.15, dt = 1/60: ω = 13.333, x = 0.2222,
    // e = 1 / (1 + x + 0.48x² + 0.235x³), k = ω·Δ·dt with Δ = −1.
    float v = 0;
    // The step reads and rewrites v. From rest at distance 1 it gives out of about 0.021 and v of
    // about 2.37.
    const float out = SmoothDamp(0, 1, v, 0.15f, engine::kUnlimitedSpeed, 1.0f / 60);
    const double w = 2 / 0.15, x = w / 60, e = 1 / (1 + x + 0.48 * x * x + 0.235 * x * x * x);
    const double k = (0 + w * -1) / 60;
    EXPECT_NEAR(out, 1 + (-1 + k) * e, 1e-6);
    EXPECT_NEAR(v, (0 - w * k) * e, 1e-5);
}

TEST(SmoothDampTest, ATransitionTakesAboutAThirdOfASecondToGetWithinTheHideThreshold) {
    float value = 0, v = 0;
    int frames = 0;
    // The frame cap turns a value that never settles into a failed check, not an endless loop. The
    // tolerance below admits about 21 to 24 frames.
    while (std::fabs(value - 1) >= 0.05f && frames < 1000) {
        value = SmoothDamp(value, 1, v, 0.15f, engine::kUnlimitedSpeed, 1.0f / 60);
        ++frames;
    }
    EXPECT_NEAR(frames / 60.0, 0.37, 0.03);
}

TEST(SmoothDampTest, NeverOvershootsAndStopsOnTheTarget) {
    float v = 50;  // a velocity that would fly past
    // Unclamped, this step would land near 3.48. The exact checks need the clamp to return the
    // target itself and to zero the velocity.
    const float out = SmoothDamp(0.9f, 1, v, 0.3f, engine::kUnlimitedSpeed, 0.1f);
    EXPECT_EQ(out, 1.0f);
    EXPECT_EQ(v, 0.0f);
    float v2 = -50;  // downwards past the target
    EXPECT_EQ(SmoothDamp(0.1f, 0, v2, 0.3f, engine::kUnlimitedSpeed, 0.1f), 0.0f);
    EXPECT_EQ(v2, 0.0f);
}

TEST(SmoothDampTest, TheSpeedLimitCapsTheDistanceConsidered) {
    float free = 0, limited = 0;
    const float a = SmoothDamp(0, 100, free, 1, engine::kUnlimitedSpeed, 0.1f);
    // Speed limit 2 times smooth time 1 leaves a distance of 2, so b is about 0.035 while a is
    // about 1.73.
    const float b = SmoothDamp(0, 100, limited, 1, 2, 0.1f);  // as if the target were 2 away
    float ref = 0;
    EXPECT_NEAR(b, SmoothDamp(0, 2, ref, 1, engine::kUnlimitedSpeed, 0.1f), 1e-6f);
    EXPECT_GT(a, b);
}

TEST(SmoothDampTest, AnglesTakeTheShortWayAcrossTheSeam) {
    float v = 0;
    // The shorter difference is about +0.1 degrees, so the step heads for 360, not back down to 0.
    const float out = SmoothDampAngle(359.9f, 0.00001f, v, 0.8f, engine::kUnlimitedSpeed, 1.0f / 60);
    EXPECT_GT(out, 359.9f) << "turns up towards 360, not down through 180";
    EXPECT_LE(out, 360.0f);
}

TEST(SmoothDampTest, VectorsStopWhenTheStepPassesTheTarget) {
    engine::Vector3 v(100, 0, 0);
    // Unclamped, x would reach about 6.1.
    const engine::Vector3 out = SmoothDamp(engine::Vector3(0.99f, 0, 0), engine::Vector3(1, 0, 0), v, 0.3f,
                                           engine::kUnlimitedSpeed, 0.1f);
    EXPECT_EQ(out, engine::Vector3(1, 0, 0));
    EXPECT_EQ(v, engine::Vector3(0));
}
