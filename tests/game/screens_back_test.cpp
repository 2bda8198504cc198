// The back operation on every screen whose answer is a screen request (the
// screens that pause, resume or quit a game are driven by the scenarios),
// the keyboard taking the back request first, and the message box: labels,
// the hidden second button, callbacks run by name after the click.
#include <unistd.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/file_store.h"
#include "screens_fixture.h"
#include "src/game/save_system.h"
#include "src/ui/components/tooltip_script.h"

namespace screenstest {
namespace {

class BackTest : public ScreensTest {
protected:
    /// Makes `s` current at rest, as if it had been switched to.
    void MakeCurrent(SCREENS s) {
        Settle();
        ms->ctx.SwitchScreen(s);
        FramesUntilScreenChanges();
        Frames(60);
        ms->ctx.gameNameTargetPos = 0.5f;  // neither in nor away: shows whether back touches it
        ms->ctx.whatToDoAfterMenuAnim.clear();
    }
};

/// One screen's answer to back: the screen requested, the title's target
/// (0.5: untouched) and the method called after the hide phase.
struct BackCase {
    // Null in `to` means that back requests no screen.
    SCREENS from, to;
    float title;
    const char* action;
};

// Every row gets its own fixture, so no row sees a request or title target left by another.
class BackTable : public BackTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackTable, TheScreenGoesWhereBackLeads) {
    const BackCase& c = GetParam();
    MakeCurrent(c.from);
    gametest::Published<bool>(ms->flow, "playingFirstRound") = true;
    ms->back.BackButtonFunctions();
    EXPECT_EQ(ms->ctx.screenToGoAfterMenuAnim, c.to);
    EXPECT_EQ(ms->ctx.gameNameTargetPos, c.title);
    EXPECT_EQ(ms->ctx.whatToDoAfterMenuAnim, c.action);
    EXPECT_EQ(ms->ctx.curScreen, c.from) << "nothing changes before the hide phase ends";
    if (c.from == SCREENS::Help) {
        EXPECT_FALSE(gametest::Published<bool>(ms->flow, "playingFirstRound"));
    }
}

// A title target of 0 brings the title in and 0.5 means back left it alone: Stats leads to the
// main menu and sets 0, while About leads there too but leaves the target as it was.
INSTANTIATE_TEST_SUITE_P(EveryRequestOnlyScreen, BackTable,
                         ::testing::Values(BackCase{SCREENS::MainMenu, SCREENS::Null, 0.5f, ""},
                                           BackCase{SCREENS::ModeSelect, SCREENS::MainMenu, 0, ""},
                                           BackCase{SCREENS::EnterName, SCREENS::MainMenu, 0, ""},
                                           BackCase{SCREENS::About, SCREENS::MainMenu, 0.5f, ""},
                                           BackCase{SCREENS::BallSelect, SCREENS::Null, 0.5f, ""},
                                           BackCase{SCREENS::Stats, SCREENS::MainMenu, 0, ""},
                                           BackCase{SCREENS::Pause, SCREENS::InGame, 0.5f,
                                                    "ResumeGameFunction"},
                                           BackCase{SCREENS::Help, SCREENS::InGame, 0.5f, ""},
                                           BackCase{SCREENS::Rules, SCREENS::EnterName, 0.5f, ""},
                                           BackCase{SCREENS::HighScores, SCREENS::MainMenu, 0, ""},
                                           BackCase{SCREENS::RateGameMsg, SCREENS::MainMenu, 0.5f, ""},
                                           BackCase{SCREENS::Console, SCREENS::MainMenu, 0, ""}),
                         [](const ::testing::TestParamInfo<BackCase>& p) {
                             // The suffix of the test name comes from the starting screen.
                             // GoogleTest wants these unique, so a screen can have only one row
                             // here.
                             return std::string(EnumNames<SCREENS>::names[static_cast<size_t>(p.param.from)]);
                         });

TEST_F(BackTest, LeavingSettingsWritesTheRecordAndClosesTheTooltips) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("swishline-settings-back-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    DataFolder::Override(dir.string());
    std::array<game::TooltipScript*, 2> tips{};
    for (int i = 0; i < 2; ++i) {
        tips[i] = Obj("SpinTooltip" + std::to_string(i + 1), Panel(SCREENS::Settings))
                      ->AddComponent<game::TooltipScript>();
    }
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "from the pause menu" : "from the main menu");
        MakeCurrent(SCREENS::Settings);
        ms->ctx.bGamePaused = paused;
        for (auto* t : tips) t->animTarget = 1;
        ms->settings.OnSoundEnabledToggle(paused);  // a change only the record holds
        ms->settings.OnMusicSliderValueChange(paused ? 0.25f : 0.5f);
        ms->back.BackButtonFunctions();
        const auto text = FileStore::ReadAllText((dir / "save.dat").string());
        ASSERT_TRUE(text.has_value()) << "the record is written when the settings close";
        game::SaveSystem written;
        ASSERT_TRUE(game::SaveSystem::FromJson(*text, written));
        EXPECT_EQ(written.soundEnabled, paused);
        EXPECT_EQ(written.musicVolVal, paused ? 0.25f : 0.5f);
        EXPECT_EQ(ms->ctx.screenToGoAfterMenuAnim, paused ? SCREENS::Pause : SCREENS::MainMenu);
        for (auto* t : tips) EXPECT_EQ(t->animTarget, 0);
    }
    std::filesystem::remove_all(dir);
}

