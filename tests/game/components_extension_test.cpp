// One-axis helpers: each replaces exactly one component and keeps the rest
// (world and local, transform and rectangle), alpha keeps the colour, and
// event triggers added one after another all run for their kinds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/content_error.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/render/material.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_types.h"
#include "src/ui/components/extension_methods.h"
#include "tests/ui/ui_fixture.h"

namespace {

using namespace engine;
using game::ExtensionMethods;

::testing::AssertionResult Near3(Vector3 got, Vector3 want, float tol = 1e-3f) {
    // The tolerance bounds the length of the difference vector, so small errors on several axes
    // add up instead of being judged axis by axis.
    if (glm::length(got - want) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.x << ", " << got.y << ", " << got.z << "), want ("
                                         << want.x << ", " << want.y << ", " << want.z << ")";
}

/// The UI tests' fixture: a fresh scene on a 720 × 1280 screen with clean clocks and input.
using ExtensionTest = uitest::UiTest;

// The parent is shifted by 10 and turned 90° about y, so a child's local x no longer runs along
// world x. A setter that wrote the wrong space would therefore read back wrong values.
TEST_F(ExtensionTest, SettersReplaceOneComponentOnly) {
    GameObject* parentObj = GameObject::Create("Parent", nullptr, scene);
    parentObj->transform()->localPosition = {10, 0, 0};
    parentObj->transform()->SetLocalEulerAngles({0, 90, 0});
    GameObject* go = GameObject::Create("Child", parentObj->transform(), scene);
    Transform* t = go->transform();

    // Which value a case sets up and reads back.
    enum class Space { World, Local, Scale, LocalEuler, Euler };
    auto read = [](Transform* x, Space s) {
        switch (s) {
            case Space::World:
                return x->position();
            case Space::Local:
                return x->localPosition;
            case Space::Scale:
                return x->localScale;
            case Space::LocalEuler:
                return x->localEulerAngles();
            // World Euler angles leave the switch and use the return below it, so the lambda
            // returns a value on every path.
            case Space::Euler:
                break;
        }
        return x->eulerAngles();
    };
    // Writes the whole vector in the space the case tests. The setter then starts from known
    // values, whatever an earlier case left there.
    auto write = [](Transform* x, Space s, Vector3 v) {
        switch (s) {
            case Space::World:
                x->SetPosition(v);
                break;
            case Space::Local:
                x->localPosition = v;
                break;
            case Space::Scale:
                x->localScale = v;
                break;
            case Space::LocalEuler:
                x->SetLocalEulerAngles(v);
                break;
            case Space::Euler:
                x->SetEulerAngles(v);
                break;
        }
    };
    // One row of the table: `fn` is called with `value` after `before` is written, and `want`
    // differs from `before` only on the axis the function names.
    struct Case {
        const char* name;
        void (*fn)(Transform*, float);
        float value;
        Space space;
        Vector3 before, want;
    };
    // The angles all lie between 0° and 90°, so no expected value depends on how an angle is
    // wrapped into its range. The untouched axes hold distinct non-zero values, which shows up a
    // setter that clears or swaps them.
    const Case cases[] = {
        {"SetPositionX", ExtensionMethods::SetPositionX, 5, Space::World, {1, 2, 3}, {5, 2, 3}},
        {"SetPositionY", ExtensionMethods::SetPositionY, 5, Space::World, {1, 2, 3}, {1, 5, 3}},
        {"SetPositionZ", ExtensionMethods::SetPositionZ, 5, Space::World, {1, 2, 3}, {1, 2, 5}},
        {"SetLocalPositionX", ExtensionMethods::SetLocalPositionX, 5, Space::Local, {1, 2, 3}, {5, 2, 3}},
        {"SetLocalPositionY", ExtensionMethods::SetLocalPositionY, 5, Space::Local, {1, 2, 3}, {1, 5, 3}},
        {"SetLocalPositionZ", ExtensionMethods::SetLocalPositionZ, 5, Space::Local, {1, 2, 3}, {1, 2, 5}},
        {"SetScaleX", ExtensionMethods::SetScaleX, 0.5f, Space::Scale, {2, 3, 4}, {0.5f, 3, 4}},
        {"SetScaleY", ExtensionMethods::SetScaleY, 0.5f, Space::Scale, {2, 3, 4}, {2, 0.5f, 4}},
        {"SetScaleZ", ExtensionMethods::SetScaleZ, 0.5f, Space::Scale, {2, 3, 4}, {2, 3, 0.5f}},
        {"SetLocalEulerAnglesX",
         ExtensionMethods::SetLocalEulerAnglesX,
         30,
         Space::LocalEuler,
         {10, 20, 40},
         {30, 20, 40}},
        {"SetLocalEulerAnglesY",
         ExtensionMethods::SetLocalEulerAnglesY,
         30,
         Space::LocalEuler,
         {10, 20, 40},
         {10, 30, 40}},
        {"SetLocalEulerAnglesZ",
         ExtensionMethods::SetLocalEulerAnglesZ,
         30,
         Space::LocalEuler,
         {10, 20, 40},
         {10, 20, 30}},
        {"SetEulerAnglesX", ExtensionMethods::SetEulerAnglesX, 30, Space::Euler, {10, 20, 40}, {30, 20, 40}},
        {"SetEulerAnglesY", ExtensionMethods::SetEulerAnglesY, 30, Space::Euler, {10, 20, 40}, {10, 30, 40}},
        {"SetEulerAnglesZ", ExtensionMethods::SetEulerAnglesZ, 30, Space::Euler, {10, 20, 40}, {10, 20, 30}},
    };
    for (const Case& c : cases) {
        write(t, c.space, c.before);
        c.fn(t, c.value);
        // Looser than the helper's default because the angle cases are read back through a
        // rotation, which costs some precision.
        EXPECT_TRUE(Near3(read(t, c.space), c.want, 0.01f)) << c.name;
    }
}

TEST_F(ExtensionTest, AddersAddInTheirSpace) {
    GameObject* parentObj = GameObject::Create("Parent", nullptr, scene);
    // With the parent scaled by 2, the world offset (1, 2, 3) is only (0.5, 1, 1.5) in local
    // units. Adding it to the local position instead would put the child at (3, 5, 7), not (2, 3,
    // 4).
    parentObj->transform()->localScale = {2, 2, 2};
    Transform* t = GameObject::Create("Child", parentObj->transform(), scene)->transform();
    t->SetPosition({1, 1, 1});
    ExtensionMethods::AddPosition(t, 1, 2, 3);
    EXPECT_TRUE(Near3(t->position(), {2, 3, 4})) << "world offset, whatever the parent's scale";
    // The vector overload adds the same way: (2, 3, 4) plus (-2, -3, -4) is the world origin.
    ExtensionMethods::AddPosition(t, Vector3(-2, -3, -4));
    EXPECT_TRUE(Near3(t->position(), {0, 0, 0}));

    t->localScale = {1, 2, 3};
    // The amounts are added to the local scale, not multiplied: multiplying by 0.5 would give
    // (0.5, 1, 1.5). The parent's scale plays no part.
    ExtensionMethods::AddScale(t, 0.5f, 0.5f, 0.5f);
    EXPECT_TRUE(Near3(t->localScale, {1.5f, 2.5f, 3.5f}));

    // Composed on the object's own side: after a 90° turn about y, a turn
    // about the own x tilts the object's forward, not the world's.
    t->SetRotation(EulerToQuaternion({0, 90, 0}));
    // Composed on the world's side, the same 30° would come out as a roll about z, with x still 0.
    // Here it must appear as x = 30 with y still 90.
    ExtensionMethods::AddRotation(t, 30, 0, 0);
    EXPECT_TRUE(Near3(t->eulerAngles(), {30, 90, 0}, 0.01f));
    // The turn is again about the object's own x, so -30° exactly undoes the step before.
    ExtensionMethods::AddRotation(t, Vector3(-30, 0, 0));
    EXPECT_TRUE(Near3(t->eulerAngles(), {0, 90, 0}, 0.01f));
}

TEST_F(ExtensionTest, RectSettersKeepTheOtherAxis) {
    GameObject* go = GameObject::Create("R", nullptr, scene, std::make_unique<RectTransform>());
    // The cast is valid because the object was created with a RectTransform in place of the plain
    // transform.
    auto* r = static_cast<RectTransform*>(go->transform());
    r->SetAnchoredPosition({5, 7});
    ExtensionMethods::SetAnchoredPositionY(r, 10);
    EXPECT_EQ(r->anchoredPosition(), Vector2(5, 10));
    // Runs after the y setter, so it must keep the 10 just written as well as replace the 5.
    ExtensionMethods::SetAnchoredPositionX(r, -3);
    EXPECT_EQ(r->anchoredPosition(), Vector2(-3, 10));
    r->SetSizeDelta({40, 50});
    // Zero is stored like other sizes and does not count as unset; the height of 50 stays.
    ExtensionMethods::SetSizeDeltaX(r, 0);
    EXPECT_EQ(r->sizeDelta(), Vector2(0, 50));
    ExtensionMethods::SetSizeDeltaY(r, 8);
    EXPECT_EQ(r->sizeDelta(), Vector2(0, 8));
}

TEST_F(ExtensionTest, SetAlphaKeepsTheColour) {
    Material m;
    // Three different channel values show that red, green and blue each survive the alpha change
    // in their own place.
    m.SetColor("_TintColor", Color(1, 0.5f, 0, 1));
    ExtensionMethods::SetAlpha(&m, "_TintColor", 0.25f);
    EXPECT_EQ(m.GetColor("_TintColor"), Color(1, 0.5f, 0, 0.25f));
    EXPECT_EQ(m.color(), Color::White()) << "other properties untouched";
}

TEST_F(ExtensionTest, NullTargetsAreContentErrors) {
    // The cast gives the null the Transform pointer type that this call is meant to test.
    EXPECT_THROW(ExtensionMethods::SetScaleX(static_cast<Transform*>(nullptr), 1), ContentError);
    EXPECT_THROW(ExtensionMethods::SetAnchoredPositionY(nullptr, 1), ContentError);
    EXPECT_THROW(ExtensionMethods::SetAlpha(nullptr, "_Color", 1), ContentError);
    // The action is null too, but a null action alone is accepted, as NoActionLeavesAnEmptyTrigger
    // shows. The throw therefore comes from the null target.
    EXPECT_THROW(ExtensionMethods::AddEventTrigger(nullptr, EventTriggerType::PointerDown, nullptr),
                 ContentError);
}

// Adds a canvas with one box that the pointer can hit, and a list of tags in which handlers record
// the order they ran in.
class EventTriggerHelperTest : public ExtensionTest {
protected:
    GameObject* box = nullptr;
    std::vector<std::string> seen;
    void SetUp() override {
        // The base set-up has to run first because it provides the `scene` that the objects below
        // are created in.
        ExtensionTest::SetUp();
        GameObject* canvas = GameObject::Create("Canvas", nullptr, scene, std::make_unique<RectTransform>());
        canvas->AddComponent<Canvas>();
        box = GameObject::Create("Box", canvas->transform(), scene, std::make_unique<RectTransform>());
        // The image gives the box something for the pointer to hit; without it the injected
        // presses would reach no trigger.
        box->AddComponent<UiImage>();
    }
    // Runs one frame with a press or release at (360, 640), the centre of the 720 × 1280 screen,
    // where the box lies. The event is injected between BeginFrame and the scene's frame, so that
    // frame handles it.
    void Pointer(bool down) {
        Input::BeginFrame();
        if (down) {
            Input::InjectPointerDown(360, 640);
        } else {
            Input::InjectPointerUp(360, 640);
        }
        scene->Frame(1.0 / 60);
    }
    auto Log(const std::string& tag) {
        // Captures the tag by value, since the argument is gone by the time the event arrives, and
        // the fixture by pointer, so the handler must not run after the test ends.
        return [this, tag](const PointerEventData&) { seen.push_back(tag); };
    }
};

TEST_F(EventTriggerHelperTest, DownAndUpHandlersOnSeparateTriggers) {
    EventTrigger* a = ExtensionMethods::AddEventTrigger(box, EventTriggerType::PointerDown, Log("down"));
    EventTrigger* b = ExtensionMethods::AddEventTrigger(box, EventTriggerType::PointerUp, Log("up"));
    EXPECT_NE(a, b) << "every call adds its own trigger";
    EXPECT_EQ(box->GetComponents<EventTrigger>().size(), 2u);
    Pointer(true);
    EXPECT_EQ(seen, std::vector<std::string>{"down"});
    Pointer(false);
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up"}));
}

TEST_F(EventTriggerHelperTest, TwoHandlersOfOneKindBothRunInOrder) {
    ExtensionMethods::AddEventTrigger(box, EventTriggerType::PointerDown, Log("first"));
    ExtensionMethods::AddEventTrigger(box, EventTriggerType::PointerDown, Log("second"));
    Pointer(true);
    // The release ends the first press so that the next one counts as new. No handler listens for
    // it, so it adds nothing to `seen`.
    Pointer(false);
    Pointer(true);
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second", "first", "second"}));
}

TEST_F(EventTriggerHelperTest, NoActionLeavesAnEmptyTrigger) {
    // A null action still adds the component and returns it, but no entry is put in its list.
    EventTrigger* t = ExtensionMethods::AddEventTrigger(box, EventTriggerType::PointerClick, nullptr);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->triggers.empty());
    ExtensionMethods::AddEventTrigger(box, EventTriggerType::PointerDown, Log("down"));
    Pointer(true);
    EXPECT_EQ(seen, std::vector<std::string>{"down"})
        << "an empty first trigger still passes events to the next";
}

}  // namespace
