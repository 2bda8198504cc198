// KeyboardScript: the game's own on-screen keyboard on
// "Canvas/AllParent/Keyboard". It slides up from the bottom edge and edits
// the caller's label in place: every accepted key rewrites the label at once,
// and whatever the label shows when the keyboard closes is the result. Keys
// act on press (pointer-down triggers); a hardware keyboard types into it too.
// Depends on: engine/core (Behaviour, Time), engine/ui (Text, UiImage,
// RectTransform, Button, EventTrigger), engine/input, ExtensionMethods.
#pragma once

#include <array>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/engine_context.h"
#include "engine/math/math_types.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
class UiImage;
}  // namespace engine

namespace game {

/// Whether a keyboard is up, for the back key (an engine context service).
struct KeyboardShown {
    bool isActive = false;
};

class KeyboardScript : public engine::Behaviour {
    ENGINE_COMPONENT(KeyboardScript, engine::Behaviour)
public:
    KeyboardScript() = default;
    KeyboardScript(const KeyboardScript&) = default;

    /// Number of letter keys (key indices 0 to 25).
    static constexpr int KEY_COUNT = 26;
    /// The default length limit of the typed text, in characters.
    static constexpr int MAX_LENGTH = 100;
    /// Characters of keys 0 to 25 with caps on.
    static constexpr const char* lettersCaps = "QWERTYUIOPASDFGHJKLZXCVBNM";
    /// Characters of keys 0 to 25 with caps off.
    static constexpr const char* lettersSmall = "qwertyuiopasdfghjklzxcvbnm";
    /// Characters of keys 0 to 9 in number mode.
    static constexpr const char* lettersNum = "1234567890";
    /// Seconds the panel's slide phase takes to settle (smoothing time).
    static constexpr float SLIDE_SMOOTH_TIME = 0.11f;
    /// Seconds between caret blinks.
    static constexpr float CARET_BLINK_TIME = 0.3f;
    /// A held backspace repeats after this delay, then at BACKSPACE_REPEAT_PERIOD.
    static constexpr float BACKSPACE_REPEAT_DELAY = 0.5f, BACKSPACE_REPEAT_PERIOD = 0.06f;

    /// True from Show until the slide-out has finished; the back key reads it.
    static constexpr engine::ServiceField<KeyboardShown, &KeyboardShown::isActive> isActive{};

    /// Finds the keys, wires them and hides the keyboard; once, before the first Show.
    void Init();
    /// Opens the keyboard to edit `targetObj`; `errTextObj` is the empty-name
    /// marker and `maxL` the length limit.
    void Show(engine::Text* targetObj, engine::GameObject* errTextObj, int maxL);
    /// Starts the slide-out; isActive stays true until it ends.
    void Hide();

    // Key handlers.
    /// A letter key went down: types its character and shows the preview bubble over it.
    void OnKbLettersClick(int val);
    /// Hides the preview bubble.
    void HideTypedPop();
    /// Backspace went down (true: delete one now, then repeat) or up (false: stop).
    void OnKbBackspaceHold(bool val);
    /// Deletes the last character, if any, and re-checks the marker.
    void OnKbBackspaceBtnClickInvoke();
    /// Flips number mode and relabels the top row.
    void OnKbNumBtnClick();
    /// Appends one space, never first and never after a space.
    void OnKbSpaceBtnClick();
    /// Flips caps (which also leaves number mode).
    void OnKbCapsBtnClick();
    /// The done key: Hide.
    void OnKbDoneBtnClick();

    /// The slide, the hardware keys and the caret blink, while isActive.
    void Update() override;
    /// A keyboard that goes away with its scene is no longer open.
    void OnDestroy() override;

    // Internal steps, public for tests.
    /// Appends `val` when below maxLength and shows it; then CheckEmptyText.
    void TypeText(const std::string& val);
    /// The marker is active exactly when typedText is empty.
    void CheckEmptyText();
    /// Several hardware characters of one frame, in order: letters and digits
    /// typed, spaces by the space rule, anything else ignored.
    void TypeSequence(const std::string& typed);
    /// Leaves number mode, sets the caps lamp and labels all 26 keys in the current case.
    void SetLettersOnKeys();
    /// Pointer down on `btn` types key `val`; pointer up hides the bubble.
    void AddButtonListener(engine::GameObject* btn, int val);

    // State (published for scenarios).
    /// The current length limit, in characters.
    int maxLength = MAX_LENGTH;
    /// The label being edited.
    engine::Text* targetTextComp = nullptr;
    /// The caller's marker for an empty name.
    engine::GameObject* targetErrTextObj = nullptr;
    /// The text as typed so far.
    std::string typedText;
    /// The keyboard's own object.
    engine::GameObject* kbObj = nullptr;
    /// "BG": the panel that slides.
    engine::RectTransform* bgRectTransform = nullptr;
    /// The key preview bubble and its label.
    engine::RectTransform* typedKeyPopTrans = nullptr;
    engine::Text* typedKeyPopText = nullptr;
    /// The panel's designed anchored y, read at Init.
    float targetPosY = 0;
    /// Slide phase: 0 = panel in place, 1 = out of view.
    float animValue = 1;
    /// Smoothing velocity of the slide phase.
    float animVel = 0;
    /// Where the slide phase is heading (0 or 1).
    float animTarget = 0;
    /// The text caret "Caret", re-parented into the edited label.
    engine::RectTransform* caretRectTrans = nullptr;
    /// Seconds since the caret last blinked (scaled time).
    float caretTimer = 0;
    /// The caret's designed width, read at Init.
    float caretStartSizeX = 0;
    /// The letter keys and their "kbtxt" labels, by key index.
    std::array<engine::GameObject*, KEY_COUNT> kbBtnsArray{};
    std::array<engine::Text*, KEY_COUNT> kbBtnsTextArray{};
    /// Caps mode and number mode; both persist from one opening to the next.
    bool bCapsOn = false;
    bool bNumOn = false;
    /// The lamps of the caps and number keys.
    engine::UiImage* capsOnIndicatorImg = nullptr;
    engine::UiImage* numOnIndicatorImg = nullptr;
    /// Lamp colours: green when the mode is on, black when off.
    engine::Color indicatorOnColor{0.335f, 1, 0, 1};
    engine::Color indicatorOffColor{0, 0, 0, 1};

    /// Publishes the fields and the methods scheduled calls name.
    static void Reflect();

private:
    /// Writes typedText to the label, when one is set.
    void ShowTypedText();
};

}  // namespace game
