// Pointer routing through the frame: the topmost raycast target wins (across
// canvases by sortingOrder), a click needs down and up on the same control,
// non-targets let the pointer through, inactive, disabled and blocked parts
// are skipped, a label's click bubbles to its button, and a throwing
// listener is logged without stopping the next one.
#include "engine/ui/event_system.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/text.h"
#include "tests/core/same_address.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

class EventSystemTest : public UiTest {
protected:
    Canvas* canvas = nullptr;
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
    }
    /// A button with an image, counting its clicks.
    Button* MakeButton(const std::string& name, Transform* parent, Vector2 pos, Vector2 size, int* clicks) {
        UiImage* img = MakeBox(name, parent, pos, size);
        auto* b = img->gameObject->AddComponent<Button>();
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
};

TEST_F(EventSystemTest, TopmostTargetTakesTheClick) {
    int back = 0, front = 0;
    MakeButton("Back", canvas->transform(), {0, 0}, {300, 300}, &back);
    MakeButton("Front", canvas->transform(), {0, 0}, {100, 100}, &front);
    Tap(360, 640);  // both under the pointer: the later sibling is on top
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 0);
    Tap(360 + 120, 640);  // only the back one
    EXPECT_EQ(back, 1);
    Tap(10, 10);  // nothing
    EXPECT_EQ(back + front, 2);
}

TEST_F(EventSystemTest, HigherSortingOrderCanvasIsTriedFirst) {
    int low = 0, high = 0;
    Canvas* other = MakeCanvas("Popup");
    other->sortingOrder = 5;
    MakeButton("High", other->transform(), {0, 0}, {100, 100}, &high);
    MakeButton("Low", canvas->transform(), {0, 0}, {100, 100}, &low);  // later in the scene, lower order
    Tap(360, 640);
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(EventSystem::current()->CanvasesTopFirst().front(), other);
}

TEST_F(EventSystemTest, ClickNeedsDownAndUpOnTheSameControl) {
    int a = 0, b = 0;
    MakeButton("A", canvas->transform(), {-200, 0}, {100, 100}, &a);
    MakeButton("B", canvas->transform(), {200, 0}, {100, 100}, &b);
    Down(160, 640);
    Move(560, 640);
    Up(560, 640);  // down on A, up on B: no click for either
    EXPECT_EQ(a + b, 0);
    Down(160, 640);
    Move(170, 650);
    Up(170, 650);  // moved but stayed on A
    EXPECT_EQ(a, 1);
    // Down and up inside one frame is a click too.
    Input::BeginFrame();
    Input::InjectPointerDown(560, 640);
    Input::InjectPointerUp(560, 640);
    Frame();
    EXPECT_EQ(b, 1);
}

TEST_F(EventSystemTest, PointerSkipsNonTargetsInactiveDisabledAndBlockedParts) {
    int under = 0;
    MakeButton("Under", canvas->transform(), {0, 0}, {300, 300}, &under);
    UiImage* cover = MakeBox("Cover", canvas->transform(), {0, 0}, {300, 300});

    cover->raycastTarget = false;
    Tap(360, 640);
    EXPECT_EQ(under, 1) << "a graphic that is not a raycast target lets the pointer through";

    cover->raycastTarget = true;
    Tap(360, 640);
    EXPECT_EQ(under, 1) << "a raycast target over the button takes the press";
    EXPECT_TRUE([&] {
        Input::BeginFrame();
        Input::InjectPointerDown(360, 640);
        return EventSystem::current()->IsPointerOverUI();
    }());
    Up(360, 640);

    cover->gameObject->SetActive(false);
    Tap(360, 640);
    EXPECT_EQ(under, 2) << "an inactive object is skipped";

    cover->gameObject->SetActive(true);
    cover->SetEnabled(false);
    Tap(360, 640);
    EXPECT_EQ(under, 3) << "a disabled graphic is skipped";

    cover->SetEnabled(true);
    cover->gameObject->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Tap(360, 640);
    EXPECT_EQ(under, 4) << "a group that does not block raycasts lets the pointer through its subtree";

    // A group that is not interactable keeps the button from responding, and tints it disabled.
    auto* group = GameObject::Find("Under")->AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap(360, 640);
    EXPECT_EQ(under, 4);
    std::vector<UiDrawItem> items;
    canvas->BuildDrawList(items);
    EXPECT_FLOAT_EQ(items[0].vertices[0].color.a, 0.5f);
}

TEST_F(EventSystemTest, LabelClickBubblesToItsButtonAndPressTints) {
    int clicks = 0;
    Button* button = MakeButton("Btn", canvas->transform(), {0, 0}, {200, 80}, &clicks);
    RectTransform* label =
        MakeRect("Label", button->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* text = label->gameObject->AddComponent<Text>();
    text->text = "Play";
    ASSERT_EQ(EventSystem::current()->RaycastAll({360, 640}), text) << "the label is on top";
    Down(360, 640);
    EXPECT_TRUE(button->isPressed());
    std::vector<UiDrawItem> items;
    canvas->BuildDrawList(items);
    EXPECT_FLOAT_EQ(items[0].vertices[0].color.r, button->pressedColor.r);
    // The pressed button draws slightly smaller about its pivot.
    float xmin = 1e9f;
    for (const auto& v : items[0].vertices) xmin = std::min(xmin, v.position.x);
    EXPECT_NEAR(xmin, 360 - 100 * button->pressScale, 1e-3);  // about its centre
    Up(360, 640);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isPressed());
    button->interactable = false;
    Tap(360, 640);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ListenersRunInOrderAndAThrowIsContained) {
    Button* b = MakeBox("Btn", canvas->transform(), {0, 0}, {100, 100})->gameObject->AddComponent<Button>();
    std::vector<int> order;
    b->onClick.AddListener([&] { order.push_back(1); });
    b->onClick.AddListener([&] { throw engine::ContentError("listener broke"); });
    b->onClick.AddListener([&] { order.push_back(3); });
    LogCapture log;
    Tap(360, 640);
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
    EXPECT_TRUE(log.Contains("listener broke"));
    EXPECT_TRUE(log.Contains("Canvas/Btn"));
    b->onClick.RemoveAllListeners();
    Tap(360, 640);
    EXPECT_EQ(order.size(), 2u);
}