TEST_F(BackTest, AnOpenKeyboardTakesTheBackRequest) {
    MakeCurrent(SCREENS::EnterName);
    GameObject* kbObj = Obj("Keyboard", allParent);
    auto* kb = kbObj->AddComponent<game::KeyboardScript>();
    kb->kbObj = kbObj;
    gametest::Published<game::KeyboardScript*>(ms->flow, "keyboardScrptComp") = kb;
    Text* label = Label("Name", Panel(SCREENS::EnterName));
    kb->Show(label, nullptr, 12);
    ms->back.BackButtonFunctions();
    EXPECT_EQ(kb->animTarget, 1) << "closing";
    EXPECT_EQ(ms->ctx.screenToGoAfterMenuAnim, SCREENS::Null) << "the screen stays";
    ms->back.BackButtonFunctions();  // still sliding out: still the keyboard's
    EXPECT_EQ(ms->ctx.screenToGoAfterMenuAnim, SCREENS::Null);
    Frames(40);
    EXPECT_FALSE(game::KeyboardScript::isActive);
    ms->back.BackButtonFunctions();
    EXPECT_EQ(ms->ctx.screenToGoAfterMenuAnim, SCREENS::MainMenu);
}

TEST_F(BackTest, OneButtonBoxShowsOkAndBackRunsItsCallback) {
    MakeCurrent(SCREENS::Stats);
    LogCapture log;  // the callback runs without the game camera this fixture leaves out
    const std::array<std::string, 2> callbacks{"ResumeGameFunction", ""};
    ms->back.MessageBoxShow(1, "Saved.", &callbacks);
    EXPECT_EQ(MsgText()->text, "Saved.");
    EXPECT_EQ(MsgBtnTexts()[0]->text, "OK");
    EXPECT_TRUE(MsgBtns()[0]->activeSelf());
    EXPECT_FALSE(MsgBtns()[1]->activeSelf());
    FramesUntilScreenChanges();
    EXPECT_EQ(ms->ctx.curScreen, SCREENS::MessageBox);
    Frames(60);
    ms->back.BackButtonFunctions();  // the same as the first button
    EXPECT_TRUE(ms->IsInvoking("ResumeGameFunction")) << "scheduled by name, run after this step";
    FramesUntilScreenChanges();
    EXPECT_EQ(ms->ctx.curScreen, SCREENS::Stats);
    EXPECT_TRUE(log.Contains("MainScript.ResumeGameFunction on MainScriptObj"));
}

TEST_F(BackTest, QuitConfirmationLabelsAndCallbacks) {
    MakeCurrent(SCREENS::Pause);
    ms->back.AskQuitGame();
    EXPECT_EQ(MsgText()->text, "ARE YOU SURE YOU WANT TO QUIT THE GAME?");
    EXPECT_EQ(MsgBtnTexts()[0]->text, "CANCEL");
    EXPECT_EQ(MsgBtnTexts()[1]->text, "YES");
    EXPECT_TRUE(MsgBtns()[1]->activeSelf());
    EXPECT_EQ(MsgCallbacks()[0], "");
    EXPECT_EQ(MsgCallbacks()[1], "CallbackQuit");
    EXPECT_EQ(ms->ctx.screenToGoAfterMenuAnim, SCREENS::MessageBox);
    FramesUntilScreenChanges();
    Frames(60);

    // CANCEL: back to the pause menu, nothing scheduled.
    ms->back.MessageBoxOnClickBtn(0);
    EXPECT_FALSE(ms->IsInvoking("CallbackQuit"));
    EXPECT_EQ(ms->ctx.screenToGoAfterMenuAnim, SCREENS::Pause);

    // A new box replaces labels and callbacks; given labels are used as they are.
    const std::array<std::string, 2> labels{"NO", "SURE"};
    ms->back.MessageBoxShow(2, "Again?", nullptr, &labels);
    EXPECT_EQ(MsgBtnTexts()[1]->text, "SURE");
    EXPECT_EQ(MsgCallbacks()[1], "");
}

TEST_F(BackTest, ABoxButtonThatDoesNotExistIsLogged) {
    MakeCurrent(SCREENS::Pause);
    LogCapture log;
    ms->back.MessageBoxOnClickBtn(2);
    EXPECT_TRUE(log.Contains("message box button 2 does not exist"));
    EXPECT_EQ(ms->ctx.screenToGoAfterMenuAnim, SCREENS::Null);
}

}  // namespace
}  // namespace screenstest
