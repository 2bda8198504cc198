// Controls through the pointer and the keyboard: a toggle flips and reports,
// its check mark follows, SetIsOnWithoutNotify stays quiet; a slider follows
// presses and drags along its slide area and moves its fill and handle; an
// input field takes typed text while focused and tells how the edit ended.
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

class ControlsTest : public UiTest {
protected:
    Canvas* canvas = nullptr;
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
    }
    void Type(const std::string& s) {
        Input::BeginFrame();
        Input::InjectText(s);
        Frame();
    }
    void Key(Key k) {
        Input::BeginFrame();
        Input::InjectKeyDown(k);
        Frame();
        Input::BeginFrame();
        Input::InjectKeyUp(k);
        Frame();
    }
};

TEST_F(ControlsTest, ToggleFlipsOnClickAndShowsItsCheck) {
    UiImage* bg = MakeBox("Toggle", canvas->transform(), {0, 0}, {60, 60});
    auto* toggle = bg->gameObject->AddComponent<Toggle>();
    UiImage* check = MakeBox("Check", bg->transform(), {0, 0}, {40, 40});
    check->raycastTarget = false;
    toggle->graphic = check;
    std::vector<bool> values;
    toggle->onValueChanged.AddListener([&](bool v) { values.push_back(v); });

    Tap(360, 640);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FLOAT_EQ(check->tint().a, 0);
    Tap(360, 640);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_FLOAT_EQ(check->tint().a, 1);
    EXPECT_EQ(values, (std::vector<bool>{false, true}));

    toggle->SetIsOnWithoutNotify(false);
    toggle->SetIsOn(false);  // no change: no event
    EXPECT_EQ(values.size(), 2u);
    EXPECT_FLOAT_EQ(check->tint().a, 0);
    toggle->SetIsOn(true);
    EXPECT_EQ(values.back(), true);
}

TEST_F(ControlsTest, SliderFollowsPressAndDragAndPlacesFillAndHandle) {
    // A 400-wide slider: background, a fill area with its fill, a slide area with its handle.
    UiImage* bg = MakeBox("Slider", canvas->transform(), {0, 0}, {400, 40});
    auto* slider = bg->gameObject->AddComponent<Slider>();
    RectTransform* fillArea =
        MakeRect("FillArea", bg->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    RectTransform* fill = MakeRect("Fill", fillArea, {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    fill->gameObject->AddComponent<UiImage>()->raycastTarget = false;
    RectTransform* slide =
        MakeRect("HandleArea", bg->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    RectTransform* handle = MakeRect("Handle", slide, {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {20, 0});
    handle->gameObject->AddComponent<UiImage>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });

    Down(360 - 100, 640);  // a quarter of the way along
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4);
    EXPECT_NEAR(fill->rect().width, 100, 1e-3);
    EXPECT_NEAR(handle->position().x, 360 - 100, 1e-3);
    Move(360 + 100, 640);  // drag: the pointer may leave the handle, the slider keeps following
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4);
    Move(360 + 400, 700);  // past the end: clamped
    EXPECT_FLOAT_EQ(slider->value(), 1);
    Up(360 + 400, 700);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_FLOAT_EQ(values.back(), 1);
    Move(360 - 200, 640);  // released: moving does nothing
    EXPECT_FLOAT_EQ(slider->value(), 1);

    // Range and whole numbers; quiet set.
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    slider->SetValue(3.6f);
    EXPECT_FLOAT_EQ(slider->value(), 4);
    EXPECT_NEAR(fill->rect().width, 160, 1e-3);
    slider->SetValueWithoutNotify(7);
    EXPECT_FLOAT_EQ(values.back(), 4);
    slider->SetValue(-5);
    EXPECT_FLOAT_EQ(slider->value(), 0);
}

class InputFieldTest : public ControlsTest {
protected:
    InputField* field = nullptr;
    Text* label = nullptr;
    UiImage* placeholder = nullptr;
    std::vector<std::string> ends, changes;
    void SetUp() override {
        ControlsTest::SetUp();
        UiImage* bg = MakeBox("Field", canvas->transform(), {0, 100}, {300, 60});
        field = bg->gameObject->AddComponent<InputField>();
        label = MakeRect("Text", bg->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
                    ->gameObject->AddComponent<Text>();
        placeholder = MakeBox("Placeholder", bg->transform(), {0, 0}, {10, 10});
        field->textComponent = label;
        field->placeholder = placeholder;
        field->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });
        field->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
        MakeBox("Elsewhere", canvas->transform(), {0, -300}, {100, 100});
    }
};

