// The scoring rules on their own, without a scene: what one entry of a ball
// into a basket volume changes and reports, from a given state, and the
// ticks of the basket fire and the time-trial clock. The scene side (texts,
// effects, sounds, timers) is covered by play_scoring_test.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "src/game/scoring.h"
#include "tests/game/published_field.h"

namespace {

using game::DUNK_TRIGGER;
using game::GAME_MODE;
using game::Scoring;

// The scoring's state as its table publishes it (const for a const Scoring).
template <class S>
auto& Int(S& s, const char* name) {
    // The cases below read and write the scoring's fields by name through these helpers. Published
    // returns a reference, so an assignment such as Int(s, "scoreMultiplier") = 2 changes the
    // Scoring object itself.
    return gametest::Published<int>(s, name);
}
template <class S>
auto& Flag(S& s, const char* name) {
    return gametest::Published<bool>(s, name);
}
// Five slots, one per ball, indexed by ball slot 0 to 4. The yes/no marks kept here (upper volume
// entered, ring touched, throw pending, ball burning) are ints set to 0 or 1, so the checks
// compare with numbers.
template <class S>
auto& PerBall(S& s, const char* name) {
    return gametest::Published<std::array<int, 5>>(s, name);
}
// Four player slots. Practice uses the same array differently: slot 0 counts dunks and slot 1
// counts perfect dunks.
template <class S>
auto& Scores(S& s) {
    return gametest::Published<std::array<int, 4>>(s, "playerScoresArray");
}

constexpr auto UPPER = DUNK_TRIGGER::UPPER, LOWER = DUNK_TRIGGER::LOWER, GROUND = DUNK_TRIGGER::GROUND;

TEST(ScoreRules, OneEntryFromAGivenState) {
    // `before` prepares the state, one call of Score follows, and `check` gets both the returned
    // outcome and the scoring as that call left it.
    struct Case {
        const char* what;
        GAME_MODE mode;
        std::function<void(Scoring&)> before;  // ball 0 is the one entering
        DUNK_TRIGGER trigger;
        std::function<void(const Scoring::Outcome&, const Scoring&)> check;
    };
    // Sets the upper-volume mark by hand instead of scoring an UPPER entry, so each case still
    // makes exactly one call of Score. A LOWER entry counts only with this mark.
    const auto seenAbove = [](Scoring& s) { PerBall(s, "ballEnteredUpperDunkTrigger")[0] = 1; };
    const Case cases[] = {
        {"lower volume without the upper one: nothing", GAME_MODE::TIME_TRIAL, [](Scoring&) {}, LOWER,
         [](const Scoring::Outcome& o, const Scoring& s) {
             EXPECT_FALSE(o.counted);
             EXPECT_EQ(Scores(s)[0], 0);
         }},
        {"perfect dunk at multiplier 2: 2 points, the ball lights, +2 s", GAME_MODE::TIME_TRIAL,
         [&](Scoring& s) { seenAbove(s), Int(s, "scoreMultiplier") = 2, Int(s, "ttCurrentTime") = 20; }, LOWER,
         [](const Scoring::Outcome& o, const Scoring& s) {
             EXPECT_TRUE(o.counted && o.perfect && !o.basketCaughtFire);
             // (2 + 0) x 1 = 2. The points are taken before the ball lights; a ball lit first
             // would already earn the triple, 6.
             EXPECT_EQ(Scores(s)[0], 2);
             EXPECT_EQ(PerBall(s, "ballFireActive")[0], 1);
             EXPECT_EQ(o.bonusSeconds, 2);
             EXPECT_EQ(Int(s, "ttCurrentTime"), 22);
         }},
        {"burning ball touching the ring: triple, the basket burns, no bonus", GAME_MODE::TIME_TRIAL,
         [&](Scoring& s) { seenAbove(s), PerBall(s, "ballFireActive")[0] = 1, PerBall(s, "ballCollidedBasketRing")[0] = 1; }, LOWER,
         [](const Scoring::Outcome& o, const Scoring& s) {
             // A ring touch rules out a perfect dunk, so the ball hands its fire to the basket and
             // is not lit again.
             EXPECT_TRUE(o.basketCaughtFire && !o.perfect);
             // (1 + 0) x 3 = 3 with the multiplier of 1 from the reset. The fire multiplier rises
             // to 1 only after the points are taken, or this basket would give (1 + 1) x 3 = 6.
             EXPECT_EQ(Scores(s)[0], 3);
             EXPECT_EQ(PerBall(s, "ballFireActive")[0], 0);
             EXPECT_TRUE(Flag(s, "basketFireActive"));
             EXPECT_EQ(Int(s, "basketFireTimer"), 10);
             EXPECT_EQ(Int(s, "scoreFireMultiplier"), 1);
             EXPECT_EQ(o.bonusSeconds, 0);
         }},
        {"burning ball, perfect: the basket catches fire first, so the bonus is 3 s", GAME_MODE::TIME_TRIAL,
         [&](Scoring& s) { seenAbove(s), PerBall(s, "ballFireActive")[0] = 1; }, LOWER,
         [](const Scoring::Outcome& o, const Scoring& s) {
             EXPECT_TRUE(o.basketCaughtFire && o.perfect);
             // The order matters here: the ball's fire first passes to the basket and is cleared,
             // then the perfect dunk sets it again. The other way round the ball would end up
             // unlit.
             EXPECT_EQ(PerBall(s, "ballFireActive")[0], 1) << "lit again by its own perfect dunk";
             EXPECT_EQ(o.bonusSeconds, 3);
         }},
        {"basket while the basket burns: multiplier plus fire multiplier", GAME_MODE::ENDLESS,
         [&](Scoring& s) {
             // (2 + 1) x 1 = 3. The ring touch keeps the dunk from being perfect, and
             // basketFireActive stays false, which shows that the points depend on the fire
             // multiplier and not on that flag.
             seenAbove(s), Int(s, "scoreMultiplier") = 2, Int(s, "scoreFireMultiplier") = 1, PerBall(s, "ballCollidedBasketRing")[0] = 1;
         },
         LOWER, [](const Scoring::Outcome&, const Scoring& s) { EXPECT_EQ(Scores(s)[0], 3); }},
        {"the fifteenth basket in a row of an endless game gives a life", GAME_MODE::ENDLESS,
         [&](Scoring& s) { seenAbove(s), Int(s, "basketStreak") = 14, Int(s, "endlessLives") = 1; }, LOWER,
         [](const Scoring::Outcome& o, const Scoring& s) {
             EXPECT_TRUE(o.lifeGained);
             EXPECT_EQ(Int(s, "endlessLives"), 2);
             // The streak runs on past the reward instead of restarting at 0, so the next basket
             // would be number 16.
             EXPECT_EQ(Int(s, "basketStreak"), 15);
         }},
        {"... but not in a time trial", GAME_MODE::TIME_TRIAL,
         [&](Scoring& s) { seenAbove(s), Int(s, "basketStreak") = 14; }, LOWER,
         [](const Scoring::Outcome& o, const Scoring&) { EXPECT_FALSE(o.lifeGained); }},
        {"a thrown ball landing unscored: a miss, the streak and the ball's fire gone", GAME_MODE::TIME_TRIAL,
         [](Scoring& s) { PerBall(s, "ballMissedCheckArray")[0] = 1, PerBall(s, "ballFireActive")[0] = 1, Int(s, "basketStreak") = 4; },
         GROUND,
         [](const Scoring::Outcome& o, const Scoring& s) {
             // What makes a landing a miss is the mark in ballMissedCheckArray. A miss in a time
             // trial costs the streak and the fire but no life.
             EXPECT_TRUE(o.landed && o.missed && !o.lifeLost);
             EXPECT_EQ(Int(s, "basketStreak"), 0);
             EXPECT_EQ(PerBall(s, "ballFireActive")[0], 0);
             // The mark is used up by the landing, so the same ball touching the ground again is
             // not a second miss.
             EXPECT_EQ(PerBall(s, "ballMissedCheckArray")[0], 0);
         }},
        {"the last life of an endless game", GAME_MODE::ENDLESS,
         [](Scoring& s) { PerBall(s, "ballMissedCheckArray")[0] = 1, Int(s, "endlessLives") = 1; }, GROUND,
         [](const Scoring::Outcome& o, const Scoring& s) {
             // Both flags are reported together: 1 - 1 = 0 is a lost life and also the end of the
             // lives.
             EXPECT_TRUE(o.lifeLost && o.livesOut);
             EXPECT_EQ(Int(s, "endlessLives"), 0);
         }},
        {"a ball that scored lands: no miss, the streak stays", GAME_MODE::ENDLESS,
         [](Scoring& s) {
             Int(s, "basketStreak") = 3, PerBall(s, "ballEnteredUpperDunkTrigger")[0] = 1, PerBall(s, "ballCollidedBasketRing")[0] = 1;
         },
         GROUND,
         [](const Scoring::Outcome& o, const Scoring& s) {
             EXPECT_TRUE(o.landed && !o.missed);
             EXPECT_EQ(Int(s, "basketStreak"), 3);
             // A mark left over from this throw would let the next one score from below without
             // passing the upper volume. A leftover ring touch would likewise deny it a perfect
             // dunk.
             EXPECT_EQ(PerBall(s, "ballEnteredUpperDunkTrigger")[0], 0) << "the next throw starts clean";
             EXPECT_EQ(PerBall(s, "ballCollidedBasketRing")[0], 0);
         }},
        {"practice counts dunks and perfect dunks, no streak", GAME_MODE::PRACTICE, seenAbove, LOWER,
         [](const Scoring::Outcome& o, const Scoring& s) {
             EXPECT_TRUE(o.counted && o.perfect);
             EXPECT_EQ(Scores(s)[0], 1);
             // The same dunk raises both counters, as a perfect dunk is also a dunk. It does not
             // light the ball, so no triple can follow in practice.
             EXPECT_EQ(Scores(s)[1], 1);
             EXPECT_EQ(Int(s, "basketStreak"), 0);
             EXPECT_EQ(PerBall(s, "ballFireActive")[0], 0);
         }},
        {"practice has no misses and lands nothing", GAME_MODE::PRACTICE,
         [](Scoring& s) { PerBall(s, "ballMissedCheckArray")[0] = 1; }, GROUND,
         [](const Scoring::Outcome& o, const Scoring&) { EXPECT_FALSE(o.landed || o.missed); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scoring s;
        // The reset comes before the case's own setup, since it would overwrite values such as the
        // clock. Its first argument is the multiplier itself, so cases that set none score at x1.
        s.ResetForNewGame(1, c.mode);
        c.before(s);
        const Scoring::Outcome o = s.Score(0, c.trigger, c.mode);
        c.check(o, s);
    }
}

TEST(ScoreRules, FireBurnsTenTicksAndTheClockEndsAtZero) {
    Scoring s;
    // The clock starts at 30 from this reset. The fire is then set by hand, so no basket has to be
    // scored first.
    s.ResetForNewGame(2, GAME_MODE::TIME_TRIAL);
    EXPECT_EQ(Int(s, "ttCurrentTime"), 30);
    Flag(s, "basketFireActive") = true;
    Int(s, "basketFireTimer") = 10;
    Int(s, "scoreFireMultiplier") = 2;
    // Nine ticks take the timer from 10 to 1 and report nothing. ASSERT stops at the first early
    // end, because the checks below would mean little after it.
    for (int tick = 1; tick < 10; ++tick) ASSERT_FALSE(s.FireTick()) << tick;
    EXPECT_TRUE(s.FireTick());
    EXPECT_FALSE(Flag(s, "basketFireActive"));
    // The fire multiplier drops from 2 straight to 0, however many burning balls had raised it,
    // rather than by one.
    EXPECT_EQ(Int(s, "scoreFireMultiplier"), 0);
    EXPECT_EQ(Int(s, "scoreMultiplier"), 2) << "the level's multiplier stays";

    Int(s, "ttCurrentTime") = 2;
    EXPECT_FALSE(s.ClockTick());
    // From 2, the first tick leaves 1 and returns false; the second reaches 0 and returns true,
    // which is the signal that time is up.
    EXPECT_TRUE(s.ClockTick());
    EXPECT_EQ(Int(s, "ttCurrentTime"), 0);
}

}  // namespace
