// The on-screen keyboard on a small built-in copy of its scene layout:
// typing rules (length limit with the bubble still shown, spaces, number and
// caps modes), the empty-name marker, backspace hold timing, the slide on
// real time, the hardware keys and the caret blink.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/core_types.h"
#include "engine/core/engine_context.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_types.h"
#include "src/controller/game_types.h"
#include "src/ui/components/keyboard_script.h"

namespace {

using namespace engine;
using game::KeyboardScript;

// Builds a keyboard scene in code and works it through injected pointer and key events, or through
// direct calls to its handlers. Open puts a text in the label, shows the keyboard on it and waits
// out the slide; typed characters then go into the script's typedText and the label, and the
// marker shows while the name is empty. An event is injected between Input::BeginFrame and the
// scene's frame, so that frame is the one that handles it. Timings are counted in frames of 1/60
// s, and a pointer or key helper uses up frames of its own.
constexpr float kPanelY = 300;  // the panel's designed anchored y

// The fixture owns none of these objects: scene belongs to the SceneManager, and kb, label and
// marker point into it, so they are usable from SetUp until the reset in TearDown.
class KeyboardTest : public ::testing::Test {
protected:
    Scene* scene = nullptr;
    KeyboardScript* kb = nullptr;
    Text* label = nullptr;
    GameObject* marker = nullptr;

    static RectTransform* Rect(const std::string& name, Transform* parent, Vector2 pos, Vector2 size) {
        GameObject* go = GameObject::Create(name, parent, nullptr, std::make_unique<RectTransform>());
        auto* r = static_cast<RectTransform*>(go->transform());
        r->SetAnchoredPosition(pos);
        r->SetSizeDelta(size);
        return r;
    }
    /// A 60 × 60 key with an image (the pointer target) and a "kbtxt" label.
    static GameObject* MakeKey(const std::string& name, Transform* row, float x) {
        RectTransform* r = Rect(name, row, {x, 0}, {60, 60});
        r->gameObject->AddComponent<UiImage>();
        // The label covers its whole key, so it is taken out of pointer hits; otherwise it could
        // catch the press meant for the key's image.
        Rect("kbtxt", r, {0, 0}, {60, 60})->gameObject->AddComponent<Text>()->raycastTarget = false;
        return r->gameObject;
    }

    void SetUp() override {
        EngineContext::Reset();
        RegisterCoreTypes();
        RegisterUiTypes();
        game::RegisterUiComponentTypes();
        KeyboardScript::isActive = false;
        // The same 720 × 1280 as the keyboard root and OutTapCloseBtn, so the outside-tap button
        // fills the screen.
        Canvas::SetDefaultScreenSize(720, 1280);
        SceneManager::SetActiveScene(std::make_unique<Scene>("keyboard-test"));
        scene = SceneManager::ActiveScene();

        GameObject* canvasObj =
            GameObject::Create("Canvas", nullptr, scene, std::make_unique<RectTransform>());
        canvasObj->AddComponent<Canvas>();
        RectTransform* nameBtn = Rect("NamePlayerBtn0", canvasObj->transform(), {0, 400}, {300, 80});
        label = Rect("Text", nameBtn, {0, 0}, {300, 80})->gameObject->AddComponent<Text>();
        marker = Rect("Error", nameBtn, {140, 0}, {20, 20})->gameObject;

        RectTransform* root = Rect("Keyboard", canvasObj->transform(), {0, 0}, {720, 1280});
        // Made before BG, so it lies behind the keys and gets the taps that miss them. Its centre
        // is at y 0, clear of the lowest row, whose keys reach down to 300 − 150 − 30 = 120.
        RectTransform* out = Rect("OutTapCloseBtn", root, {0, 0}, {720, 1280});
        out->gameObject->AddComponent<UiImage>();
        out->gameObject->AddComponent<Button>();
        Rect("Caret", root, {20, 0}, {4, 40})->gameObject->AddComponent<UiImage>();
        RectTransform* bg = Rect("BG", root, {0, kPanelY}, {720, 400});
        RectTransform* parent = Rect("Parent", bg, {0, 0}, {720, 400});
        RectTransform* rows[4];
        for (int r = 0; r < 4; ++r)
            rows[r] = Rect(std::to_string(r), parent, {0, 150.0f - 100.0f * r}, {720, 80});
        // Keys 0 to 9 fill the top row, 10 to 18 the second and the rest the third. x restarts in
        // each row in steps of 70, leaving a gap of 10 between keys: key 12 is third in its row,
        // at −315 + 70 · 2 = −175.
        for (int i = 0; i < KeyboardScript::KEY_COUNT; ++i) {
            const int row = i <= 9 ? 0 : (i <= 18 ? 1 : 2);
            const int first = row == 0 ? 0 : (row == 1 ? 10 : 19);
            MakeKey("Btn" + std::to_string(i), rows[row], -315.0f + 70.0f * static_cast<float>(i - first));
        }
        // The single bubble is designed over key 5. The script moves it to the pressed key, and
        // its offset of 70 must survive that move.
        RectTransform* pop = Rect("TypedPop", rows[0]->Find("Btn5"), {0, 70}, {60, 60});
        Rect("Text", pop, {0, 0}, {60, 60})->gameObject->AddComponent<Text>();
        GameObject* caps = MakeKey("BtnCaps", rows[2], 250);
        Rect("On", caps->transform(), {0, 20}, {10, 10})->gameObject->AddComponent<UiImage>();
        MakeKey("BtnBackspace", rows[2], 320);
        GameObject* num = MakeKey("BtnNum", rows[3], -250);
        Rect("On", num->transform(), {0, 20}, {10, 10})->gameObject->AddComponent<UiImage>();
        MakeKey("BtnSpace", rows[3], 0);
        MakeKey("BtnDone", rows[3], 250)->AddComponent<Button>();

        // Added after the whole tree is built, because Init works on the finished layout: it
        // labels the keys, records the panel's y and the caret's width, and hides the keyboard.
        kb = root->gameObject->AddComponent<KeyboardScript>();
        kb->Init();
    }
    void TearDown() override {
        EngineContext::Reset();
        KeyboardScript::isActive = false;
    }