TEST_F(EventSystemTest, EventTriggerEntriesFireAndSelectFollowsThePress) {
    UiImage* img = MakeBox("Raw", canvas->transform(), {0, 0}, {200, 200});
    auto* trigger = img->gameObject->AddComponent<EventTrigger>();
    std::vector<std::string> seen;
    for (auto type : {EventTriggerType::PointerDown, EventTriggerType::PointerUp,
                      EventTriggerType::PointerClick, EventTriggerType::Select, EventTriggerType::Deselect}) {
        trigger->AddListener(type, [&seen, type](const PointerEventData& d) {
            seen.push_back(std::string(EnumNames<EventTriggerType>::names[static_cast<int>(type)]) + "@" +
                           std::to_string(static_cast<int>(d.position.x)));
        });
    }
    Tap(400, 640);
    EXPECT_EQ(seen, (std::vector<std::string>{"Select@400", "PointerDown@400", "PointerUp@400",
                                              "PointerClick@400"}));
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), img->gameObject);
    seen.clear();
    Tap(10, 10);  // pressing empty space clears the selection
    EXPECT_EQ(seen, (std::vector<std::string>{"Deselect@10"}));
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr);
}

TEST_F(EventSystemTest, EveryTriggerOnTheObjectRunsItsEntries) {
    UiImage* key = MakeBox("Key", canvas->transform(), {0, 0}, {100, 100});
    // Two components, as two separate AddEventTrigger calls make them: down on one, up on the other.
    std::vector<std::string> seen;
    key->gameObject->AddComponent<EventTrigger>()->AddListener(
        EventTriggerType::PointerDown, [&](const PointerEventData&) { seen.push_back("down"); });
    key->gameObject->AddComponent<EventTrigger>()->AddListener(
        EventTriggerType::PointerUp, [&](const PointerEventData&) { seen.push_back("up"); });
    auto* third = key->gameObject->AddComponent<EventTrigger>();
    third->AddListener(EventTriggerType::PointerDown,
                       [&](const PointerEventData&) { seen.push_back("down2"); });
    Down(360, 640);
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "down2"}));
    Up(360, 640);
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "down2", "up"}));
    // A disabled trigger is left out.
    third->SetEnabled(false);
    seen.clear();
    Tap(360, 640);
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up"}));
}

TEST_F(EventSystemTest, DestroyedPressTargetIsForgottenEvenByAnObjectAtItsAddress) {
    int clicks = 0;
    Button* b = MakeButton("Btn", canvas->transform(), {0, 0}, {100, 100}, &clicks);
    Down(360, 640);
    const void* gone = b->gameObject;
    GameObject::Destroy(b->gameObject);
    Frame();  // destroyed at the end of this frame
    // A new button under the pointer, where the allocator puts it: usually the old object's address.
    int successorClicks = 0;
    Button* successor =
        coretest::MakeAtAddressOf(gone, [&]() -> GameObject* {
            return MakeButton("Btn2", canvas->transform(), {0, 0}, {100, 100}, &successorClicks)->gameObject;
        })->GetComponent<Button>();
    RecordProperty("address_reused", static_cast<const void*>(successor->gameObject) == gone ? "yes" : "no");
    Up(360, 640);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(successorClicks, 0) << "the press was not on the new button";
    Tap(360, 640);
    EXPECT_EQ(successorClicks, 1);
}

/// A behaviour that wires a control to itself, as game behaviours do.
class Wired : public engine::Behaviour {
    ENGINE_COMPONENT(Wired, engine::Behaviour)
public:
    int heard = 0;
    void Wire(Button* b) {
        b->onClick.AddListener(this, [this] { ++heard; });
    }
};

TEST_F(EventSystemTest, ListenerOfADestroyedTargetNeverRunsNotEvenForOneAtItsAddress) {
    engine::RegisterType<Wired>();
    Button* b = MakeBox("Btn", canvas->transform(), {0, 0}, {100, 100})->gameObject->AddComponent<Button>();
    int untargeted = 0;
    b->onClick.AddListener([&] { ++untargeted; });
    Wired* target = GameObject::Create("Target")->AddComponent<Wired>();
    target->Wire(b);
    Tap(360, 640);
    EXPECT_EQ(target->heard, 1);
    EXPECT_EQ(b->onClick.GetListenerCount(), 2);

    const void* gone = target;
    GameObject::Destroy(target->gameObject);
    Frame();
    EXPECT_EQ(b->onClick.GetListenerCount(), 1) << "the destroyed target's listener no longer counts";
    // The listener captured the old address: a behaviour born there must not hear the click.
    Wired* successor =
        coretest::MakeAtAddressOf(gone, [] { return GameObject::Create("New")->AddComponent<Wired>(); });
    RecordProperty("address_reused", static_cast<const void*>(successor) == gone ? "yes" : "no");
    Tap(360, 640);
    EXPECT_EQ(successor->heard, 0);
    EXPECT_EQ(untargeted, 2) << "a listener without a target runs as long as the control lives";
}

}  // namespace
}  // namespace uitest
