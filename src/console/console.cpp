// The developer console: ten taps on the version label open it (one tap once
// it has been opened on this device); a line of text names a command and an
// on/off value.
#include "src/console/console.h"

#include "engine/core/content_error.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "src/console/console_command.h"
#include "src/game/scene_lookup.h"
#include "src/ui/components/extension_methods.h"
#include "src/ui/components/fps.h"
#include "src/ui/screens/back_button.h"

#include <algorithm>
#include <cctype>

namespace game {

namespace {

// Searches from the start again after each erase, so text that joins up around a removed piece is
// removed too: taking "false" out of "fafalselse" leaves an empty string. The piece must not be
// empty, because an empty match is always found and the loop would never end.
void RemoveAll(std::string& s, const std::string& what) {
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what)) s.erase(at, what.size());
}

}  // namespace

ConsoleCommand ConsoleCommand::Parse(const std::string& text) {
    ConsoleCommand c;
    std::string line = text;
    // The lambda takes an unsigned char because tolower is undefined for negative char values,
    // which bytes above 127 can be.
    std::transform(line.begin(), line.end(), line.begin(), [](unsigned char ch) { return std::tolower(ch); });
    // The on/off value is read before the blanks go: "fal se" is not "false" here.
    c.on = line.find("false") == std::string::npos && line.find('-') == std::string::npos;
    // Blanks go first so that a word typed with gaps closes up. For "- C h e a t" the lower-cased
    // line holds "-", so the value is already off; the passes then leave "cheat" as the word.
    for (const char* part : {" ", "false", "-", "+"}) RemoveAll(line, part);
    c.word = line;
    return c;
}

// Has to run before ConsoleInit, whose listeners are registered with the context's host and call
// the back button.
void Console::Wire(GameContext& context, BackButton& b) {
    ctx = &context;
    back = &b;
}

void Console::ConsoleInit() {
    // Stays off unless the whole step succeeds. The field pointers may then still be null, which
    // is why the handlers test the flag before using them.
    off = !RunStartStep("Console", [&] {
        consoleInputCmdField =
            ComponentAt<engine::InputField>("Canvas/AllParent/Console/BG/Group/InputCmdField");
        consoleDebugDataField =
            ComponentAt<engine::InputField>("Canvas/AllParent/Console/BG/Group/DebugDataField");
        ComponentAt<engine::Button>("Canvas/AllParent/Console/BG/Group/EnterBtn")
            ->onClick.AddListener(ctx->host.get(), [this] { OnClickConsoleEnter(); });
        ComponentAt<engine::Button>("Canvas/AllParent/Console/BG/BackBtn")->onClick.AddListener(ctx->host.get(), [this] {
            back->BackButtonFunctions();
        });
        // Selecting the command field opens the system keyboard, and the handle kept from that is
        // what the end-of-edit listener below examines.
        ExtensionMethods::AddEventTrigger(consoleInputCmdField->gameObject, engine::EventTriggerType::Select,
                                          [this](const engine::PointerEventData&) { ConsoleOnInputEvent(); });
        consoleInputCmdField->onEndEdit.AddListener(ctx->host.get(), [this](const std::string&) {
            // Only a submit runs the command; losing the focus does not.
            const bool enterKey = engine::Input::GetKeyDown(engine::Key::Return) ||
                                  engine::Input::GetKeyDown(engine::Key::KeypadEnter);
            // On a system keyboard there is no Return key press to see, so a submit is recognised
            // by a keyboard that has closed through its done key.
            const bool doneKey =
                consoleMobileKeyboard && !consoleMobileKeyboard->active && consoleMobileKeyboard->doneKey;
            if (enterKey || doneKey) OnClickConsoleEnter();
        });
    });
}

void Console::ConsoleOnInputEvent() {
    consoleMobileKeyboard = engine::SystemKeyboard::Open("", false);
}

void Console::OnClickConsoleBtn() {
    // Counts before the test for off. The tenth tap makes the count 10, the first value above 9;
    // with "consoleActivated" stored, the first tap is enough.
    ++consoleTapCount;
    if (off) return;
    if (consoleTapCount > 9 || engine::PlayerPrefs::HasKey("consoleActivated")) {
        ctx->ShowTitle(false);
        ctx->SwitchScreen(SCREENS::Console);
        engine::PlayerPrefs::SetInt("consoleActivated", 1);
    }
}

void Console::ConsoleDebugText(const std::string& str, bool replaceVal) {
    // The text is kept in the string as well as in the field, so an append builds on everything
    // since the last clear or replace, even if the field is null.
    consoleOutputStr = replaceVal ? str + "\n" : consoleOutputStr + str + "\n";
    if (consoleDebugDataField) consoleDebugDataField->SetText(consoleOutputStr);
}

void Console::OnClickConsoleEnter() {
    // The test for off must come first, since the input field may be null when start-up failed.
    if (off || consoleInputCmdField->text().empty()) return;
    const ConsoleCommand parsed = ConsoleCommand::Parse(consoleInputCmdField->text());
    const std::string& command = parsed.word;
    const bool on = parsed.on;
    const char* state = on ? "Enabled" : "Disabled";
    if (command == "clr" || command == "clear") {
        // Both the string and the field are emptied; with only the field cleared, the old text
        // would come back at the next append.
        consoleOutputStr.clear();
        consoleDebugDataField->SetText("");
    } else if (command == "pprefsdeleteall") {
        // This also deletes "consoleActivated", so the stored one-tap shortcut is gone until the
        // console is opened again.
        engine::PlayerPrefs::DeleteAll();
        ConsoleDebugText("Preference store: all entries deleted", false);
    } else if (command == "debug") {
        // Passes true, so this answer replaces the output collected so far instead of following
        // it.
        ConsoleDebugText("Debug text output", true);
    } else if (command == "playerid") {
        ConsoleDebugText("YW Player ID: " + ctx->saveData.ywPlayerID, false);
    } else if (command == "cheat") {
        ConsoleDebugText(std::string("Cheats ") + state, false);
    } else if (command == "fps") {
        engine::GameObject* fpsObj = ObjectAt("Canvas/AllParent/FPS");
        // The label and the counter are switched together, and either one may be absent from the
        // object.
        if (auto* label = fpsObj->GetComponent<engine::Text>()) label->SetEnabled(on);
        if (auto* counter = fpsObj->GetComponent<FPS>()) counter->SetEnabled(on);
        ConsoleDebugText(std::string("FPS ") + state, false);
    } else {
        ConsoleDebugText("Unknown Command!", false);
    }
}

}  // namespace game
