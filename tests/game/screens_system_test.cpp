// The screen system: panels at start-up, the two-phase transition and its
// timing, requests during phases, the title phase, the action run at the end
// of a hide phase, and going back to the previous screen.
#include "engine/core/log.h"
#include "screens_fixture.h"

namespace screenstest {
namespace {

/// Counts the enable and disable hooks of its object.
class ActivityProbe : public Behaviour {
    ENGINE_COMPONENT(ActivityProbe, Behaviour)
public:
    ActivityProbe() = default;
    ActivityProbe(const ActivityProbe&) = default;
    // The hooks add one per call, so a panel switched off and on inside one step still leaves a
    // trace here.
    int enables = 0, disables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

TEST_F(ScreensTest, StartUpLeavesOnlyTheMainMenuAndAnimatesItIn) {
    // The fixture creates one panel for each value below Null, and index 0 is the only one that
    // may be active after MenuSystemInit.
    for (int i = 0; i < 16; ++i) {
        GameObject* panel = Panel(static_cast<SCREENS>(i));
        ASSERT_NE(panel, nullptr) << i;
        EXPECT_EQ(panel->name, EnumNames<SCREENS>::names[static_cast<size_t>(i)]);
        EXPECT_EQ(panel->activeSelf(), i == 0) << panel->name;
    }
    EXPECT_EQ(Panel(SCREENS::Null), nullptr) << "Null has no panel";
    EXPECT_EQ(ms->ctx.curScreen, SCREENS::MainMenu);
    Frames(30);  // the first half second after the load: nothing moves
    EXPECT_EQ(game::ScreenSystem::btnAnimValue, 1);
    EXPECT_EQ(game::ScreenSystem::gameNamePos, 1);
    // Ninety frames make 1.5 s: the half second of stillness plus a show of about 0.62 s ends near
    // 1.12 s, so the exact end values can be expected.
    Frames(60);
    EXPECT_EQ(game::ScreenSystem::btnAnimValue, 0);
    EXPECT_FALSE(game::ScreenSystem::bAnimateGui);
    EXPECT_LT(game::ScreenSystem::gameNamePos, 0.01f) << "the title eases in";
}

TEST_F(ScreensTest, ARequestInTheFirstHalfSecondIsCarriedOutLater) {
    Frames(5);
    ms->ctx.SwitchScreen(SCREENS::About);
    // 25 frames are about 0.42 s, still inside the opening half second, so the request must be
    // waiting in screenToGoAfterMenuAnim with curScreen untouched.
    Frames(20);
    EXPECT_EQ(ms->ctx.curScreen, SCREENS::MainMenu);
    EXPECT_EQ(ms->ctx.screenToGoAfterMenuAnim, SCREENS::About);
    Frames(60);
    EXPECT_EQ(ms->ctx.curScreen, SCREENS::About);
}

TEST_F(ScreensTest, HideTakesAboutPointThreeSevenSecondsAndShowAboutPointSixTwo) {
    Settle();
    ms->ctx.SwitchScreen(SCREENS::Stats);
    EXPECT_EQ(ms->ctx.curScreen, SCREENS::MainMenu) << "a request changes nothing at once";
    // The screen changes on the frame that ends the hide, so the count measures the hide alone:
    // 0.37 s is about 22 frames at 60 per second.
    const int hide = FramesUntilScreenChanges();
    EXPECT_NEAR(hide / 60.0, 0.37, 0.03);
    EXPECT_EQ(ms->ctx.curScreen, SCREENS::Stats);
    EXPECT_FALSE(Panel(SCREENS::MainMenu)->activeSelf());
    EXPECT_TRUE(Panel(SCREENS::Stats)->activeSelf());
    EXPECT_EQ(game::ScreenSystem::btnAnimValue, 1) << "all elements out, heading in";
    EXPECT_EQ(ms->ctx.btnAnimTarget, 0);
    int show = 0;
    // The loop compares with exactly 0 because the show phase ends on that value; the limit of 120
    // frames keeps a stuck phase from hanging the test.
    while (game::ScreenSystem::btnAnimValue != 0 && show < 120) {
        Frame();
        ++show;
    }
    EXPECT_FALSE(game::ScreenSystem::bAnimateGui);
    EXPECT_NEAR(show / 60.0, 0.62, 0.04);
    EXPECT_EQ(game::ScreenSystem::btnAnimValue, 0);
}

TEST_F(ScreensTest, TransitionsIgnoreTheTimeScale) {
    Settle();
    Time::timeScale = 0;
    ms->ctx.SwitchScreen(SCREENS::Stats);
    // The helper returns -1 when 120 frames pass without a change, so a positive count proves the
    // switch went on with scaled time stopped. EXPECT does not end the test, so the scale is
    // restored below even on failure.
    EXPECT_GT(FramesUntilScreenChanges(), 0);
    Time::timeScale = 1;
}

TEST_F(ScreensTest, TwoRequestsInOneFrameTheSecondWins) {
    Settle();
    ms->ctx.SwitchScreen(SCREENS::About);
    ms->ctx.SwitchScreen(SCREENS::Stats);
    // The second request records the screen that is still current, not About, which was only
    // pending.
    EXPECT_EQ(ms->ctx.prevScreen, SCREENS::MainMenu);
    FramesUntilScreenChanges();
    EXPECT_EQ(ms->ctx.curScreen, SCREENS::Stats);
    EXPECT_FALSE(Panel(SCREENS::About)->activeSelf());
}

TEST_F(ScreensTest, SwitchToTheCurrentScreenRunsBothPhases) {
    Settle();
    RegisterType<ActivityProbe>();
    auto* probe = Panel(SCREENS::MainMenu)->AddComponent<ActivityProbe>();
    // Adding the probe to an active panel may already count as an enable, so counting starts
    // afresh here.
    probe->enables = 0;
    int disabled = 0;
    ms->ctx.SwitchScreen(SCREENS::MainMenu);
    bool sawOut = false;
    // FramesUntilScreenChanges is no use here, since curScreen is MainMenu before and after; a
    // fixed second of frames is watched instead.
    for (int i = 0; i < 60; ++i) {
        Frame();
        // Value 1 with target 0 is the turning point, where the hide has ended and the show has
        // yet to move.
        if (game::ScreenSystem::btnAnimValue == 1 && ms->ctx.btnAnimTarget == 0) sawOut = true;
        if (!Panel(SCREENS::MainMenu)->activeSelf()) ++disabled;
    }
    EXPECT_TRUE(sawOut) << "the elements move out and back in";
    EXPECT_EQ(disabled, 0) << "deactivated and activated again within one step";
    EXPECT_EQ(probe->disables, 1);
    EXPECT_EQ(probe->enables, 1);
    EXPECT_TRUE(Panel(SCREENS::MainMenu)->activeSelf());
    EXPECT_EQ(ms->ctx.curScreen, SCREENS::MainMenu);
}

TEST_F(ScreensTest, ARequestDuringTheShowPhaseReversesFromWhereItStands) {
    Settle();
    ms->ctx.SwitchScreen(SCREENS::About);
    FramesUntilScreenChanges();
    // Ten frames are 0.17 s into a show of about 0.62 s, which leaves the value between its ends
    // with a velocity towards 0.
    Frames(10);
    const float mid = game::ScreenSystem::btnAnimValue;
    ASSERT_GT(mid, 0.1f);
    ASSERT_LT(mid, 0.9f);
    const float vel = ms->screens.PhaseVelocity();
    ms->ctx.SwitchScreen(SCREENS::MainMenu);
    EXPECT_EQ(game::ScreenSystem::btnAnimValue, mid) << "no jump";
    EXPECT_EQ(ms->screens.PhaseVelocity(), vel) << "velocity kept";
    Frame();
    // The target is now 1, yet the kept velocity still points towards 0, so the first step goes on
    // downwards before the value turns.
    EXPECT_LT(game::ScreenSystem::btnAnimValue, mid) << "still falling for a moment: the velocity carries";
    FramesUntilScreenChanges();
    EXPECT_EQ(ms->ctx.curScreen, SCREENS::MainMenu);
    EXPECT_EQ(ms->ctx.prevScreen, SCREENS::About);
}

TEST_F(ScreensTest, TheTitleHoldsWhileInGame) {
    Settle();
    ms->ctx.gameNameTargetPos = 1;
    ms->ctx.SwitchScreen(SCREENS::InGame);
    FramesUntilScreenChanges();
    // The title moves towards 1 only until InGame becomes current; the exact comparison below then
    // fails if even one easing step runs towards the new target 0.
    const float held = game::ScreenSystem::gameNamePos;
    ms->ctx.gameNameTargetPos = 0;
    Frames(30);
    EXPECT_EQ(game::ScreenSystem::gameNamePos, held);
    ms->ctx.SwitchScreen(SCREENS::Pause);
    FramesUntilScreenChanges();
    Frames(60);
    EXPECT_LT(game::ScreenSystem::gameNamePos, 0.01f) << "eases to its target once another screen is current";
}

TEST_F(ScreensTest, AnActionAloneRunsAndLeavesEverythingOut) {
    Settle();
    engine::LogCapture log;  // the action runs without the game camera this fixture leaves out
    ms->ctx.DoThisAfterAnim("ResumeGameFunction");
    int frames = 0;
    // The pending name is emptied by the step that ends the hide, so the loop stops right there,
    // before the scheduled call has run.
    while (ms->ctx.whatToDoAfterMenuAnim.size() && frames < 60) {
        Frame();
        ++frames;
    }
    EXPECT_TRUE(ms->IsInvoking("ResumeGameFunction")) << "scheduled, not run inside the step";
    EXPECT_EQ(ms->ctx.curScreen, SCREENS::MainMenu);
    Frames(30);
    EXPECT_FALSE(ms->IsInvoking("ResumeGameFunction")) << "ran on the frame loop";
    EXPECT_TRUE(log.Contains("MainScript.ResumeGameFunction on MainScriptObj"));
    EXPECT_EQ(game::ScreenSystem::btnAnimValue, 1) << "at rest, out";
    EXPECT_EQ(ms->ctx.btnAnimTarget, 1);
    EXPECT_FALSE(game::ScreenSystem::bAnimateGui);

    // The next request jumps the phase in first, so the hide runs again.
    ms->ctx.SwitchScreen(SCREENS::About);
    EXPECT_EQ(game::ScreenSystem::btnAnimValue, 0);
    // A hide from 0 takes about 22 frames. More than 15 shows that it was not cut short, and also
    // rules out the helper's -1.
    EXPECT_EQ(FramesUntilScreenChanges() > 15, true);
}

TEST_F(ScreensTest, SwitchToPrevScreenReturnsToTheScreenBeforeTheBox) {
    Settle();
    ms->ctx.SwitchScreen(SCREENS::Pause);
    FramesUntilScreenChanges();
    Frames(60);
    ms->back.MessageBoxShow(1, "hello");
    FramesUntilScreenChanges();
    EXPECT_EQ(ms->ctx.curScreen, SCREENS::MessageBox);
    EXPECT_EQ(ms->ctx.prevScreen, SCREENS::Pause);
    // An ordinary switch would record MessageBox as the previous screen; this one leaves
    // prevScreen alone, so Pause ends up as both current and previous.
    ms->ctx.SwitchToPrevScreen();
    EXPECT_EQ(ms->ctx.prevScreen, SCREENS::Pause) << "unchanged by the return";
    FramesUntilScreenChanges();
    EXPECT_EQ(ms->ctx.curScreen, SCREENS::Pause);
}

TEST_F(ScreensTest, NullIsNeverADestination) {
    Settle();
    engine::LogCapture log;
    ms->ctx.SwitchScreen(SCREENS::Null);
    EXPECT_TRUE(log.Contains("SwitchScreen to Null ignored"));
    // One second is well beyond a hide of about 0.37 s, so an accepted request would have changed
    // curScreen by now.
    Frames(60);
    EXPECT_EQ(ms->ctx.curScreen, SCREENS::MainMenu);
    EXPECT_EQ(game::ScreenSystem::btnAnimValue, 0) << "the refused request starts no phase";
}

}  // namespace
}  // namespace screenstest
