// The back operation on every screen whose answer is a screen request (the
// screens that pause, resume or quit a game are driven by the scenarios),
// the keyboard taking the back request first, and the message box: labels,
// the hidden second button, callbacks run by name after the click.
#include "engine/core/log.h"
#include "screens_fixture.h"

namespace screenstest {
namespace {

class BackTest : public ScreensTest {
protected:
    /// Makes `s` current at rest, as if it had been switched to.
    void MakeCurrent(SCREENS s) {
        Settle();
        ms->screens.SwitchScreen(s);
        FramesUntilScreenChanges();
        Frames(60);
        ms->screens.gameNameTargetPos = 0.5f;  // neither in nor away: shows whether back touches it
        ms->screens.whatToDoAfterMenuAnim.clear();
    }
};

TEST_F(BackTest, EachScreenGoesWhereBackLeads) {
    struct Case {
        SCREENS from, to;
        float title;  // gameNameTargetPos after back (0.5: untouched)
        const char* action;
    } cases[] = {
        {SCREENS::MainMenu, SCREENS::Null, 0.5f, ""},
        {SCREENS::ModeSelect, SCREENS::MainMenu, 0, ""},
        {SCREENS::EnterName, SCREENS::MainMenu, 0, ""},
        {SCREENS::About, SCREENS::MainMenu, 0.5f, ""},
        {SCREENS::BallSelect, SCREENS::Null, 0.5f, ""},
        {SCREENS::Stats, SCREENS::MainMenu, 0, ""},
        {SCREENS::Pause, SCREENS::InGame, 0.5f, "ResumeGameFunction"},
        {SCREENS::Help, SCREENS::InGame, 0.5f, ""},
        {SCREENS::Rules, SCREENS::EnterName, 0.5f, ""},
        {SCREENS::HighScores, SCREENS::MainMenu, 0, ""},
        {SCREENS::RateGameMsg, SCREENS::MainMenu, 0.5f, ""},
        {SCREENS::Console, SCREENS::MainMenu, 0, ""},
    };
    for (const Case& c : cases) {
        SetUp();
        MakeCurrent(c.from);
        ms->flow.playingFirstRound = true;
        ms->back.BackButtonFunctions();
        const char* name = EnumNames<SCREENS>::names[static_cast<size_t>(c.from)];
        EXPECT_EQ(ms->screens.screenToGoAfterMenuAnim, c.to) << name;
        EXPECT_EQ(ms->screens.gameNameTargetPos, c.title) << name;
        EXPECT_EQ(ms->screens.whatToDoAfterMenuAnim, c.action) << name;
        EXPECT_EQ(ms->screens.curScreen, c.from) << name << ": nothing changes before the hide phase ends";
        if (c.from == SCREENS::Help) {
            EXPECT_FALSE(ms->flow.playingFirstRound);
        }
        TearDown();
    }
}

TEST_F(BackTest, AnOpenKeyboardTakesTheBackRequest) {
    MakeCurrent(SCREENS::EnterName);
    GameObject* kbObj = Obj("Keyboard", allParent);
    auto* kb = kbObj->AddComponent<game::KeyboardScript>();
    kb->kbObj = kbObj;
    ms->flow.keyboardScrptComp = kb;
    Text* label = Label("Name", Panel(SCREENS::EnterName));
    kb->Show(label, nullptr, 12);
    ms->back.BackButtonFunctions();
    EXPECT_EQ(kb->animTarget, 1) << "closing";
    EXPECT_EQ(ms->screens.screenToGoAfterMenuAnim, SCREENS::Null) << "the screen stays";
    ms->back.BackButtonFunctions();  // still sliding out: still the keyboard's
    EXPECT_EQ(ms->screens.screenToGoAfterMenuAnim, SCREENS::Null);
    Frames(40);
    EXPECT_FALSE(game::KeyboardScript::isActive);
    ms->back.BackButtonFunctions();
    EXPECT_EQ(ms->screens.screenToGoAfterMenuAnim, SCREENS::MainMenu);
}

TEST_F(BackTest, OneButtonBoxShowsOkAndBackRunsItsCallback) {
    MakeCurrent(SCREENS::Stats);
    const std::array<std::string, 2> callbacks{"ResumeGameFunction", ""};
    ms->back.MessageBoxShow(1, "Saved.", &callbacks);
    EXPECT_EQ(ms->back.msgBoxMessageText->text, "Saved.");
    EXPECT_EQ(ms->back.msgBoxBtnTexts[0]->text, "OK");
    EXPECT_TRUE(ms->back.msgBoxBtnObjs[0]->activeSelf());
    EXPECT_FALSE(ms->back.msgBoxBtnObjs[1]->activeSelf());
    FramesUntilScreenChanges();
    EXPECT_EQ(ms->screens.curScreen, SCREENS::MessageBox);
    Frames(60);
    ms->back.BackButtonFunctions();  // the same as the first button
    EXPECT_TRUE(ms->IsInvoking("ResumeGameFunction")) << "scheduled by name, run after this step";
    FramesUntilScreenChanges();
    EXPECT_EQ(ms->screens.curScreen, SCREENS::Stats);
}

TEST_F(BackTest, QuitConfirmationLabelsAndCallbacks) {
    MakeCurrent(SCREENS::Pause);
    ms->back.AskQuitGame();
    EXPECT_EQ(ms->back.msgBoxMessageText->text, "ARE YOU SURE YOU WANT TO QUIT THE GAME?");
    EXPECT_EQ(ms->back.msgBoxBtnTexts[0]->text, "CANCEL");
    EXPECT_EQ(ms->back.msgBoxBtnTexts[1]->text, "YES");
    EXPECT_TRUE(ms->back.msgBoxBtnObjs[1]->activeSelf());
    EXPECT_EQ(ms->back.msgConfirmCallbacks[0], "");
    EXPECT_EQ(ms->back.msgConfirmCallbacks[1], "CallbackQuit");
    EXPECT_EQ(ms->screens.screenToGoAfterMenuAnim, SCREENS::MessageBox);
    FramesUntilScreenChanges();
    Frames(60);

    // CANCEL: back to the pause menu, nothing scheduled.
    ms->back.MessageBoxOnClickBtn(0);
    EXPECT_FALSE(ms->IsInvoking("CallbackQuit"));
    EXPECT_EQ(ms->screens.screenToGoAfterMenuAnim, SCREENS::Pause);

    // A new box replaces labels and callbacks; given labels are used as they are.
    const std::array<std::string, 2> labels{"NO", "SURE"};
    ms->back.MessageBoxShow(2, "Again?", nullptr, &labels);
    EXPECT_EQ(ms->back.msgBoxBtnTexts[1]->text, "SURE");
    EXPECT_EQ(ms->back.msgConfirmCallbacks[1], "");
}

TEST_F(BackTest, ABoxButtonThatDoesNotExistIsLogged) {
    MakeCurrent(SCREENS::Pause);
    LogCapture log;
    ms->back.MessageBoxOnClickBtn(2);
    EXPECT_TRUE(log.Contains("message box button 2 does not exist"));
    EXPECT_EQ(ms->screens.screenToGoAfterMenuAnim, SCREENS::Null);
}

}  // namespace
}  // namespace screenstest
