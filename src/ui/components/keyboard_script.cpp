// KeyboardScript: key wiring, typing rules, the slide and the caret blink.
#include "src/ui/components/keyboard_script.h"

#include <cstring>

#include "engine/core/content_error.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "engine/input/input.h"
#include "engine/math/smooth_damp.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/utf8.h"
#include "src/ui/components/extension_methods.h"

namespace game {

using engine::EventTriggerType;
using engine::GameObject;
using engine::PointerEventData;
using engine::Require;

namespace {

// OnKbBackspaceHold starts and cancels the repeat by this name and Hide cancels it too. Reflect
// registers the method under the same text, so a rename must change both.
constexpr const char* kBackspaceRepeat = "OnKbBackspaceBtnClickInvoke";

/// The relative path of letter key `i` under the keyboard object.
std::string KeyPath(int i) {
    // Keys 0-9 sit in row 0, 10-18 in row 1 and the rest in row 2, while the button number keeps
    // counting across rows: key 12 gives "BG/Parent/1/Btn12".
    const int row = i <= 9 ? 0 : (i <= 18 ? 1 : 2);
    return "BG/Parent/" + std::to_string(row) + "/Btn" + std::to_string(i);
}

/// The child at `path` under `root` (inactive ones too), or a ContentError naming both.
engine::Transform* Child(engine::Transform* root, const std::string& path) {
    engine::Transform* t = root->Find(path);
    // Failing here, with the full path, stops Init at the first misnamed object instead of leaving
    // a null to be met on a later key press.
    if (!t) throw engine::ContentError(root->GetPath() + "/" + path + " not found");
    return t;
}

engine::RectTransform* ChildRect(engine::Transform* root, const std::string& path) {
    // Transforms come back as the base type, so the cast tells a UI rectangle from a plain
    // transform; the latter is reported as an error of its own.
    auto* r = dynamic_cast<engine::RectTransform*>(Child(root, path));
    if (!r) throw engine::ContentError(root->GetPath() + "/" + path + " has no RectTransform");
    return r;
}

// The T on the child at `path`, or a ContentError naming T and the path. T needs a kTypeName for
// that message.
template <class T>
T* ChildComponent(engine::Transform* root, const std::string& path) {
    T* c = Child(root, path)->gameObject->GetComponent<T>();
    if (!c)
        throw engine::ContentError(std::string(T::kTypeName) + " on " + root->GetPath() + "/" + path +
                                   " not found");
    return c;
}

// One-character string from a key table. There is no range check: callers pass i below KEY_COUNT
// for the letter tables and at most 9 for lettersNum.
std::string CharAt(const char* letters, int i) {
    return std::string(1, letters[i]);
}

/// A-Z, a-z or 0-9: the characters the keys can type.
bool IsKeyCharacter(char c) {
    // The zero test must come first: strchr also finds a string's terminator, so '\0' would
    // otherwise count as a typeable character.
    return c != '\0' &&
           (std::strchr(KeyboardScript::lettersCaps, c) || std::strchr(KeyboardScript::lettersSmall, c) ||
            std::strchr(KeyboardScript::lettersNum, c));
}

}  // namespace

// Finds the parts, wires the keys and leaves the keyboard switched off. Meant to run once, before
// Show: the caret and the bubble are later moved under other parents, so their paths here hold
// only at the start, and a second run would add a second set of triggers to the keys.
void KeyboardScript::Init() {
    kbObj = gameObject;
    engine::Transform* root = transform();

    caretRectTrans = ChildRect(root, "Caret");
    // The designed width is kept because the blink in Update sets the real one to 0 and needs a
    // value to return to.
    caretStartSizeX = caretRectTrans->sizeDelta().x;
    caretRectTrans->gameObject->SetActive(false);

    bgRectTransform = ChildRect(root, "BG");
    // The authored height is the open position. It has to be read before the next line moves the
    // panel.
    targetPosY = bgRectTransform->anchoredPosition().y;
    ExtensionMethods::SetAnchoredPositionY(bgRectTransform, targetPosY * (1 - animValue));

    typedKeyPopTrans = ChildRect(root, "BG/Parent/0/Btn5/TypedPop");
    typedKeyPopTrans->gameObject->SetActive(false);
    typedKeyPopText = ChildComponent<engine::Text>(typedKeyPopTrans, "Text");

    for (int i = 0; i < KEY_COUNT; ++i) {
        kbBtnsArray[i] = Child(root, KeyPath(i))->gameObject;
        kbBtnsTextArray[i] = ChildComponent<engine::Text>(kbBtnsArray[i]->transform(), "kbtxt");
        AddButtonListener(kbBtnsArray[i], i);
    }

    ExtensionMethods::AddEventTrigger(Child(root, "BG/Parent/2/BtnCaps")->gameObject,
                                      EventTriggerType::PointerDown,
                                      [this](const PointerEventData&) { OnKbCapsBtnClick(); });
    GameObject* backspace = Child(root, "BG/Parent/2/BtnBackspace")->gameObject;
    ExtensionMethods::AddEventTrigger(backspace, EventTriggerType::PointerDown,
                                      [this](const PointerEventData&) { OnKbBackspaceHold(true); });
    ExtensionMethods::AddEventTrigger(backspace, EventTriggerType::PointerUp,
                                      [this](const PointerEventData&) { OnKbBackspaceHold(false); });
    ExtensionMethods::AddEventTrigger(Child(root, "BG/Parent/3/BtnNum")->gameObject,
                                      EventTriggerType::PointerDown,
                                      [this](const PointerEventData&) { OnKbNumBtnClick(); });
    ExtensionMethods::AddEventTrigger(Child(root, "BG/Parent/3/BtnSpace")->gameObject,
                                      EventTriggerType::PointerDown,
                                      [this](const PointerEventData&) { OnKbSpaceBtnClick(); });
    ChildComponent<engine::Button>(root, "BG/Parent/3/BtnDone")->onClick.AddListener(this, [this] {
        OnKbDoneBtnClick();
    });
    ChildComponent<engine::Button>(root, "OutTapCloseBtn")->onClick.AddListener(this, [this] { Hide(); });

    capsOnIndicatorImg = ChildComponent<engine::UiImage>(root, "BG/Parent/2/BtnCaps/On");
    numOnIndicatorImg = ChildComponent<engine::UiImage>(root, "BG/Parent/3/BtnNum/On");
    // Comes after the key labels and both indicators are found, since it writes to them and skips
    // those that are null.
    SetLettersOnKeys();
    // Last, once all lookups and wiring are done; Show switches the object on again.
    kbObj->SetActive(false);
}

void KeyboardScript::AddButtonListener(GameObject* btn, int val) {
    // Keys type on press, not on release. `val` is captured by value, so each key keeps its own
    // index after Init's loop has moved on.
    ExtensionMethods::AddEventTrigger(btn, EventTriggerType::PointerDown,
                                      [this, val](const PointerEventData&) { OnKbLettersClick(val); });
    ExtensionMethods::AddEventTrigger(btn, EventTriggerType::PointerUp,
                                      [this](const PointerEventData&) { HideTypedPop(); });
}

// Starts editing `targetObj`: its text is copied into typedText, which the typing methods change
// and write back. animValue is left alone, so a call during the closing slide turns the panel
// round from where it is. The error object keeps its state until the first edit.
void KeyboardScript::Show(engine::Text* targetObj, GameObject* errTextObj, int maxL) {
    isActive = true;
    animTarget = 0;
    Require(kbObj, "keyboard object (Init was not run)")->SetActive(true);
    targetTextComp = targetObj;
    targetErrTextObj = errTextObj;
    maxLength = maxL;
    if (!targetObj) {
        engine::Log::Error("YW Error: keyboard opened without a label to edit");
        // Drops the text of the previous label; the keyboard still opens, but ShowTypedText then
        // has nowhere to write.
        typedText.clear();
        return;
    }
    typedText = targetObj->text;
    if (caretRectTrans) {
        // Keeps its designed local placement inside whichever label it joins.
        caretRectTrans->SetParent(targetObj->transform(), false);
        caretRectTrans->gameObject->SetActive(true);
    }
}

// Only begins the closing: Update slides the panel out and switches the object off at the end of
// the slide.
void KeyboardScript::Hide() {
    animTarget = 1;
    // Show put the caret under the edited label, so switching off the keyboard object would not
    // hide it.
    if (caretRectTrans) caretRectTrans->gameObject->SetActive(false);
    HideTypedPop();
    // A backspace still held while the keyboard closes would otherwise go on deleting from the
    // label.
    CancelInvoke(kBackspaceRepeat);
}

void KeyboardScript::OnKbDoneBtnClick() {
    Hide();
}

void KeyboardScript::ShowTypedText() {
    if (targetTextComp) targetTextComp->SetText(typedText);
}

// Appends `val`, one character in the calls here, if there is room. With maxLength 8, a text of 7
// characters takes one more and a text of 8 refuses it. The cast to int keeps the comparison
// signed, so a negative limit refuses everything instead of turning into a huge one.
void KeyboardScript::TypeText(const std::string& val) {
    // Lengths count characters, not bytes: a loaded name may hold any letters.
    if (static_cast<int>(engine::Utf8Length(typedText)) < maxLength) {
        typedText += val;
        ShowTypedText();
    }
    CheckEmptyText();
}

// Shows the error object exactly while the text is empty; called after typing and deleting.
void KeyboardScript::CheckEmptyText() {
    if (targetErrTextObj) targetErrTextObj->SetActive(typedText.empty());
}

void KeyboardScript::OnKbLettersClick(int val) {
    // `val` indexes the character tables and kbBtnsArray below, so it is checked before either is
    // touched.
    if (val < 0 || val >= KEY_COUNT) {
        engine::Log::Error("YW Error: keyboard key index " + std::to_string(val) + " out of range");
        return;
    }
    // Number mode changes only the first ten keys: with it on, key 3 types lettersNum[3], while
    // key 12 still types a letter in the current case.
    const std::string ch =
        (val <= 9 && bNumOn) ? CharAt(lettersNum, val) : CharAt(bCapsOn ? lettersCaps : lettersSmall, val);
    TypeText(ch);
    // The bubble shows the key even when the text is full and it was refused.
    if (typedKeyPopText) typedKeyPopText->SetText(ch);
    if (typedKeyPopTrans && kbBtnsArray[val]) {
        // Passing false keeps the bubble's local placement, so it sits at the same offset from
        // whichever key it joins.
        typedKeyPopTrans->SetParent(kbBtnsArray[val]->transform(), false);
        typedKeyPopTrans->gameObject->SetActive(true);
    }
}

void KeyboardScript::HideTypedPop() {
    if (typedKeyPopTrans) typedKeyPopTrans->gameObject->SetActive(false);
}

// Feeds several typed characters through the normal rules in order, so "a  B" becomes "a B" when
// the text was empty. Characters that are neither a space nor a key character are dropped,
// including the bytes of multi-byte letters.
void KeyboardScript::TypeSequence(const std::string& typed) {
    for (char c : typed) {
        if (c == ' ') {
            OnKbSpaceBtnClick();
        } else if (IsKeyCharacter(c)) {
            TypeText(std::string(1, c));
        }
    }
}

void KeyboardScript::OnKbSpaceBtnClick() {
    // Refuses a leading space, and also guards back(), which is undefined on an empty string. The
    // next line refuses a second space in a row.
    if (typedText.empty()) return;
    if (typedText.back() != ' ') TypeText(" ");
}

void KeyboardScript::OnKbBackspaceBtnClickInvoke() {
    if (!typedText.empty()) {
        // Removes a whole character rather than a byte, as a label's existing text may hold
        // multi-byte letters.
        engine::PopUtf8(typedText);
        ShowTypedText();
    }
    CheckEmptyText();
}

void KeyboardScript::OnKbBackspaceHold(bool val) {
    // Cancelling first serves both cases: a release ends the repeat, and a second press, from the
    // screen key or the hardware key, cannot stack another one on top.
    CancelInvoke(kBackspaceRepeat);
    if (!val) return;
    // The first character goes at once; the repeat follows after BACKSPACE_REPEAT_DELAY, so a
    // short tap deletes just one.
    OnKbBackspaceBtnClickInvoke();
    InvokeRepeating(kBackspaceRepeat, BACKSPACE_REPEAT_DELAY, BACKSPACE_REPEAT_PERIOD);
}

// Flips the case and, through SetLettersOnKeys, also leaves number mode.
void KeyboardScript::OnKbCapsBtnClick() {
    bCapsOn = !bCapsOn;
    SetLettersOnKeys();
}

// Puts letters in the current case on all keys and ends number mode, so that the first ten labels
// and what those keys type stay in agreement.
void KeyboardScript::SetLettersOnKeys() {
    if (bNumOn) {
        if (numOnIndicatorImg) numOnIndicatorImg->color = indicatorOffColor;
        bNumOn = false;
    }
    if (capsOnIndicatorImg) capsOnIndicatorImg->color = bCapsOn ? indicatorOnColor : indicatorOffColor;
    for (int i = 0; i < KEY_COUNT; ++i) {
        if (kbBtnsTextArray[i]) kbBtnsTextArray[i]->SetText(CharAt(bCapsOn ? lettersCaps : lettersSmall, i));
    }
}

void KeyboardScript::OnKbNumBtnClick() {
    bNumOn = !bNumOn;
    if (numOnIndicatorImg) numOnIndicatorImg->color = bNumOn ? indicatorOnColor : indicatorOffColor;
    // Only the ten keys that have digits are relabelled; turning the mode off gives them back
    // their letters in the current case.
    for (int i = 0; i <= 9; ++i) {
        if (!kbBtnsTextArray[i]) continue;
        kbBtnsTextArray[i]->SetText(bNumOn ? CharAt(lettersNum, i)
                                           : CharAt(bCapsOn ? lettersCaps : lettersSmall, i));
    }
}

void KeyboardScript::Update() {
    if (!isActive) return;

    // The slide runs on real time: it ignores the game's time scale.
    animValue = engine::SmoothDamp(animValue, animTarget, animVel, SLIDE_SMOOTH_TIME, engine::kUnlimitedSpeed,
                                   engine::Time::unscaledDeltaTime);
    // In place at 0; at 1 a further tenth of its offset beyond the bottom edge.
    if (bgRectTransform)
        ExtensionMethods::SetAnchoredPositionY(bgRectTransform,
                                               targetPosY + animValue * (targetPosY * -1.1f));
    // The smoothing nears 1 ever more slowly, so closing ends at a threshold instead of waiting
    // for equality. animTarget can be compared exactly because Show and Hide assign it 0 or 1.
    if (animTarget == 1 && animValue > 0.998f) {
        isActive = false;
        if (kbObj) kbObj->SetActive(false);
    }

    if (engine::Input::anyKeyDown()) {
        // Text of more than one character goes to TypeSequence; otherwise the first matching
        // branch wins, so a space or backspace is not also treated as a letter. The last branch
        // tests bytes, not characters: a lone accented letter takes at least two and is ignored.
        const std::string& typed = engine::Input::inputString();
        if (engine::Utf8Length(typed) > 1) {
            // Several characters in one frame (a fast typist, a slow frame):
            // each is taken in order rather than the whole frame dropped.
            TypeSequence(typed);
            if (engine::Input::GetKeyDown(engine::Key::Backspace)) OnKbBackspaceHold(true);
        } else if (engine::Input::GetKeyDown(engine::Key::Return) ||
                   engine::Input::GetKeyDown(engine::Key::KeypadEnter)) {
            OnKbDoneBtnClick();  // a desktop's Return confirms as the DONE key does
        } else if (engine::Input::GetKeyDown(engine::Key::Space)) {
            OnKbSpaceBtnClick();
        } else if (engine::Input::GetKeyDown(engine::Key::Backspace)) {
            OnKbBackspaceHold(true);
        } else if (typed.size() == 1 && IsKeyCharacter(typed[0])) {
            // Hardware typing ignores caps and number modes and shows no bubble.
            TypeText(typed);
        }
    }
    // Stands outside the key-down block because a release often comes in a frame where no key goes
    // down. If press and release share a frame, one character is deleted and the repeat is
    // cancelled here.
    if (engine::Input::GetKeyUp(engine::Key::Backspace)) OnKbBackspaceHold(false);

    // Unlike the slide, the blink runs on game time and stands still at time scale 0.
    caretTimer += engine::Time::deltaTime;
    if (caretTimer > CARET_BLINK_TIME) {
        caretTimer = 0;
        if (caretRectTrans) {
            // Blinks by switching the width between 0 and the designed value, leaving the active
            // flag to Show and Hide.
            ExtensionMethods::SetSizeDeltaX(caretRectTrans,
                                            caretRectTrans->sizeDelta().x == 0 ? caretStartSizeX : 0);
        }
    }
}

void KeyboardScript::OnDestroy() {
    // The flag is static and outlives this object, so it must not stay true when the keyboard is
    // destroyed while open.
    isActive = false;
}

void KeyboardScript::Reflect() {
    engine::RegisterType<KeyboardScript>()
        .Static("isActive", isActive)
        .Field("maxLength", &KeyboardScript::maxLength)
        .Field("targetTextComp", &KeyboardScript::targetTextComp)
        .Field("targetErrTextObj", &KeyboardScript::targetErrTextObj)
        .Field("typedText", &KeyboardScript::typedText)
        .Field("kbObj", &KeyboardScript::kbObj)
        .Field("bgRectTransform", &KeyboardScript::bgRectTransform)
        .Field("typedKeyPopTrans", &KeyboardScript::typedKeyPopTrans)
        .Field("typedKeyPopText", &KeyboardScript::typedKeyPopText)
        .Field("targetPosY", &KeyboardScript::targetPosY)
        .Field("animValue", &KeyboardScript::animValue)
        .Field("animVel", &KeyboardScript::animVel)
        .Field("animTarget", &KeyboardScript::animTarget)
        .Field("caretRectTrans", &KeyboardScript::caretRectTrans)
        .Field("caretTimer", &KeyboardScript::caretTimer)
        .Field("caretStartSizeX", &KeyboardScript::caretStartSizeX)
        .Field("kbBtnsArray", &KeyboardScript::kbBtnsArray)
        .Field("kbBtnsTextArray", &KeyboardScript::kbBtnsTextArray)
        .Field("bCapsOn", &KeyboardScript::bCapsOn)
        .Field("bNumOn", &KeyboardScript::bNumOn)
        .Field("capsOnIndicatorImg", &KeyboardScript::capsOnIndicatorImg)
        .Field("numOnIndicatorImg", &KeyboardScript::numOnIndicatorImg)
        .Field("indicatorOnColor", &KeyboardScript::indicatorOnColor)
        .Field("indicatorOffColor", &KeyboardScript::indicatorOffColor)
        .Method("OnKbBackspaceBtnClickInvoke", &KeyboardScript::OnKbBackspaceBtnClickInvoke)
        .Method("HideTypedPop", &KeyboardScript::HideTypedPop)
        .Method("OnKbNumBtnClick", &KeyboardScript::OnKbNumBtnClick)
        .Method("OnKbSpaceBtnClick", &KeyboardScript::OnKbSpaceBtnClick)
        .Method("OnKbCapsBtnClick", &KeyboardScript::OnKbCapsBtnClick)
        .Method("OnKbDoneBtnClick", &KeyboardScript::OnKbDoneBtnClick)
        .Method("Hide", &KeyboardScript::Hide);
}

}  // namespace game
