// The scoring rules on their own, without a scene: what one entry of a ball
// into a basket volume changes and reports, from a given state, and the
// ticks of the basket fire and the time-trial clock. The scene side (texts,
// effects, sounds, timers) is covered by play_scoring_test.
#include <gtest/gtest.h>

#include <functional>

#include "src/game/scoring.h"

namespace {

using game::DUNK_TRIGGER;
using game::GAME_MODE;
using game::Scoring;

// Sets up a Scoring object directly, makes one call and compares both what the call reports and
// what it leaves in the state. In the first test each table row supplies a preparation, a trigger
// and a check, and one loop runs them all through Score. The returned Outcome tells what happened
// in that entry, while the Scoring fields hold what carries over to the next. The second test
// calls FireTick and ClockTick by hand, so no timer or frame is needed.
constexpr auto UPPER = DUNK_TRIGGER::UPPER, LOWER = DUNK_TRIGGER::LOWER, GROUND = DUNK_TRIGGER::GROUND;

TEST(ScoreRules, OneEntryFromAGivenState) {
    struct Case {
        const char* what;
        GAME_MODE mode;
        std::function<void(Scoring&)> before;  // ball 0 is the one entering
        DUNK_TRIGGER trigger;
        std::function<void(const Scoring::Outcome&, const Scoring&)> check;
    };
    // Leaves the flag that an entry into the upper volume would leave, so a case can start at the
    // lower volume with its single call. The ring flag stays 0, which makes the dunk perfect
    // unless the case sets it too.
    const auto seenAbove = [](Scoring& s) { s.ballEnteredUpperDunkTrigger[0] = 1; };
    const Case cases[] = {
        {"lower volume without the upper one: nothing", GAME_MODE::TIME_TRIAL, [](Scoring&) {}, LOWER,
         [](const Scoring::Outcome& o, const Scoring& s) {
             EXPECT_FALSE(o.counted);
             EXPECT_EQ(s.playerScoresArray[0], 0);
         }},
        {"perfect dunk at multiplier 2: 2 points, the ball lights, +2 s", GAME_MODE::TIME_TRIAL,
         [&](Scoring& s) { seenAbove(s), s.scoreMultiplier = 2, s.ttCurrentTime = 20; }, LOWER,
         [](const Scoring::Outcome& o, const Scoring& s) {
             EXPECT_TRUE(o.counted && o.perfect && !o.basketCaughtFire);
             // One basket is worth the multiplier, here 1 x 2 = 2. Being perfect adds no points;
             // it pays in seconds, 20 + 2 = 22.
             EXPECT_EQ(s.playerScoresArray[0], 2);
             EXPECT_EQ(s.ballFireActive[0], 1);
             EXPECT_EQ(o.bonusSeconds, 2);
             EXPECT_EQ(s.ttCurrentTime, 22);
         }},
        {"burning ball touching the ring: triple, the basket burns, no bonus", GAME_MODE::TIME_TRIAL,
         [&](Scoring& s) { seenAbove(s), s.ballFireActive[0] = 1, s.ballCollidedBasketRing[0] = 1; }, LOWER,
         [](const Scoring::Outcome& o, const Scoring& s) {
             EXPECT_TRUE(o.basketCaughtFire && !o.perfect);
             // 1 x 3 = 3 at multiplier 1. The fire multiplier this basket switches on is not in
             // its own points, or the result would be (1 + 1) x 3 = 6.
             EXPECT_EQ(s.playerScoresArray[0], 3);
             // The fire moves from the ball to the basket, and the ring touch rules out the
             // perfect dunk that would light the ball again.
             EXPECT_EQ(s.ballFireActive[0], 0);
             EXPECT_TRUE(s.basketFireActive);
             EXPECT_EQ(s.basketFireTimer, 10);
             EXPECT_EQ(s.scoreFireMultiplier, 1);
             EXPECT_EQ(o.bonusSeconds, 0);
         }},
        {"burning ball, perfect: the basket catches fire first, so the bonus is 3 s", GAME_MODE::TIME_TRIAL,
         [&](Scoring& s) { seenAbove(s), s.ballFireActive[0] = 1; }, LOWER,
         [](const Scoring::Outcome& o, const Scoring& s) {
             EXPECT_TRUE(o.basketCaughtFire && o.perfect);
             EXPECT_EQ(s.ballFireActive[0], 1) << "lit again by its own perfect dunk";
             EXPECT_EQ(o.bonusSeconds, 3);
         }},
        {"basket while the basket burns: multiplier plus fire multiplier", GAME_MODE::ENDLESS,
         [&](Scoring& s) {
             // The ring touch keeps the perfect dunk out of this case. The ball is unlit, so
             // nothing is tripled and the points are 2 + 1 = 3. basketFireActive is not set here:
             // the sum depends on scoreFireMultiplier alone.
             seenAbove(s), s.scoreMultiplier = 2, s.scoreFireMultiplier = 1, s.ballCollidedBasketRing[0] = 1;
         },
         LOWER, [](const Scoring::Outcome&, const Scoring& s) { EXPECT_EQ(s.playerScoresArray[0], 3); }},
        {"the fifteenth basket in a row of an endless game gives a life", GAME_MODE::ENDLESS,
         [&](Scoring& s) { seenAbove(s), s.basketStreak = 14, s.endlessLives = 1; }, LOWER,
         [](const Scoring::Outcome& o, const Scoring& s) {
             EXPECT_TRUE(o.lifeGained);
             EXPECT_EQ(s.endlessLives, 2);
             // The streak goes on from 14 to 15 and is not reset by the gift.
             EXPECT_EQ(s.basketStreak, 15);
         }},
        {"... but not in a time trial", GAME_MODE::TIME_TRIAL,
         [&](Scoring& s) { seenAbove(s), s.basketStreak = 14; }, LOWER,
         [](const Scoring::Outcome& o, const Scoring&) { EXPECT_FALSE(o.lifeGained); }},
        {"a thrown ball landing unscored: a miss, the streak and the ball's fire gone", GAME_MODE::TIME_TRIAL,
         [](Scoring& s) { s.ballMissedCheckArray[0] = 1, s.ballFireActive[0] = 1, s.basketStreak = 4; },
         GROUND,
         [](const Scoring::Outcome& o, const Scoring& s) {
             EXPECT_TRUE(o.landed && o.missed && !o.lifeLost);
             EXPECT_EQ(s.basketStreak, 0);
             EXPECT_EQ(s.ballFireActive[0], 0);
             // The landing uses up the mark, so the same throw cannot be counted as a miss twice.
             EXPECT_EQ(s.ballMissedCheckArray[0], 0);
         }},
        {"the last life of an endless game", GAME_MODE::ENDLESS,
         [](Scoring& s) { s.ballMissedCheckArray[0] = 1, s.endlessLives = 1; }, GROUND,
         [](const Scoring::Outcome& o, const Scoring& s) {
             EXPECT_TRUE(o.lifeLost && o.livesOut);
             EXPECT_EQ(s.endlessLives, 0);
         }},
        {"a ball that scored lands: no miss, the streak stays", GAME_MODE::ENDLESS,
         [](Scoring& s) {
             // ballMissedCheckArray stays 0 from the reset, so the ground finds no throw waiting
             // for a verdict, while the other two flags are left for it to clear.
             s.basketStreak = 3, s.ballEnteredUpperDunkTrigger[0] = 1, s.ballCollidedBasketRing[0] = 1;
         },
         GROUND,
         [](const Scoring::Outcome& o, const Scoring& s) {
             EXPECT_TRUE(o.landed && !o.missed);
             EXPECT_EQ(s.basketStreak, 3);
             EXPECT_EQ(s.ballEnteredUpperDunkTrigger[0], 0) << "the next throw starts clean";
             EXPECT_EQ(s.ballCollidedBasketRing[0], 0);
         }},
        {"practice counts dunks and perfect dunks, no streak", GAME_MODE::PRACTICE, seenAbove, LOWER,
         [](const Scoring::Outcome& o, const Scoring& s) {
             EXPECT_TRUE(o.counted && o.perfect);
             EXPECT_EQ(s.playerScoresArray[0], 1);
             // In practice the two slots are counters, not players' points: slot 0 takes every
             // dunk and slot 1 the perfect ones, so one perfect dunk raises both.
             EXPECT_EQ(s.playerScoresArray[1], 1);
             EXPECT_EQ(s.basketStreak, 0);
             EXPECT_EQ(s.ballFireActive[0], 0);
         }},
        {"practice has no misses and lands nothing", GAME_MODE::PRACTICE,
         [](Scoring& s) { s.ballMissedCheckArray[0] = 1; }, GROUND,
         [](const Scoring::Outcome& o, const Scoring&) { EXPECT_FALSE(o.landed || o.missed); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scoring s;
        // The reset has to come before the case's own preparation, which it would otherwise
        // overwrite. Its first argument becomes scoreMultiplier, so cases that don't set one play
        // at 1.
        s.ResetForNewGame(1, c.mode);
        c.before(s);
        const Scoring::Outcome o = s.Score(0, c.trigger, c.mode);
        c.check(o, s);
    }
}

TEST(ScoreRules, FireBurnsTenTicksAndTheClockEndsAtZero) {
    Scoring s;
    s.ResetForNewGame(2, GAME_MODE::TIME_TRIAL);
    EXPECT_EQ(s.ttCurrentTime, 30);
    s.basketFireActive = true;
    s.basketFireTimer = 10;
    s.scoreFireMultiplier = 2;
    // Ticks 1 to 9 must report that the fire still burns; only the tenth, which uses up the timer,
    // returns true.
    for (int tick = 1; tick < 10; ++tick) ASSERT_FALSE(s.FireTick()) << tick;
    EXPECT_TRUE(s.FireTick());
    EXPECT_FALSE(s.basketFireActive);
    EXPECT_EQ(s.scoreFireMultiplier, 0);
    EXPECT_EQ(s.scoreMultiplier, 2) << "the level's multiplier stays";

    s.ttCurrentTime = 2;
    // The clock goes from 2 to 1 and reports false, then from 1 to 0 and reports true on the tick
    // that reaches zero.
    EXPECT_FALSE(s.ClockTick());
    EXPECT_TRUE(s.ClockTick());
    EXPECT_EQ(s.ttCurrentTime, 0);
}

}  // namespace