    // BeginFrame opens a new input frame before the scene runs, so a press or release from the
    // previous frame is not taken for a new one.
    void Frame() {
        Input::BeginFrame();
        scene->Frame(1.0 / 60);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    /// The screen point at the centre of the object at `path` under the keyboard.
    Vector2 At(const std::string& path) {
        // Looked up at each call, so the point follows a panel that is still sliding and a key is
        // hit where it stands now.
        Vector3 p = kb->transform()->Find(path)->position();
        return {p.x, p.y};
    }
    void PointerDown(const std::string& path) {
        Input::BeginFrame();
        Vector2 p = At(path);
        Input::InjectPointerDown(p.x, p.y);
        scene->Frame(1.0 / 60);
    }
    void PointerUp(const std::string& path) {
        Input::BeginFrame();
        Vector2 p = At(path);
        Input::InjectPointerUp(p.x, p.y);
        scene->Frame(1.0 / 60);
    }
    void Tap(const std::string& path) {
        PointerDown(path);
        PointerUp(path);
    }
    /// A hardware key with its typed text, as a keyboard sends it.
    void HardwareKey(Key key, const std::string& typed) {
        // Press and text arrive in one frame and the release in the next. With an empty text the
        // script sees a bare key press.
        Input::BeginFrame();
        Input::InjectKeyDown(key);
        if (!typed.empty()) Input::InjectText(typed);
        scene->Frame(1.0 / 60);
        Input::BeginFrame();
        Input::InjectKeyUp(key);
        scene->Frame(1.0 / 60);
    }
    /// Opens the keyboard on the label and lets the panel slide in.
    void Open(const std::string& start = "", int maxL = 12) {
        // The label is filled before Show because Show takes the existing text over as the start
        // of typedText. The 40 frames, 0.67 s, let the slide finish so that taps meet resting
        // keys.
        label->SetText(start);
        kb->Show(label, marker, maxL);
        Frames(40);
    }
    GameObject* Bubble() { return kb->typedKeyPopTrans->gameObject; }
};

TEST_F(KeyboardTest, InitLabelsKeysAndHidesEverything) {
    EXPECT_FALSE(kb->gameObject->activeSelf());
    EXPECT_FALSE(KeyboardScript::isActive);
    // Hiding does not disturb the recorded rest position, which later slides return to.
    EXPECT_FLOAT_EQ(kb->targetPosY, kPanelY);
    EXPECT_FLOAT_EQ(kb->caretStartSizeX, 4);
    EXPECT_EQ(kb->kbBtnsTextArray[0]->text, "q");
    EXPECT_EQ(kb->kbBtnsTextArray[25]->text, "m");
    EXPECT_EQ(kb->capsOnIndicatorImg->color, kb->indicatorOffColor);
}

TEST_F(KeyboardTest, TwelveLettersThenARefusedThirteenthStillShowsTheBubble) {
    Open();
    // i % 10 walks the top row and starts over: ten taps give "qwertyuiop", and the last two add
    // "qw".
    for (int i = 0; i < 12; ++i) Tap("BG/Parent/0/Btn" + std::to_string(i % 10));
    EXPECT_EQ(label->text, "qwertyuiopqw");
    EXPECT_FALSE(Bubble()->activeSelf()) << "pointer up hides the bubble";

    PointerDown("BG/Parent/1/Btn12");  // 'd', refused
    EXPECT_EQ(label->text, "qwertyuiopqw");
    EXPECT_EQ(kb->typedText.size(), 12u);
    EXPECT_TRUE(Bubble()->activeInHierarchy());
    EXPECT_EQ(kb->typedKeyPopText->text, "d");
    EXPECT_EQ(kb->typedKeyPopTrans->parent(), kb->kbBtnsArray[12]->transform());
    EXPECT_FLOAT_EQ(kb->typedKeyPopTrans->anchoredPosition().y, 70)
        << "stands over the key as designed over key 5";
    PointerUp("BG/Parent/1/Btn12");
    EXPECT_FALSE(Bubble()->activeSelf());
}

// The decision looks at the last character alone: "a b" already holds a space but ends in a
// letter, so another is accepted. An empty text or a trailing space refuses it.
TEST_F(KeyboardTest, SpaceNeverFirstNeverDoubled) {
    struct Case {
        const char* before;
        const char* after;
    } cases[] = {{"", ""}, {"ab", "ab "}, {"ab ", "ab "}, {"a b", "a b "}};
    for (const Case& c : cases) {
        Open(c.before);
        Tap("BG/Parent/3/BtnSpace");
        EXPECT_EQ(label->text, c.after) << "space after \"" << c.before << "\"";
        EXPECT_EQ(kb->typedText, c.after);
    }
}

// The text has twelve characters and ends in a letter, so the length limit is the sole reason to
// refuse.
TEST_F(KeyboardTest, SpaceAtTheLimitIsRefused) {
    Open("abcdefghijkl");
    kb->OnKbSpaceBtnClick();
    EXPECT_EQ(label->text, "abcdefghijkl");
}

TEST_F(KeyboardTest, NumberModeRelabelsTheTopRowAndCapsLeavesIt) {
    Open();
    Tap("BG/Parent/3/BtnNum");
    EXPECT_TRUE(kb->bNumOn);
    EXPECT_EQ(kb->numOnIndicatorImg->color, kb->indicatorOnColor);
    EXPECT_EQ(kb->kbBtnsTextArray[0]->text, "1");
    EXPECT_EQ(kb->kbBtnsTextArray[9]->text, "0");
    EXPECT_EQ(kb->kbBtnsTextArray[10]->text, "a") << "only the top row changes";
    // Key 3 types what its label shows, "4" in number mode, while key 12 in the second row still
    // types "d".
    Tap("BG/Parent/0/Btn3");
    Tap("BG/Parent/1/Btn12");
    EXPECT_EQ(label->text, "4d");

    Tap("BG/Parent/2/BtnCaps");
    EXPECT_FALSE(kb->bNumOn);
    EXPECT_TRUE(kb->bCapsOn);
    EXPECT_EQ(kb->numOnIndicatorImg->color, kb->indicatorOffColor);
    EXPECT_EQ(kb->capsOnIndicatorImg->color, kb->indicatorOnColor);
    for (int i = 0; i < KeyboardScript::KEY_COUNT; ++i) {
        EXPECT_EQ(kb->kbBtnsTextArray[i]->text, std::string(1, KeyboardScript::lettersCaps[i]))
            << "key " << i;
    }
    // The same key 3 that gave "4" now gives "R", because caps mode has replaced number mode.
    Tap("BG/Parent/0/Btn3");
    EXPECT_EQ(label->text, "4dR");

    // Number mode off again restores the top row in the current case; caps stays.
    kb->OnKbNumBtnClick();
    kb->OnKbNumBtnClick();
    EXPECT_TRUE(kb->bCapsOn);
    EXPECT_EQ(kb->kbBtnsTextArray[0]->text, "Q");
}

TEST_F(KeyboardTest, MarkerFollowsEmptiness) {
    Open("a");
    // Hidden by hand, so its return has to come from the backspace that empties the text.
    marker->SetActive(false);
    kb->OnKbBackspaceBtnClickInvoke();
    EXPECT_EQ(label->text, "");
    EXPECT_TRUE(marker->activeSelf());
    kb->OnKbBackspaceBtnClickInvoke();  // empty: nothing to delete, marker re-checked
    EXPECT_TRUE(marker->activeSelf());
    Tap("BG/Parent/0/Btn0");
    EXPECT_FALSE(marker->activeSelf());
}

// The press deletes one of the 26 letters at once. After a half-second wait the repeat takes nine
// more before the first second is over: 26 − 1 − 9 = 16, which leaves "a" to "p".
TEST_F(KeyboardTest, BackspaceHeldForOneSecondDeletesTen) {
    Open("abcdefghijklmnopqrstuvwxyz", 100);
    PointerDown("BG/Parent/2/BtnBackspace");
    EXPECT_EQ(kb->typedText.size(), 25u) << "one character at once";
    // PointerDown already ran one frame, so 59 more complete the 60 frames of one second.
    Frames(59);  // one second after the press
    EXPECT_EQ(kb->typedText.size(), 16u);
    PointerUp("BG/Parent/2/BtnBackspace");
    Frames(30);
    EXPECT_EQ(kb->typedText, "abcdefghijklmnop");
    EXPECT_EQ(label->text, "abcdefghijklmnop");
}

// Each press deletes one letter at once, so 26 becomes 24. The check comes 40 frames after the
// first press, when its repeat would be running had it not been cancelled, but only 20 frames
// after the second, still inside the new wait.
TEST_F(KeyboardTest, HideAndANewPressStopTheRepeat) {
    Open("abcdefghijklmnopqrstuvwxyz", 100);
    kb->OnKbBackspaceHold(true);
    Frames(20);
    kb->OnKbBackspaceHold(true);  // a new press restarts the half-second wait
    Frames(20);
    EXPECT_EQ(kb->typedText.size(), 24u);
    kb->Hide();
    // Long enough for the second press's wait to run out, so an unchanged count shows that Hide
    // ended the repeat.
    Frames(60);
    EXPECT_EQ(kb->typedText.size(), 24u);
}

// Show moves the caret under the label's transform, yet its anchored x of 20 stays as designed.
// Typing and deleting then work at the end of the existing name.
TEST_F(KeyboardTest, ShowContinuesAnExistingNameWithTheCaretInItsLabel) {
    Open("Anna");
    EXPECT_EQ(kb->typedText, "Anna");
    EXPECT_EQ(kb->caretRectTrans->parent(), label->transform());
    EXPECT_FLOAT_EQ(kb->caretRectTrans->anchoredPosition().x, 20) << "keeps its designed local place";
    EXPECT_TRUE(kb->caretRectTrans->gameObject->activeSelf());
    Tap("BG/Parent/2/BtnBackspace");
    EXPECT_EQ(label->text, "Ann");
    Tap("BG/Parent/0/Btn0");
    EXPECT_EQ(label->text, "Annq");
}

TEST_F(KeyboardTest, BackspaceKeepsMultibyteLettersWhole) {
    Open("Zoë", 3);
    kb->OnKbLettersClick(0);
    EXPECT_EQ(label->text, "Zoë") << "three characters is the limit, however many bytes";
    // In UTF-8 the "ë" takes two bytes. Removing just the last byte would leave half a character
    // behind.
    kb->OnKbBackspaceBtnClickInvoke();
    EXPECT_EQ(label->text, "Zo");
}

// The panel stands at kPanelY · (1 − 1.1 · animValue), where 0 is open and 1 is closed: 300 at
// rest, 135 halfway and −30 when closed. With the time scale at 0 throughout, the movement can
// come from real time alone.
TEST_F(KeyboardTest, SlideRunsOnRealTimeAndClosesAfterTheSlideOut) {
    Time::timeScale = 0;
    kb->Show(label, marker, 12);
    EXPECT_TRUE(KeyboardScript::isActive);
    EXPECT_TRUE(kb->gameObject->activeSelf());
    Frames(30);  // half a second
    EXPECT_NEAR(kb->bgRectTransform->anchoredPosition().y, kPanelY, 1.0f);

    kb->Hide();
    EXPECT_FALSE(kb->caretRectTrans->gameObject->activeSelf());
    // Six frames are 0.1 s, so the panel is caught on its way out. The caret is already gone, but
    // isActive holds until the slide is over.
    Frames(6);
    EXPECT_TRUE(KeyboardScript::isActive) << "active until the slide ends";
    const float y = kb->bgRectTransform->anchoredPosition().y;
    EXPECT_NEAR(y, kPanelY * (1 - 1.1f * kb->animValue), 1e-3f);
    EXPECT_LT(y, kPanelY);

    // Shown again within 0.2 s: the panel turns back without ever hiding.
    kb->Show(label, marker, 12);
    // Checked after each frame, since a keyboard that switched off for a moment and came back
    // would look right at the end.
    for (int i = 0; i < 40; ++i) {
        Frame();
        ASSERT_TRUE(kb->gameObject->activeSelf());
        ASSERT_TRUE(KeyboardScript::isActive);
    }
    EXPECT_NEAR(kb->bgRectTransform->anchoredPosition().y, kPanelY, 1.0f);

    kb->Hide();
    Frames(40);
    EXPECT_FALSE(KeyboardScript::isActive);
    EXPECT_FALSE(kb->gameObject->activeSelf());
    EXPECT_NEAR(kb->bgRectTransform->anchoredPosition().y, kPanelY * -0.1f, 1.0f);
    Time::timeScale = 1;
}

// Both ways out set animTarget to 1, the closed end, and isActive drops once the slide has run.
// Opening again for the second closer also shows that a closed keyboard can be reused.
TEST_F(KeyboardTest, DoneKeyAndOutsideTapClose) {
    for (const char* closer : {"BG/Parent/3/BtnDone", "OutTapCloseBtn"}) {
        Open("x");
        Tap(closer);
        EXPECT_FLOAT_EQ(kb->animTarget, 1) << closer;
        Frames(40);
        EXPECT_FALSE(KeyboardScript::isActive) << closer;
    }
}

TEST_F(KeyboardTest, HardwareKeysTypeLettersAndDigitsOnly) {
    Open();
    // Caps mode is on, yet the "a" below stays small: hardware text is taken in the case it
    // arrives in.
    kb->OnKbCapsBtnClick();  // ignored by hardware typing
    HardwareKey(Key::A, "a");
    HardwareKey(Key::Num7, "7");
    HardwareKey(Key::Space, " ");
    HardwareKey(Key::Space, " ");
    HardwareKey(Key::Tab, "#");   // not a letter or digit
    HardwareKey(Key::Space, "");  // a bare space key after a space
    HardwareKey(Key::C, "C");
    EXPECT_EQ(label->text, "a7 C");
    EXPECT_FALSE(Bubble()->activeSelf()) << "no bubble for hardware typing";

    // Backspace down deletes and starts the repeat; its release stops it.
    Input::BeginFrame();
    Input::InjectKeyDown(Key::Backspace);
    scene->Frame(1.0 / 60);
    EXPECT_EQ(label->text, "a7 ");
    // The press removed the "C". Ten frames, 0.17 s, are shorter than the half-second wait, so the
    // release comes before a repeat; the 60 frames after it would show one still running.
    Frames(10);
    Input::BeginFrame();
    Input::InjectKeyUp(Key::Backspace);
    scene->Frame(1.0 / 60);
    Frames(60);
    EXPECT_EQ(label->text, "a7 ");
}

TEST_F(KeyboardTest, SeveralCharactersInOneFrameAreTakenInOrder) {
    Open("", 6);
    // With a limit of 6 the text grows as "Ann", "Ann ", "Ann a", "Ann a ", and is then full, so
    // "Lee" is refused.
    HardwareKey(Key::A, " An#n  a Lee");
    EXPECT_EQ(label->text, "Ann a ") << "leading and doubled spaces dropped, '#' ignored, the limit holds";
}

TEST_F(KeyboardTest, CaretBlinksOnScaledTime) {
    Open();
    // Opening leaves the blink at an arbitrary point, so the timer is restarted and the current
    // width kept as the reference. It may be 0 or the full 4.
    kb->caretTimer = 0;
    const float start = kb->caretRectTrans->sizeDelta().x;
    // Nineteen frames are long enough for one change of width and too short for two, so the second
    // nineteen bring the first width back.
    Frames(19);  // 0.317 s
    EXPECT_FLOAT_EQ(kb->caretRectTrans->sizeDelta().x, start == 0 ? 4 : 0);
    Frames(19);
    EXPECT_FLOAT_EQ(kb->caretRectTrans->sizeDelta().x, start);
    Time::timeScale = 0;
    Frames(40);
    EXPECT_FLOAT_EQ(kb->caretRectTrans->sizeDelta().x, start) << "the blink stops with the game clock";
    Time::timeScale = 1;
}

}  // namespace
