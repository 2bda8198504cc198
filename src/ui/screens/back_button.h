// BackButton: the back operation (the device's back key and every
// on-screen button that leaves a screen), the message box with its
// confirmations, the quit confirmation and the pause menu's help button.
// Depends on: engine/ui (Text), ui/KeyboardScript, ui/TooltipScript,
// game/GameContext (its events).
#pragma once

#include <array>
#include <string>

#include "src/game/game_context.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {


class BackButton {
public:
    void Wire(GameContext& context);
    /// Start-up (with the UI lookups): the message box's text and buttons.
    void InitMessageBox();
    /// Where back leads from the current screen; an open keyboard takes the request first.
    void BackButtonFunctions();
    void MessageBoxShow(int btnCount, const std::string& msg,
                        const std::array<std::string, 2>* callbacks = nullptr,
                        const std::array<std::string, 2>* btnsText = nullptr);
    void MessageBoxOnClickBtn(int id);
    void AskQuitGame();
    void OnClickHelp();

    /// Calls `visit(name, field)` for every field this subsystem publishes on
    /// the controller, under the names scenes and scripts use.
    template <class Visit>
    static void EachField(Visit&& visit) {
        visit("msgBoxMessageText", &BackButton::msgBoxMessageText);
        visit("msgBoxBtnObjs", &BackButton::msgBoxBtnObjs);
        visit("msgBoxBtnTexts", &BackButton::msgBoxBtnTexts);
        visit("msgConfirmCallbacks", &BackButton::msgConfirmCallbacks);
    }

private:
    engine::Text* msgBoxMessageText = nullptr;
    std::array<engine::GameObject*, 2> msgBoxBtnObjs{};
    std::array<engine::Text*, 2> msgBoxBtnTexts{};
    /// The controller's methods the two buttons call by name (empty: none).
    std::array<std::string, 2> msgConfirmCallbacks{};

    Peer<GameContext> ctx;
};

}  // namespace game
