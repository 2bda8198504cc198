// Console: the developer console. Ten taps on the version label open it
// (one tap once it has been opened on this device); a line of text names a
// command and an on/off value (ConsoleCommand), and the answer is added to
// the output field.
// Depends on: engine/ui (InputField, Button, EventTrigger, Text), engine/input
// (SystemKeyboard), engine/storage (PlayerPrefs), ui/FPS, game/GameContext,
// ui/BackButton.
#pragma once

#include <string>

#include "src/game/game_context.h"

namespace engine {
class InputField;
class SystemKeyboard;
}  // namespace engine

namespace game {

class BackButton;

class Console {
public:
    /// A start-up lookup failed: the console does nothing.
    bool Off() const { return off; }

    void Wire(GameContext& context, BackButton& back);
    /// Start-up: the two fields and the enter and back buttons.
    void ConsoleInit();
    /// A tap on the version label.
    void OnClickConsoleBtn();
    void OnClickConsoleEnter();
    /// Adds `str` and a line break to the output, or replaces the output with them.
    void ConsoleDebugText(const std::string& str, bool replaceVal);
    void ConsoleOnInputEvent();

    /// Calls `visit(name, field)` for every field this subsystem publishes on
    /// the controller, under the names scenes and scripts use.
    template <class Visit>
    static void EachField(Visit&& visit) {
        visit("consoleTapCount", &Console::consoleTapCount);
        visit("consoleInputCmdField", &Console::consoleInputCmdField);
        visit("consoleDebugDataField", &Console::consoleDebugDataField);
        visit("consoleOutputStr", &Console::consoleOutputStr);
    }

private:
    int consoleTapCount = 0;
    engine::InputField *consoleInputCmdField = nullptr, *consoleDebugDataField = nullptr;
    /// The system keyboard opened for the command line (a runtime handle, not a scene object).
    engine::SystemKeyboard* consoleMobileKeyboard = nullptr;
    std::string consoleOutputStr;
    /// A console object was missing at start-up: it never opens.
    bool off = false;

    Peer<GameContext> ctx;
    Peer<BackButton> back;
};

}  // namespace game
