// Scoring through the basket's volumes: points, streaks, lives, bonus
// seconds, ball and basket fire, the fire countdown, practice counts, and
// the throw counting that marks a ball as in play.
#include <gtest/gtest.h>

#include "play_fixture.h"

namespace playtest {

using game::DUNK_TRIGGER;
using game::GAME_MODE;

// Drives scoring through the same entry points as the volumes and the ring, then reads three
// results: the scoring's fields, the saved record and the texts on the display.
class ScoringTest : public PlayTest {
protected:
    game::TermScript* term = nullptr;

    void SetUp() override {
        PlayTest::SetUp();
        MakeDisplay();
        term = MakeTermDisplay();
    }
    /// A game of `mode` as the new-game step leaves it, at level multiplier `multiplier`.
    void Begin(GAME_MODE mode, int multiplier = 1) {
        // Writes the starting values directly instead of resetting the scoring. Scores, streak and
        // the per-ball marks are left as they are, so a test that calls Begin twice carries them
        // over.
        main->ctx.gameMode = mode;
        ScoringInt("scoreMultiplier") = multiplier;
        ScoringInt("endlessLives") = game::GameConstants::ENDLESS_LIVES;
        ScoringInt("ttCurrentTime") = game::GameConstants::TIME_TRIAL_TOTAL_TIME;
        // Comes last, when mode, lives and clock are in place, and fills the titles and values
        // that Title and Value read back.
        main->scorecard.SetInGameDisplayForMode(multiplier);
    }
    /// A valid throw of ball `b`, as the release marks it.
    void Thrown(int b) { PerBall("ballMissedCheckArray")[static_cast<size_t>(b)] = 1; }
    /// Ball `b` drops through the ring; `ring` when it touched the ring on the way.
    void Basket(int b, bool ring) {
        // The order is that of a real drop. The ring touch must come before LOWER, because that
        // entry decides whether the dunk is perfect. GROUND ends the throw and clears the ball's
        // upper and ring marks, so the next basket of the same ball starts clean.
        Thrown(b);
        main->DunkTriggerOnEnter(b, DUNK_TRIGGER::UPPER);
        if (ring) main->BasketRingOnCollision(b);
        main->DunkTriggerOnEnter(b, DUNK_TRIGGER::LOWER);
        main->DunkTriggerOnEnter(b, DUNK_TRIGGER::GROUND);
    }
    // Reads the Text component on the term's own object, so it returns the last term shown until
    // another one replaces it.
    std::string TermText() const { return term->gameObject->GetComponent<Text>()->text; }
};

TEST_F(ScoringTest, TimeTrialFireSequence) {
    Begin(GAME_MODE::TIME_TRIAL, 2);
    Basket(0, true);  // ring touched: a plain basket
    EXPECT_EQ(PlayerScores()[0], 2);
    EXPECT_EQ(ScoringInt("basketStreak"), 1);
    EXPECT_EQ(PerBall("ballFireActive")[0], 0);
    EXPECT_EQ(main->ctx.saveData.perfectDunks, 0);
    // Still 30: bonus seconds are given for perfect dunks, and this ball touched the ring.
    EXPECT_EQ(ScoringInt("ttCurrentTime"), 30);

    Basket(1, false);  // perfect: the ball lights, +2 seconds
    EXPECT_EQ(PlayerScores()[0], 4);
    EXPECT_EQ(PerBall("ballFireActive")[1], 1);
    EXPECT_EQ(main->ctx.saveData.perfectDunks, 1);
    EXPECT_EQ(ScoringInt("ttCurrentTime"), 32);
    EXPECT_EQ(Value(1), "32s");
    EXPECT_EQ(TermText(), "+2 sec");
    EXPECT_FALSE(ScoringFlag("basketFireActive"));

    Basket(1, false);  // the burning ball again, perfect: triple, the basket catches fire, +3 seconds
    // 4 + (2 + 0) x 3 = 10. The fire multiplier is still 0 when the points are taken; it counts
    // from the next basket on.
    EXPECT_EQ(PlayerScores()[0], 10);
    EXPECT_TRUE(ScoringFlag("basketFireActive"));
    EXPECT_EQ(ScoringInt("scoreFireMultiplier"), 1);
    EXPECT_EQ(Title(3), "FIRE TIMER");
    // No time is run between these baskets, so the countdown still shows its full ten seconds.
    EXPECT_EQ(Value(3), "10s");
    // The display shows the sum of the level multiplier and the fire multiplier, 2 + 1.
    EXPECT_EQ(Value(0), "x3");
    EXPECT_EQ(PerBall("ballFireActive")[1], 1);  // lit again by its own perfect dunk
    // 32 + 3 = 35. The basket is already burning when the bonus is chosen, so this very dunk gets
    // the larger one.
    EXPECT_EQ(ScoringInt("ttCurrentTime"), 35);
    EXPECT_EQ(TermText(), "+3 sec");

    Basket(2, true);  // an unlit ball while the basket burns
    // 10 + (2 + 1) x 1 = 13: an unlit ball profits from the fire multiplier but not from the
    // triple.
    EXPECT_EQ(PlayerScores()[0], 13);
    EXPECT_EQ(Value(2), "13");
    EXPECT_EQ(main->ctx.saveData.totalDunks, 4);
    EXPECT_EQ(main->ctx.saveData.totalMissed, 0);
}

TEST_F(ScoringTest, BasketFireBurnsTenSecondsAndSkipsPausedTicks) {
    Begin(GAME_MODE::ENDLESS, 2);
    // Lit by hand, so that the first basket of the test is already one by a burning ball.
    PerBall("ballFireActive")[3] = 1;
    Basket(3, true);  // a burning ball's basket that touched the ring: triple, fire passes to the basket
    EXPECT_EQ(PlayerScores()[0], 6);
    EXPECT_EQ(PerBall("ballFireActive")[3], 0);
    EXPECT_TRUE(ScoringFlag("basketFireActive"));
    // Five one-second ticks, 10 - 5 = 5. The extra 0.05 s keeps the check clear of the moment when
    // a tick falls due.
    Run(5.05);
    EXPECT_EQ(Value(3), "5s");
    main->ctx.bGamePaused = true;
    Run(3);
    EXPECT_EQ(Value(3), "5s");  // dropped, not deferred
    main->ctx.bGamePaused = false;
    // The three seconds under pause took nothing off, so five more ticks are needed to get from 5
    // to 0. At the end 13.05 s have run for a fire of ten.
    Run(5);
    EXPECT_FALSE(ScoringFlag("basketFireActive"));
    EXPECT_EQ(ScoringInt("scoreFireMultiplier"), 0);
    EXPECT_EQ(Title(3), "");
    EXPECT_EQ(Value(3), "");
    EXPECT_EQ(Value(0), "x2");
    // The repeating call has to be cancelled with the fire, or it would go on ticking for a basket
    // that no longer burns.
    EXPECT_FALSE(main->IsInvoking("StopBasketFireInvoke"));
}

TEST_F(ScoringTest, MissesLivesAndStreak) {
    Begin(GAME_MODE::ENDLESS);
    PerBall("ballFireActive")[0] = 1;
    Thrown(0);
    main->DunkTriggerOnEnter(0, DUNK_TRIGGER::GROUND);  // a miss
    // An endless game starts with three lives, so the first miss leaves two. It also puts out the
    // ball's fire.
    EXPECT_EQ(ScoringInt("endlessLives"), 2);
    EXPECT_EQ(Value(1), "2");
    EXPECT_EQ(PerBall("ballFireActive")[0], 0);
    EXPECT_EQ(main->ctx.saveData.totalMissed, 1);

    // An invalid throw (never marked) that lands costs nothing and keeps the streak.
    Basket(1, true);
    main->DunkTriggerOnEnter(2, DUNK_TRIGGER::GROUND);
    EXPECT_EQ(ScoringInt("endlessLives"), 2);
    EXPECT_EQ(ScoringInt("basketStreak"), 1);

    // Every 15th basket in a row gives a life; a miss starts the count again.
    for (int i = 0; i < 14; ++i) Basket(i % 5, true);
    EXPECT_EQ(ScoringInt("basketStreak"), 15);
    EXPECT_EQ(ScoringInt("endlessLives"), 3);
    EXPECT_EQ(TermText(), "Life +1");
    Thrown(4);
    main->DunkTriggerOnEnter(4, DUNK_TRIGGER::GROUND);
    EXPECT_EQ(ScoringInt("basketStreak"), 0);
    EXPECT_EQ(ScoringInt("endlessLives"), 2);
    // The streak restarts from 0 and these baskets bring it to 14, one short of a life. The single
    // basket after them makes 15 and gives it.
    for (int i = 0; i < 14; ++i) Basket(i % 5, true);
    EXPECT_EQ(ScoringInt("endlessLives"), 2);
    Basket(0, true);
    EXPECT_EQ(ScoringInt("endlessLives"), 3);
}

TEST_F(ScoringTest, VolumesOutOfOrder) {
    Begin(GAME_MODE::TIME_TRIAL);
    Thrown(0);
    main->DunkTriggerOnEnter(0, DUNK_TRIGGER::LOWER);  // from below: no upper entry first
    EXPECT_EQ(PlayerScores()[0], 0);
    main->DunkTriggerOnEnter(0, DUNK_TRIGGER::UPPER);
    // The ring touch keeps the ball unlit. Without it the first LOWER entry would be a perfect
    // dunk and light the ball, and the second would then score triple.
    main->BasketRingOnCollision(0);
    main->DunkTriggerOnEnter(0, DUNK_TRIGGER::LOWER);
    main->DunkTriggerOnEnter(0, DUNK_TRIGGER::LOWER);  // only the ground clears the upper flag
    EXPECT_EQ(PlayerScores()[0], 2);
    main->DunkTriggerOnEnter(0, DUNK_TRIGGER::GROUND);
    // The landing cleared the upper mark, so this entry finds none and the score stays at 2.
    main->DunkTriggerOnEnter(0, DUNK_TRIGGER::LOWER);
    EXPECT_EQ(PlayerScores()[0], 2);
    // The ball was marked as thrown, but it scored before it reached the ground, so its landing is
    // not recorded as a miss.
    EXPECT_EQ(main->ctx.saveData.totalMissed, 0);
}

TEST_F(ScoringTest, NothingCountsOnceTheGameIsCompleteOrForAStrangeBall) {
    Begin(GAME_MODE::TIME_TRIAL);
    // Once the game is complete, the whole drop must leave the score alone, even though the ball
    // was marked as thrown.
    main->ctx.bGameComplete = true;
    Basket(0, false);
    EXPECT_EQ(PlayerScores()[0], 0);
    main->ctx.bGameComplete = false;
    // Created before the calls it has to witness, so their log lines are captured.
    LogCapture log;
    // Ball slots run from 0 to 4. These lie just below, just above and far above that range; used
    // as an index they would reach outside the five-slot arrays.
    for (int bad : {-1, 5, 99}) {
        main->DunkTriggerOnEnter(bad, DUNK_TRIGGER::UPPER);
        main->DunkTriggerOnEnter(bad, DUNK_TRIGGER::LOWER);
        main->BasketRingOnCollision(bad);
    }
    EXPECT_EQ(PlayerScores()[0], 0);
    EXPECT_TRUE(log.Contains("trigger entry of ball slot 5 ignored"));
}

TEST_F(ScoringTest, PracticeCountsDunksAndShowsPerfectForAWhile) {
    Begin(GAME_MODE::PRACTICE);
    EXPECT_EQ(Title(0), "PERFECT DUNKS");
    EXPECT_FALSE(Places()[1]->activeSelf());
    Basket(0, false);
    EXPECT_EQ(Value(3), "PERFECT DUNK");
    Run(0.5);
    // Starts the wait for clearing the text anew. At the next check of Value(3) 1.5 s have passed
    // since the first perfect dunk, yet the text is still there; 0.2 s later it is gone.
    Basket(1, false);
    // The ring was touched, so this raises the dunk count to 3 and leaves the perfect count at 2.
    Basket(2, true);
    EXPECT_EQ(PlayerScores()[0], 3);
    EXPECT_EQ(PlayerScores()[1], 2);
    EXPECT_EQ(Value(2), "3");
    EXPECT_EQ(Value(0), "2");
    Run(1.0);
    EXPECT_EQ(Value(3), "PERFECT DUNK");  // 1.1 s after the second one
    Run(0.2);
    EXPECT_EQ(Value(3), "");
    // Practice leaves the saved record alone: three dunks were made, two of them perfect, and
    // neither total moves.
    EXPECT_EQ(main->ctx.saveData.totalDunks, 0);
    EXPECT_EQ(main->ctx.saveData.perfectDunks, 0);
    EXPECT_EQ(PerBall("ballFireActive")[0], 0);
}

TEST_F(ScoringTest, DisplayPerMode) {
    struct Case {
        GAME_MODE mode;
        const char* title1;
        const char* value1;
        const char* title2;
    };
    for (const Case& c : {Case{GAME_MODE::TIME_TRIAL, "TIME", "30s", "SCORE"},
                          Case{GAME_MODE::ENDLESS, "LIVES", "3", "SCORE"}}) {
        // Both modes run on the same display, so the second pass also shows that the texts of the
        // first are replaced.
        Begin(c.mode, 2);
        EXPECT_EQ(Title(0), "MULTIPLIER");
        EXPECT_EQ(Value(0), "x2");
        EXPECT_EQ(Title(1), c.title1);
        EXPECT_EQ(Value(1), c.value1);
        EXPECT_EQ(Title(2), c.title2);
        EXPECT_EQ(Value(2), "0");
        EXPECT_EQ(Title(3), "");
    }
}

class ThrowCountTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        MakeBalls();
        // The tests call ThrowTheBall directly, without running a frame, so the frame time that
        // the throw strength is divided by has to be set here.
        Time::deltaTime = 1.0f / 60;
    }
    /// Releases ball `b`, last moved from `from` to `to`.
    void Release(int b, Vector3 from, Vector3 to) {
        // Stands in for a finished drag: the ball held and its last two positions are what the
        // release works from. The throw direction is the step from the first position to the
        // second.
        gametest::Published<int>(main->throwInput, "ballToThrow") = b;
        gametest::Published<Vector3>(main->throwInput, "prevBallPos") = from;
        gametest::Published<Vector3>(main->throwInput, "endBallPos") = to;
        main->throwInput.ThrowTheBall();
    }
};

