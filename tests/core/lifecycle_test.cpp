// Lifecycle order, activation and destruction over small fixture scenes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/core/core_fixture.h"

using namespace coretest;
using engine::GameObject;
using ::testing::ElementsAre;

// Spy components record each hook they receive as a line of the form name.Hook, and Take hands
// over the lines recorded since it was last called. A test builds a small scene from JSON or
// creates objects directly, changes or runs it, and compares the whole sequence, so an extra hook
// fails it just as a missing or misplaced one does. Calling Take without looking at the result
// drops the hooks of the setup. The last tests put throwing behaviours ahead of a Spy to see
// whether the frame goes on.
TEST_F(CoreTest, LoadedSceneAwakesInSceneOrderBeforeAnyStart) {
    Load(R"({"objects": [
        {"name": "A", "components": [{"type": "Spy"}], "children": [
            {"name": "A1", "components": [{"type": "Spy"}]},
            {"name": "Off", "active": false, "components": [{"type": "Spy"}]}]},
        {"name": "B", "components": [{"type": "Spy"}]}]})");
    // Awake and OnEnable come as a pair for each object, parent before child. Off is inactive and
    // gets neither.
    EXPECT_THAT(Take(), ElementsAre("A.Awake", "A.OnEnable", "A1.Awake", "A1.OnEnable", "B.Awake", "B.OnEnable"));
    scene->Frame(0.02);  // exactly one fixed step
    // Each phase passes through all the objects before the next phase begins, so B has started
    // before A gets its first FixedUpdate.
    EXPECT_THAT(Take(), ElementsAre("A.Start", "A1.Start", "B.Start", "A.FixedUpdate", "A1.FixedUpdate",
                                    "B.FixedUpdate", "A.Update", "A1.Update", "B.Update", "A.LateUpdate",
                                    "A1.LateUpdate", "B.LateUpdate"));
}

TEST_F(CoreTest, InactiveObjectWakesOnlyWhenActivated) {
    Load(R"({"objects": [{"name": "P", "active": false, "children": [{"name": "C", "components": [{"type": "Spy"}]}]}]})");
    // C is active itself, but its inactive parent keeps it asleep.
    EXPECT_TRUE(Take().empty());
    GameObject* p = scene->FindByPath("P");
    p->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("C.Awake", "C.OnEnable"));
    p->SetActive(false);
    EXPECT_THAT(Take(), ElementsAre("C.OnDisable"));
    p->SetActive(true);  // Awake runs once only
    EXPECT_THAT(Take(), ElementsAre("C.OnEnable"));
}

TEST_F(CoreTest, DestroyWaitsForTheEndOfTheFrame) {
    Load(R"({"objects": [{"name": "A", "components": [{"type": "Spy"}], "children": [{"name": "B", "components": [{"type": "Spy"}]}]}]})");
    Frames(1);
    Take();
    GameObject* a = scene->FindByPath("A");
    GameObject::Destroy(a);
    EXPECT_EQ(scene->FindByPath("A"), a) << "still there until the frame ends";
    scene->FlushDestroys();
    EXPECT_EQ(scene->FindByPath("A"), nullptr);
    // The child goes with its parent. Disabling runs from the parent down, destruction from the
    // child up, so B gets OnDestroy while A has not had its own yet.
    EXPECT_THAT(Take(), ElementsAre("A.OnDisable", "B.OnDisable", "B.OnDestroy", "A.OnDestroy"));
    Frames(2);
    EXPECT_TRUE(Take().empty());
}

TEST_F(CoreTest, ComponentAddedAtRunTimeStartsBeforeItsFirstUpdate) {
    GameObject* go = GameObject::Create("R");
    auto* spy = go->AddComponent<Spy>();
    EXPECT_THAT(Take(), ElementsAre("R.Awake", "R.OnEnable"));
    spy->SetEnabled(false);
    Frames(1);
    // Start is missing: a component disabled before its first frame is not started until it is
    // enabled again.
    EXPECT_THAT(Take(), ElementsAre("R.OnDisable"));
    spy->SetEnabled(true);
    Frames(1);
    // FixedUpdate shows up because this is the second frame. One frame alone does not reach a
    // fixed step, as the expected hooks of the throwing tests below show.
    EXPECT_THAT(Take(), ElementsAre("R.OnEnable", "R.Start", "R.FixedUpdate", "R.Update", "R.LateUpdate"));
}