TEST_F(InputFieldTest, TypingWhileFocusedAndSubmitting) {
    Type("ignored");  // not focused yet
    EXPECT_EQ(field->text(), "");
    Tap(360, 740);
    ASSERT_TRUE(field->isFocused());
    ASSERT_NE(SystemKeyboard::Current(), nullptr);
    EXPECT_TRUE(SystemKeyboard::Current()->active);
    Type("Jo");
    Type("ë!");
    EXPECT_EQ(field->text(), "Joë!");
    EXPECT_EQ(label->text, "Joë!");
    EXPECT_FALSE(placeholder->GetEnabled());
    Key(Key::Backspace);
    EXPECT_EQ(field->text(), "Joë");
    Key(Key::Backspace);
    EXPECT_EQ(field->text(), "Jo");
    EXPECT_EQ(changes, (std::vector<std::string>{"Jo", "Joë!", "Joë", "Jo"}));
    Key(Key::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_TRUE(field->wasSubmitted());
    EXPECT_EQ(ends, (std::vector<std::string>{"Jo"}));
    EXPECT_FALSE(SystemKeyboard::Current()->active);
    Tap(360, 340);  // pressing elsewhere after a submit ends nothing again
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(InputFieldTest, FocusLostCancelAndCharacterLimit) {
    field->characterLimit = 3;
    Tap(360, 740);
    Type("abcdef");
    EXPECT_EQ(field->text(), "abc");
    Tap(360, 340);  // pressing another element ends the edit as focus lost
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->lastEndReason(), EndEditReason::FocusLost);
    EXPECT_EQ(ends, (std::vector<std::string>{"abc"}));

    Tap(360, 740);
    Type("x");
    Key(Key::Backspace);
    Key(Key::Backspace);
    EXPECT_EQ(field->text(), "a");
    Key(Key::Escape);  // cancel (the back key closes the system keyboard): back to the text at focus
    EXPECT_EQ(field->lastEndReason(), EndEditReason::Cancel);
    EXPECT_EQ(field->text(), "abc");
    EXPECT_EQ(ends.back(), "abc");

    field->SetText("");
    EXPECT_TRUE(placeholder->GetEnabled());
    field->interactable = false;
    Tap(360, 740);
    EXPECT_FALSE(field->isFocused());
}

TEST_F(InputFieldTest, SelectTriggerBesideTheFieldRunsToo) {
    int selected = 0;
    field->gameObject->AddComponent<EventTrigger>()->AddListener(
        EventTriggerType::Select, [&](const PointerEventData&) { ++selected; });
    Tap(360, 740);
    EXPECT_EQ(selected, 1);
    EXPECT_TRUE(field->isFocused());
    // The handler may open a keyboard of its own: the field keeps editing from typed text.
    SystemKeyboard::Open("");
    Type("ok");
    EXPECT_EQ(field->text(), "ok");
    EXPECT_TRUE(field->isFocused());
}

TEST_F(InputFieldTest, SystemKeyboardDoneKeySubmits) {
    Tap(360, 740);
    Type("Al");
    SystemKeyboard* kb = SystemKeyboard::Current();
    ASSERT_NE(kb, nullptr);
    kb->doneKey = true;
    kb->Close();
    Input::BeginFrame();
    Frame();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->lastEndReason(), EndEditReason::Submit);
    EXPECT_EQ(ends, (std::vector<std::string>{"Al"}));
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr);
}

}  // namespace
}  // namespace uitest
