// Scheduled calls by method name and coroutines, with the frame rules:
// delay 0 never runs inside the scheduling step, repeating calls catch up
// once per boundary, cancelling from inside a call, routines stop when their
// object is deactivated.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/core/core_fixture.h"
#include "tests/core/same_address.h"

using namespace coretest;
using engine::GameObject;
using ::testing::ElementsAre;

namespace {

class Scheduler : public engine::Behaviour {
    ENGINE_COMPONENT(Scheduler, engine::Behaviour)
public:
    std::vector<std::string> log;
    int count = 0;
    /// Counts the ticks where the test can still read them after the behaviour is gone.
    int* ticksOutside = nullptr;
    bool scheduleInUpdate = false;
    bool cancelInside = false;
    void Update() override {
        if (scheduleInUpdate) {
            scheduleInUpdate = false;
            Invoke("Once", 0);
            log.push_back("scheduled@" + std::to_string(engine::Time::frameCount));
        }
    }
    void Once() {
        log.push_back("Once@" + std::to_string(engine::Time::frameCount) + " step " +
                      std::to_string(gameObject->scene->CurrentStep()));
        Invoke("Again", 0);  // scheduled inside step 6: waits for the next frame
    }
    void Again() { log.push_back("Again@" + std::to_string(engine::Time::frameCount)); }
    void Tick() {
        ++count;
        if (ticksOutside) ++*ticksOutside;
        if (cancelInside && count == 2) CancelInvoke("Tick");
    }
    engine::Coroutine Routine() {
        log.push_back("r0@" + std::to_string(engine::Time::frameCount));
        co_await engine::NextFrame{};
        log.push_back("r1@" + std::to_string(engine::Time::frameCount));
        co_await engine::WaitForSeconds(0.5);
        log.push_back("r2@" + std::to_string(engine::Time::frameCount));
        co_await engine::WaitUntil([this] { return count > 0; });
        log.push_back("r3@" + std::to_string(engine::Time::frameCount));
    }
};

class ScheduleTest : public CoreTest {
protected:
    Scheduler* s = nullptr;
    void SetUp() override {
        CoreTest::SetUp();
        engine::RegisterType<Scheduler>()
            .Method("Once", &Scheduler::Once)
            .Method("Again", &Scheduler::Again)
            .Method("Tick", &Scheduler::Tick);
        s = GameObject::Create("S")->AddComponent<Scheduler>();
    }
};

}  // namespace

TEST_F(ScheduleTest, DelayZeroRunsAfterTheSchedulingStepNeverInsideIt) {
    s->scheduleInUpdate = true;
    Frames(3);
    EXPECT_THAT(s->log, ElementsAre("scheduled@1", "Once@1 step 6", "Again@2"));
}

TEST_F(ScheduleTest, RepeatingCallsCatchUpOncePerBoundaryInOrder) {
    s->InvokeRepeating("Tick", 0.1f, 0.1f);
    scene->Frame(0.32);  // boundaries at 0.1, 0.2, 0.3 passed in one frame (below the 1/3 s cap)
    EXPECT_EQ(s->count, 3);
    scene->Frame(0.08);
    EXPECT_EQ(s->count, 4);
    EXPECT_TRUE(s->IsInvoking("Tick"));
    s->CancelInvoke();
    EXPECT_FALSE(s->IsInvoking("Tick"));
    scene->Frame(0.3);
    EXPECT_EQ(s->count, 4);
}

TEST_F(ScheduleTest, CancelByNameFromInsideTheCallStopsTheRest) {
    s->cancelInside = true;
    s->InvokeRepeating("Tick", 0.1f, 0.1f);
    scene->Frame(0.3);
    scene->Frame(0.3);
    EXPECT_EQ(s->count, 2);
    EXPECT_FALSE(s->IsInvoking("Tick"));
}

TEST_F(ScheduleTest, CallsKeepFiringWhileInactiveAndAreDroppedWithTheObject) {
    int ticks = 0;
    s->ticksOutside = &ticks;
    s->InvokeRepeating("Tick", 0.1f, 0.1f);
    s->gameObject->SetActive(false);
    scene->Frame(0.25);
    EXPECT_EQ(ticks, 2);
    GameObject::Destroy(s->gameObject);
    scene->Frame(0.02);
    scene->Frame(0.3);  // three more periods pass: a call that outlived its behaviour would tick (or crash)
    EXPECT_EQ(ticks, 2);
}

TEST_F(ScheduleTest, CallsOfADestroyedBehaviourNeverReachOneBornAtItsAddress) {
    s->InvokeRepeating("Tick", 0.1f, 0.1f);
    s->Invoke("Once", 0.2f);
    const void* gone = s;
    GameObject::Destroy(s->gameObject);
    scene->Frame(0.02);
    // A new behaviour of the same class, where the allocator puts it: usually the old address.
    Scheduler* successor =
        MakeAtAddressOf(gone, [] { return GameObject::Create("S2")->AddComponent<Scheduler>(); });
    RecordProperty("address_reused", static_cast<const void*>(successor) == gone ? "yes" : "no");
    EXPECT_FALSE(successor->IsInvoking("Tick"));
    EXPECT_FALSE(successor->IsInvoking("Once"));
    scene->Frame(0.3);
    EXPECT_EQ(successor->count, 0);
    EXPECT_TRUE(successor->log.empty());
}

TEST_F(ScheduleTest, UnknownMethodNamesAreLoggedNotScheduled) {
    engine::LogCapture log;
    s->Invoke("NoSuchMethod", 0.1f);
    EXPECT_FALSE(s->IsInvoking("NoSuchMethod"));
    EXPECT_TRUE(log.Contains("NoSuchMethod"));
}

TEST_F(ScheduleTest, CoroutinesResumeOnTimeAndStopOnDeactivation) {
    s->StartCoroutine(s->Routine());
    EXPECT_THAT(s->log, ElementsAre("r0@0"));
    Frames(1);  // frame 1: next frame reached
    Frames(29);  // frame 30: t = 0.5 s after frame 1
    Frames(1);
    EXPECT_THAT(s->log, ElementsAre("r0@0", "r1@1", "r2@31"));
    s->gameObject->SetActive(false);
    s->count = 1;
    s->gameObject->SetActive(true);
    Frames(3);
    EXPECT_EQ(s->log.size(), 3u) << "a deactivated object's routines are gone";
}

namespace {

/// Records, when a routine's frame ends, whether the behaviour that ran it is gone.
struct EndOfRoutine {
    const bool* ownerGone;
    bool* sawOwnerGone;
    ~EndOfRoutine() { *sawOwnerGone = *ownerGone; }
};

class Waiter : public engine::Behaviour {
    ENGINE_COMPONENT(Waiter, engine::Behaviour)
public:
    bool* gone = nullptr;
    ~Waiter() override { *gone = true; }
    engine::Coroutine Wait(bool* sawOwnerGone) {
        const EndOfRoutine guard{gone, sawOwnerGone};
        co_await engine::WaitForSeconds(100);
    }
};

}  // namespace

TEST_F(ScheduleTest, ARoutineEndsBeforeTheBehaviourItBelongsToIsFreed) {
    engine::RegisterType<Waiter>();
    bool gone = false, sawGone = true;
    auto* w = GameObject::Create("W")->AddComponent<Waiter>();
    w->gone = &gone;
    w->StartCoroutine(w->Wait(&sawGone));
    Frames(1);
    GameObject::Destroy(w->gameObject);
    Frames(1);
    ASSERT_TRUE(gone);
    EXPECT_FALSE(sawGone) << "the routine's locals were torn down after their behaviour";
}
