// The back operation (the device's back key and every on-screen button that
// leaves a screen), the message box with its confirmations, the quit
// confirmation and the pause menu's help button.
// Depends on: MainScript (screen system, game flow, save record),
// KeyboardScript (isActive, Hide), TooltipScript (hideTooltip), engine/ui (Text).
#include <array>
#include <string>

#include "engine/core/content_error.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "src/game/main_script.h"
#include "src/game/scene_lookup.h"
#include "src/ui/components/keyboard_script.h"
#include "src/ui/components/tooltip_script.h"

namespace game {

namespace {

/// Closes the Settings screen's tooltip at `path`.
void HideTooltipAt(const std::string& path) {
    ComponentAt<TooltipScript>(path)->hideTooltip();
}

}  // namespace

void MainScript::BackButtonFunctions() {
    // An open keyboard (also while it slides out) takes the back request.
    if (KeyboardScript::isActive) {
        engine::Require(keyboardScrptComp, "KeyboardScript (keyboardScrptComp)")->Hide();
        return;
    }
    // A request during a transition acts on the screen that is still current.
    switch (curScreen) {
        case SCREENS::MainMenu:
        case SCREENS::BallSelect:  // only its OK button leaves it
        case SCREENS::Null:
            break;
        case SCREENS::ModeSelect:
        case SCREENS::EnterName:
        case SCREENS::Stats:
        case SCREENS::HighScores:
        case SCREENS::Console:
            SwitchScreen(SCREENS::MainMenu);
            gameNameTargetPos = 0;
            break;
        case SCREENS::About:
        case SCREENS::RateGameMsg:
            SwitchScreen(SCREENS::MainMenu);
            break;
        case SCREENS::InGame:
            PauseGameFunction();
            break;
        case SCREENS::Pause:
            SwitchScreen(SCREENS::InGame);
            DoThisAfterAnim("ResumeGameFunction");
            break;
        case SCREENS::GameOver:
            QuitToMainMenu();
            break;
        case SCREENS::MessageBox:
            MessageBoxOnClickBtn(0);
            break;
        case SCREENS::Help:
            playingFirstRound = false;
            SwitchScreen(SCREENS::InGame);
            break;
        case SCREENS::Rules:
            SwitchScreen(SCREENS::EnterName);
            break;
        case SCREENS::Settings:
            saveData.Save(saveData);
            if (bGamePaused) {
                SwitchScreen(SCREENS::Pause);
            } else {
                SwitchScreen(SCREENS::MainMenu);
                gameNameTargetPos = 0;
            }
            HideTooltipAt("Canvas/AllParent/Settings/SpinTooltip1");
            HideTooltipAt("Canvas/AllParent/Settings/SpinTooltip2");
            break;
    }
}

void MainScript::MessageBoxShow(int btnCount, const std::string& msg,
                                const std::array<std::string, 2>* callbacks,
                                const std::array<std::string, 2>* btnsText) {
    engine::Require(msgBoxMessageText, "Canvas/AllParent/MessageBox/Box/Message")->SetText(msg);
    const std::array<std::string, 2> labels =
        btnsText ? *btnsText
                 : (btnCount == 1 ? std::array<std::string, 2>{"OK", ""}
                                  : std::array<std::string, 2>{"CANCEL", "YES"});
    engine::Require(msgBoxBtnObjs[1], "Canvas/AllParent/MessageBox/Box/Buttons/Btn2")->SetActive(false);
    // The box has two buttons; button 0 always shows with the box.
    const int shown = btnCount < 1 ? 1 : (btnCount > 2 ? 2 : btnCount);
    for (int i = 0; i < shown; ++i) {
        engine::Require(msgBoxBtnObjs[i], "message box button " + std::to_string(i))->SetActive(true);
        engine::Require(msgBoxBtnTexts[i], "message box button label " + std::to_string(i))
            ->SetText(labels[i]);
    }
    msgConfirmCallbacks = callbacks ? *callbacks : std::array<std::string, 2>{"", ""};
    SwitchScreen(SCREENS::MessageBox);
}

void MainScript::MessageBoxOnClickBtn(int id) {
    if (id < 0 || id > 1) {
        DebugLog("message box button " + std::to_string(id) + " does not exist", "error");
        return;
    }
    // Runs on the frame loop after this step; a screen it requests replaces the return below.
    if (!msgConfirmCallbacks[id].empty()) Invoke(msgConfirmCallbacks[id], 0);
    SwitchToPrevScreen();
}

void MainScript::AskQuitGame() {
    const std::array<std::string, 2> callbacks{"", "CallbackQuit"};
    MessageBoxShow(2, "ARE YOU SURE YOU WANT TO QUIT THE GAME?", &callbacks);
}

void MainScript::OnClickHelp() {
    SwitchScreen(SCREENS::Help);
    // The game resumes once the pause menu has gone; the help panel then comes in over it.
    DoThisAfterAnim("ResumeGameFunction");
}

}  // namespace game