TEST_F(ThrowCountTest, ValidThrowsMarkTheBallAndEveryTenthSchedulesTheBasket) {
    main->ctx.gameMode = GAME_MODE::ENDLESS;
    const Vector3 p = main->court.Balls()[2]->position();
    Release(2, p, p);  // a tap: pushed forward, not a throw
    // A tap has no length, so the strength is raised to its minimum of 15, and three quarters of
    // it goes forward: 15 x 0.75 = 11.25.
    EXPECT_NEAR(main->court.Bodies()[2]->velocity().z, 11.25f, 1e-4f);
    EXPECT_EQ(main->ctx.throwCount, 0);
    EXPECT_EQ(PerBall("ballMissedCheckArray")[2], 0);
    // The record counts the tap as a throw, while throwCount and the ball's mark are kept for
    // valid ones. That is why the totals at the end are 10 and 11.
    EXPECT_EQ(main->ctx.saveData.totalThrows, 1);
    for (int i = 1; i <= 10; ++i) {
        // Moving up from 1 to 3 makes the throw valid. The balls take turns, so ball 0 is thrown
        // in rounds 5 and 10.
        Release(i % 5, {0, 1, -16}, {0, 3, -16});
        // The flag must stay false through the first nine valid throws; the earlier tap does not
        // bring the tenth forward.
        EXPECT_EQ(gametest::Published<bool>(main->camera, "basketMoveScheduled"), i == 10) << i;
    }
    EXPECT_EQ(main->ctx.throwCount, 10);
    EXPECT_EQ(main->ctx.saveData.totalThrows, 11);
    EXPECT_EQ(PerBall("ballMissedCheckArray")[0], 1);
}

