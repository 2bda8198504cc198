// InputField: a one-line text entry. Pressing it focuses it (and opens the
// system keyboard on phones); while focused, the characters typed this frame
// are appended and backspace removes the last one; return or keypad enter
// submits, escape (or the system keyboard dismissed without its done key)
// cancels: the text goes back to what it was; pressing elsewhere ends the
// edit as focus lost. onEndEdit fires in every case;
// lastEndReason tells which.
// Depends on: selectable.h, text.h, ui_event.h, engine/input.
#pragma once

#include <array>
#include <string>

#include "engine/core/field_codec.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"

namespace engine {

class SystemKeyboard;

/// How the last edit of an input field ended.
enum class EndEditReason { None, Submit, FocusLost, Cancel };
template <>
struct EnumNames<EndEditReason> {
    static constexpr std::array<const char*, 4> names{"None", "Submit", "FocusLost", "Cancel"};
};

class InputField : public Selectable, public ISelectHandler, public IDeselectHandler {
    ENGINE_COMPONENT(InputField, Selectable)
public:
    InputField() = default;

    /// The Text that shows the value.
    Text* textComponent = nullptr;
    /// Shown while the value is empty.
    Graphic* placeholder = nullptr;
    /// Most characters kept (0: no limit).
    int characterLimit = 0;
    bool readOnly = false;
    /// Open the platform's on-screen keyboard while focused.
    bool showSystemKeyboard = true;
    Color caretColor{0.2f, 0.2f, 0.2f, 1};
    /// Caret width in canvas units.
    float caretWidth = 2;
    /// Seconds per caret on/off cycle.
    float caretBlinkRate = 1.0f;

    /// Fired with the new text after every change by typing.
    Event<std::string> onValueChanged{"onValueChanged"};
    /// Fired with the text when an edit ends (see lastEndReason).
    Event<std::string> onEndEdit{"onEndEdit"};

    const std::string& text() const { return value; }
    /// Sets the text (cut to characterLimit) without firing events.
    void SetText(const std::string& s);
    bool isFocused() const { return focused; }
    EndEditReason lastEndReason() const { return endReason; }
    /// True when the last edit ended with the submit key.
    bool wasSubmitted() const { return endReason == EndEditReason::Submit; }
    /// Focuses the field as if pressed.
    void ActivateInputField();
    /// Ends the edit as focus lost.
    void DeactivateInputField();

    void OnSelect(const PointerEventData& data) override;
    void OnDeselect(const PointerEventData& data) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void RemapReferences(const ReferenceMap& map) override;

private:
    std::string value;
    // The edit in progress: a copy starts without one.
    Fresh<std::string> textAtFocus;
    Fresh<bool> focused;
    Fresh<EndEditReason> endReason;
    Fresh<float> blinkClock;
    Fresh<SystemKeyboard*> keyboard;
    void End(EndEditReason reason);
    void ShowValue();
};

}  // namespace engine