TEST_F(CoreTest, InstantiateCopiesTheSubtreeWithItsFields) {
    Load(R"({"objects": [{"name": "T", "components": [{"type": "Spy", "label": "tmpl"}],
        "children": [{"name": "Child", "active": false}]}]})");
    Take();
    GameObject* t = scene->FindByPath("T");
    GameObject* copy = GameObject::Instantiate(t, t->transform(), false);
    copy->name = "Copy";
    EXPECT_EQ(copy->transform()->parent(), t->transform());
    ASSERT_NE(copy->GetComponent<Spy>(), nullptr);
    EXPECT_EQ(copy->GetComponent<Spy>()->label, "tmpl");
    EXPECT_NE(copy->GetComponent<Spy>(), t->GetComponent<Spy>());
    ASSERT_NE(copy->transform()->Find("Child"), nullptr);
    EXPECT_FALSE(copy->transform()->Find("Child")->gameObject->activeSelf());
    // The Spy reports under its label when it has one, so the copied label appears here rather
    // than the object's name. The copy wakes inside Instantiate, with no frame run.
    EXPECT_THAT(Take(), ElementsAre("tmpl.Awake", "tmpl.OnEnable"));
}

namespace {
class Thrower : public engine::Behaviour {
    ENGINE_COMPONENT(Thrower, engine::Behaviour)
public:
    void Update() override { throw engine::ContentError("Canvas/Missing not found"); }
};
/// A programmer fault: an exception that is no content fault.
class Buggy : public engine::Behaviour {
    ENGINE_COMPONENT(Buggy, engine::Behaviour)
public:
    void Update() override { throw std::logic_error("index 7 past the end"); }
};
}  // namespace

TEST_F(CoreTest, AHookThatThrowsIsLoggedAndTheNextOneRuns) {
    engine::RegisterType<Thrower>();
    // X is created before Y, so Y's hooks show that the frame goes on after the exception.
    GameObject::Create("X")->AddComponent<Thrower>();
    GameObject::Create("Y")->AddComponent<Spy>();
    engine::LogCapture log;
    // Drops Y's Awake and OnEnable, leaving only what the frame itself records.
    Take();
    Frames(1);
    EXPECT_TRUE(log.Contains("Thrower.Update on X: Canvas/Missing not found"));
    EXPECT_THAT(Take(), ElementsAre("Y.Start", "Y.Update", "Y.LateUpdate"));
}

// Any other exception at a hook is a programmer fault: a player's build logs
// it with the hook and the object and goes on; a test program ends on it.
TEST_F(CoreTest, AProgrammerFaultAtAHookIsLoggedWithTheHookAndFatalUnderTests) {
    engine::RegisterType<Buggy>();
    GameObject::Create("Z")->AddComponent<Buggy>();
    GameObject::Create("Y")->AddComponent<Spy>();
    // An ASSERT, because with the other setting the frame below would not end the process and the
    // death test would mean nothing.
    ASSERT_EQ(engine::GetProgrammerFaults(), engine::ProgrammerFaults::Abort)
        << "the test programs' own setting";
    // The frame runs in a child process. The scene in this process has not moved, which is why
    // Y.Start is still to come in the second half.
    EXPECT_DEATH(Frames(1), "programmer fault in Buggy.Update on Z: index 7 past the end");

    engine::SetProgrammerFaults(engine::ProgrammerFaults::LogAndGoOn);
    {
        engine::LogCapture log;
        Take();
        Frames(1);
        EXPECT_TRUE(log.Contains("programmer fault in Buggy.Update on Z: index 7 past the end"));
        EXPECT_THAT(Take(), ElementsAre("Y.Start", "Y.Update", "Y.LateUpdate")) << "a player's build goes on";
    }
    // The setting is global to the process, so it is put back for the tests that follow. The
    // checks above are all EXPECTs, which do not return early, so a failed one still gets here.
    engine::SetProgrammerFaults(engine::ProgrammerFaults::Abort);
}