TEST_F(ThrowCountTest, PracticeCountsThrowsButNotTheRecord) {
    main->ctx.gameMode = GAME_MODE::PRACTICE;
    Release(0, {0, 1, -16}, {0, 3, -16});
    EXPECT_EQ(main->ctx.throwCount, 1);
    EXPECT_EQ(main->ctx.saveData.totalThrows, 0);
    // With no mark on the ball, its landing cannot become a miss.
    EXPECT_EQ(PerBall("ballMissedCheckArray")[0], 0);
}

}  // namespace playtest

namespace playtest {

class NameCheckTest : public PlayTest {};

TEST_F(NameCheckTest, ANameOfOnlySpacesIsEmptyAndStartsNothing) {
    for (size_t i = 0; i < 4; ++i) {
        gametest::Published<std::array<engine::Text*, 4>>(main->flow, "enterNamePlayerBtnTexts")[i] =
            Add<Text>("Canvas/AllParent/EnterName/NamePlayerBtn" + std::to_string(i) + "/Text");
    }
    gametest::Published<engine::GameObject*>(main->flow, "enterNameErrorObj") = At("Canvas/AllParent/EnterName/StartGameBtn/NameError");
    // Hidden first, so that finding it active later can only come from the click.
    gametest::Published<engine::GameObject*>(main->flow, "enterNameErrorObj")->SetActive(false);
    main->ctx.curScreen = game::SCREENS::EnterName;
    for (const char* name : {"", "   ", " \t "}) {
        gametest::Published<std::array<engine::Text*, 4>>(main->flow, "enterNamePlayerBtnTexts")[0]->SetText(name);
        // The other three names are valid, so the first one alone decides whether the start is
        // refused.
        for (size_t i = 1; i < 4; ++i)
            gametest::Published<std::array<engine::Text*, 4>>(main->flow, "enterNamePlayerBtnTexts")[i]->SetText("Player " + std::to_string(i + 1));
        main->flow.OnClickStartGameBtn();
        EXPECT_TRUE(gametest::Published<engine::GameObject*>(main->flow, "enterNameErrorObj")->activeSelf()) << "\"" << name << "\"";
        EXPECT_EQ(main->ctx.saveData.playerNames[0], "");
        // Hidden again for the next name; otherwise that pass would succeed on the message left by
        // this one.
        gametest::Published<engine::GameObject*>(main->flow, "enterNameErrorObj")->SetActive(false);
    }
    // Names are saved trimmed.
    gametest::Published<std::array<engine::Text*, 4>>(main->flow, "enterNamePlayerBtnTexts")[0]->SetText("  Anna ");
    // Called directly instead of through the start button, so the saving of names is tested
    // without starting a game.
    main->flow.ApplyPlayerNamesInputData();
    EXPECT_EQ(main->ctx.saveData.playerNames[0], "Anna");
    // Trimming works on the ends only: the space inside the name is kept.
    EXPECT_EQ(main->ctx.saveData.playerNames[3], "Player 4");
}

}  // namespace playtest

