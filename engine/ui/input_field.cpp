// InputField: focus, typing and the end of an edit.
#include "engine/ui/input_field.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/utf8.h"

namespace engine {

void InputField::SetText(const std::string& s) {
    value = s;
    if (characterLimit > 0) {
        while (Utf8Length(value) > static_cast<size_t>(characterLimit)) PopUtf8(value);
    }
    ShowValue();
}

void InputField::ShowValue() {
    if (textComponent) {
        textComponent->text = value;
        // The caret blinks on for the first half of each cycle.
        const float rate = caretBlinkRate > 0 ? caretBlinkRate : 1.0f;
        const bool on = focused && !readOnly && std::fmod(blinkClock, rate) < rate * 0.5f;
        textComponent->SetCaret(on, caretColor, caretWidth);
    }
    if (placeholder) placeholder->SetEnabled(value.empty());
}

void InputField::ActivateInputField() {
    if (focused || !IsInteractable()) return;
    focused = true;
    textAtFocus = value;
    blinkClock = 0;
    if (showSystemKeyboard && !readOnly) keyboard = SystemKeyboard::Open(value);
    ShowValue();
}

void InputField::End(EndEditReason reason) {
    if (!focused) return;
    focused = false;
    endReason = reason;
    if (keyboard && SystemKeyboard::Current() == keyboard && keyboard->active) keyboard->Close();
    keyboard = nullptr;
    if (reason == EndEditReason::Cancel) value = textAtFocus;
    ShowValue();
    onEndEdit.Invoke(this, value);
}

void InputField::DeactivateInputField() {
    End(EndEditReason::FocusLost);
}

void InputField::OnSelect(const PointerEventData&) {
    ActivateInputField();
}

void InputField::OnDeselect(const PointerEventData&) {
    End(EndEditReason::FocusLost);
}

void InputField::OnEnable() {
    ShowValue();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    End(EndEditReason::FocusLost);
}

void InputField::Update() {
    if (!focused) return;
    blinkClock += Time::unscaledDeltaTime;
    if (!readOnly) {
        std::string edited = value;
        for (uint32_t cp : DecodeUtf8(Input::inputString())) {
            if (cp < 0x20 || cp == 0x7F) continue;  // control characters come as keys
            if (characterLimit > 0 && Utf8Length(edited) >= static_cast<size_t>(characterLimit)) break;
            AppendUtf8(edited, cp);
        }
        if (Input::GetKeyDown(Key::Backspace)) PopUtf8(edited);
        if (edited != value) {
            value = edited;
            blinkClock = 0;
            onValueChanged.Invoke(this, value);
        }
    }
    EndEditReason reason = EndEditReason::None;
    if (Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::KeypadEnter)) reason = EndEditReason::Submit;
    if (Input::GetKeyDown(Key::Escape)) reason = EndEditReason::Cancel;
    // The keyboard closed by the player (return closes it too): its done key submits; the
    // back key, which reaches the game only as the keyboard closing, cancels.
    if (reason == EndEditReason::None && keyboard) {
        if (SystemKeyboard::Current() != keyboard) {
            keyboard = nullptr;
        } else if (!keyboard->active) {
            reason = keyboard->doneKey ? EndEditReason::Submit : EndEditReason::Cancel;
        }
    }
    if (reason != EndEditReason::None) {
        End(reason);
        // Leave the selection too, so the next press elsewhere is not a second end.
        if (auto* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject) {
            es->SetSelectedGameObject(nullptr);
        }
        return;
    }
    ShowValue();
}

void InputField::RemapReferences(const ReferenceMap& map) {
    Selectable::RemapReferences(map);
    map.Remap(textComponent);
    map.Remap(placeholder);
}

}  // namespace engine
