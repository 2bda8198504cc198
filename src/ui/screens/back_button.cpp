// The back operation (the device's back key and every on-screen button that
// leaves a screen), the message box with its confirmations, the quit
// confirmation and the pause menu's help button.
// Depends on: the context's screen requests, GameFlow, the save record, KeyboardScript
// (isActive, Hide), TooltipScript (hideTooltip), engine/ui (Text).
#include "src/ui/screens/back_button.h"

#include <array>
#include <string>

#include "engine/core/content_error.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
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

void BackButton::Wire(GameContext& context) {
    ctx = &context;
}

void BackButton::InitMessageBox() {
    const std::string box = "Canvas/AllParent/MessageBox/Box/";
    RunStartStep("BackButton", [&] {
        msgBoxMessageText = ComponentAt<engine::Text>(box + "Message");
        msgBoxBtnTexts[0] = ComponentAt<engine::Text>(box + "Buttons/Btn1/Text");
        msgBoxBtnTexts[1] = ComponentAt<engine::Text>(box + "Buttons/Btn2/Text");
        msgBoxBtnObjs[0] = ObjectAt(box + "Buttons/Btn1");
        msgBoxBtnObjs[1] = ObjectAt(box + "Buttons/Btn2");
    });
}

void BackButton::BackButtonFunctions() {
    // An open keyboard (also while it slides out) takes the back request.
    if (KeyboardScript::isActive) {
        ComponentAt<KeyboardScript>("Canvas/AllParent/Keyboard")->Hide();
        return;
    }
    // A request during a transition acts on the screen that is still current.
    switch (ctx->curScreen) {
        case SCREENS::MainMenu:
        case SCREENS::BallSelect:  // only its OK button leaves it
        case SCREENS::Null:
            break;
        case SCREENS::ModeSelect:
        case SCREENS::EnterName:
        case SCREENS::Stats:
        case SCREENS::HighScores:
        case SCREENS::Console:
            ctx->SwitchScreen(SCREENS::MainMenu);
            ctx->ShowTitle(true);
            break;
        case SCREENS::About:
        case SCREENS::RateGameMsg:
            ctx->SwitchScreen(SCREENS::MainMenu);
            break;
        case SCREENS::InGame:
            ctx->events.pauseRequested.Emit();
            break;
        case SCREENS::Pause:
            ctx->SwitchScreen(SCREENS::InGame);
            ctx->DoThisAfterAnim("ResumeGameFunction");
            break;
        case SCREENS::GameOver:
            ctx->events.quitRequested.Emit();
            break;
        case SCREENS::MessageBox:
            MessageBoxOnClickBtn(0);
            break;
        case SCREENS::Help:
            ctx->events.helpClosed.Emit();
            ctx->SwitchScreen(SCREENS::InGame);
            break;
        case SCREENS::Rules:
            ctx->SwitchScreen(SCREENS::EnterName);
            break;
        case SCREENS::Settings:
            ctx->Save();
            if (ctx->bGamePaused) {
                ctx->SwitchScreen(SCREENS::Pause);
            } else {
                ctx->SwitchScreen(SCREENS::MainMenu);
                ctx->ShowTitle(true);
            }
            HideTooltipAt("Canvas/AllParent/Settings/SpinTooltip1");
            HideTooltipAt("Canvas/AllParent/Settings/SpinTooltip2");
            break;
    }
}

void BackButton::MessageBoxShow(int btnCount, const std::string& msg,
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
    ctx->SwitchScreen(SCREENS::MessageBox);
}

void BackButton::MessageBoxOnClickBtn(int id) {
    if (id < 0 || id > 1) {
        DebugLog("message box button " + std::to_string(id) + " does not exist", "error");
        return;
    }
    // Runs on the frame loop after this step; a screen it requests replaces the return below.
    if (!msgConfirmCallbacks[id].empty()) ctx->Invoke(msgConfirmCallbacks[id], 0);
    ctx->SwitchToPrevScreen();
}

void BackButton::AskQuitGame() {
    const std::array<std::string, 2> callbacks{"", "CallbackQuit"};
    MessageBoxShow(2, "ARE YOU SURE YOU WANT TO QUIT THE GAME?", &callbacks);
}

void BackButton::OnClickHelp() {
    ctx->SwitchScreen(SCREENS::Help);
    // The game resumes once the pause menu has gone; the help panel then comes in over it.
    ctx->DoThisAfterAnim("ResumeGameFunction");
}

}  // namespace game