namespace playtest {

// The time-trial clock's once-a-second call: it counts down only while a
// game is running on the in-game screen after its first valid throw.
TEST_F(ScoringTest, TheTimeTrialClockTicksOnlyWhileTheGameRuns) {
    using game::SCREENS;
    // `validThrows` goes into throwCount, and `ticks` says whether one call of the timer takes a
    // second off.
    struct Case {
        const char* what;
        bool paused, ballSelection;
        SCREENS screen;
        int validThrows;
        bool ticks;
    };
    const Case cases[] = {
        {"running after the first valid throw", false, false, SCREENS::InGame, 1, true},
        {"running, many throws", false, false, SCREENS::InGame, 12, true},
        {"paused", true, false, SCREENS::Pause, 3, false},
        {"paused, the pause menu still leaving", true, false, SCREENS::InGame, 3, false},
        {"ball selection open", false, true, SCREENS::InGame, 3, false},
        {"help shown", false, false, SCREENS::Help, 3, false},
        {"help shown before the first throw", false, false, SCREENS::Help, 0, false},
        {"no valid throw yet", false, false, SCREENS::InGame, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the clock back to its full time for each case, so a second taken by one case does
        // not reach the next.
        Begin(GAME_MODE::TIME_TRIAL);
        main->ctx.bGamePaused = c.paused;
        main->ctx.bBallSelectionActive = c.ballSelection;
        main->ctx.curScreen = c.screen;
        main->ctx.throwCount = c.validThrows;
        // Called by hand, so one call is exactly one tick and no time has to run: 29 is left if it
        // counts and 30 if it does not.
        main->TTTimerInvoke();
        EXPECT_EQ(ScoringInt("ttCurrentTime"),
                  game::GameConstants::TIME_TRIAL_TOTAL_TIME - (c.ticks ? 1 : 0));
        EXPECT_FALSE(main->ctx.bGameComplete);
    }
}

}  // namespace playtest
