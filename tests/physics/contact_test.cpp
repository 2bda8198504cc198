// Contact and trigger callbacks: once per begin, on both objects, never
// after an object left the world.
#include <algorithm>
#include <stdexcept>

#include "engine/core/log.h"
#include "tests/core/same_address.h"
#include "tests/physics/physics_fixture.h"

namespace physicstest {
namespace {

using engine::Vector3;

TEST_F(PhysicsTest, CollisionReachesBothObjectsWithTheOther) {
    auto* floor = Floor();
    auto* ball = Ball("Ball", {0, 2, 0});
    auto* floorRec = floor->AddComponent<Recorder>();
    auto* ballRec = ball->AddComponent<Recorder>();
    Steps(60);
    ASSERT_EQ(ballRec->collisions.size(), 1u);
    ASSERT_EQ(floorRec->collisions.size(), 1u);
    const engine::Collision& forBall = ballRec->collisions[0].collision;
    const engine::Collision& forFloor = floorRec->collisions[0].collision;
    EXPECT_EQ(forBall.gameObject, floor);
    EXPECT_EQ(forBall.collider, floor->GetComponent<engine::Collider>());
    EXPECT_EQ(forFloor.gameObject, ball);
    // The ball fell about 1.5 units: about 5.4 units/s at impact.
    EXPECT_NEAR(forBall.relativeVelocity.y, 5.4f, 0.3f);
    EXPECT_NEAR(forFloor.relativeVelocity.y, -5.4f, 0.3f);
    // Normals point from the other object towards the receiver.
    EXPECT_GT(forBall.normal.y, 0.99f);
    EXPECT_LT(forFloor.normal.y, -0.99f);
    EXPECT_NEAR(forBall.point.y, 0.0f, 0.05f);
    EXPECT_EQ(ballRec->collisions[0].step, floorRec->collisions[0].step);
}

TEST_F(PhysicsTest, TriggerEntryCallsBackOncePerEntry) {
    // The ball flies up through a thick trigger slab, turns back and comes through again.
    auto* trigger = Box("Trigger", {0, 3, 0}, {4, 1, 4}, true);
    auto* triggerRec = trigger->AddComponent<Recorder>();
    auto* ball = Ball("Ball", {0, 0, 0}, 0.3f);
    auto* ballRec = ball->AddComponent<Recorder>();
    Rb(ball)->useGravity = false;
    Rb(ball)->SetVelocity({0, 5, 0});
    Steps(60);  // now at y = 6, well above
    EXPECT_EQ(triggerRec->triggers, std::vector<engine::Collider*>{ball->GetComponent<engine::Collider>()});
    EXPECT_EQ(ballRec->triggers, std::vector<engine::Collider*>{trigger->GetComponent<engine::Collider>()});
    EXPECT_TRUE(triggerRec->collisions.empty());
    EXPECT_TRUE(ballRec->collisions.empty());
    // Triggers push nothing.
    EXPECT_NEAR(Rb(ball)->velocity().y, 5.0f, 1e-4f);
    Rb(ball)->SetVelocity({0, -5, 0});
    Steps(60);
    EXPECT_EQ(triggerRec->triggers.size(), 2u);
    EXPECT_EQ(ballRec->triggers.size(), 2u);
}

TEST_F(PhysicsTest, FastBallStillEntersTrigger) {
    // 40 units/s moves 0.8 units a step; a 1-unit slab is always met.
    auto* trigger = Box("Trigger", {0, 3, 0}, {4, 1, 4}, true);
    auto* triggerRec = trigger->AddComponent<Recorder>();
    auto* ball = Ball("Ball", {0, 0, 0}, 0.12f);
    Rb(ball)->useGravity = false;
    Rb(ball)->SetVelocity({0, 40, 0});
    Steps(20);
    EXPECT_EQ(triggerRec->triggers.size(), 1u);
    EXPECT_GT(ball->transform()->position().y, 10.0f);
}

TEST_F(PhysicsTest, DeactivatedWhileTouchingGivesNoFurtherCallback) {
    auto* floor = Floor();
    auto* floorRec = floor->AddComponent<Recorder>();
    auto* ball = Ball("Ball", {0, 0.5f, 0});
    auto* ballRec = ball->AddComponent<Recorder>();
    Steps(10);
    ASSERT_EQ(floorRec->collisions.size(), 1u);
    ball->SetActive(false);
    Steps(30);
    EXPECT_EQ(floorRec->collisions.size(), 1u);
    EXPECT_EQ(ballRec->collisions.size(), 1u);
    // Back in the world it touches again: a new begin.
    ball->transform()->SetPosition({0, 1, 0});
    ball->SetActive(true);
    Steps(30);
    EXPECT_EQ(floorRec->collisions.size(), 2u);
    EXPECT_EQ(ballRec->collisions.size(), 2u);
}

TEST_F(PhysicsTest, ABallBornWhereADestroyedOneLayBeginsItsOwnContact) {
    auto* floor = Floor();
    auto* floorRec = floor->AddComponent<Recorder>();
    auto* ball = Ball("Ball", {0, 0.5f, 0});
    Steps(10);
    ASSERT_EQ(floorRec->collisions.size(), 1u);
    const void* gone = ball->GetComponent<engine::Collider>();
    engine::GameObject::Destroy(ball);
    Steps(1);
    // A new ball resting on the same spot, its collider usually at the old one's address:
    // the pair it makes with the floor is new, so it begins (a pair kept by address would
    // count as touching all along and stay silent).
    // (The old collider was freed before its Rigidbody, so a Rigidbody made first takes the
    // Rigidbody's block and the collider made next the collider's.)
    engine::Collider* last = nullptr;
    auto* successor = coretest::MakeAtAddressOf(gone, [&] {
        if (last) {  // not at the old address: gone again, so the tries do not pile up
            engine::GameObject::Destroy(last->gameObject);
            scene->FlushDestroys();
        }
        auto* go = engine::GameObject::Create("Ball2", nullptr, scene);
        go->transform()->SetPosition({0, 0.5f, 0});
        go->AddComponent<engine::Rigidbody>();
        return last = go->AddComponent<engine::SphereCollider>();
    });
    RecordProperty("address_reused", static_cast<const void*>(successor) == gone ? "yes" : "no");
    auto* successorRec = successor->gameObject->AddComponent<Recorder>();
    Steps(5);
    const auto withFloor = std::count_if(successorRec->collisions.begin(), successorRec->collisions.end(),
                                         [&](const auto& c) { return c.collision.gameObject == floor; });
    EXPECT_EQ(withFloor, 1);
}

TEST_F(PhysicsTest, CallbackThatDeactivatesObjectsStopsTheirPendingCallbacks) {
    // Three balls land in the same step; the floor's first callback takes all of them out.
    auto* floor = Floor();
    auto* floorRec = floor->AddComponent<Recorder>();
    std::vector<Recorder*> ballRecs;
    for (int i = 0; i < 3; ++i) {
        auto* ball = Ball("Ball" + std::to_string(i), {static_cast<float>(i) * 2 - 2, 2, 0});
        ballRecs.push_back(ball->AddComponent<Recorder>());
        floorRec->deactivateOnContact.push_back(ball);
    }
    Steps(60);
    ASSERT_EQ(floorRec->collisions.size(), 1u);
    size_t ballCallbacks = 0;
    for (Recorder* r : ballRecs) {
        ballCallbacks += r->collisions.size();
        EXPECT_FALSE(r->gameObject->activeSelf());
    }
    // At most the ball of the pair being delivered heard of it (if it came first).
    EXPECT_LE(ballCallbacks, 1u);
    EXPECT_EQ(World()->bodyCount(), 1);
}

/// Fails in its contact callback.
class Thrower : public engine::Behaviour {
    ENGINE_COMPONENT(Thrower, engine::Behaviour)
public:
    void OnCollisionEnter(const engine::Collision&) override { throw engine::ContentError("bounce failed"); }
};

TEST_F(PhysicsTest, CallbackExceptionIsLoggedAndStepGoesOn) {
    engine::RegisterType<Thrower>();
    auto* floor = Floor();
    auto* floorRec = floor->AddComponent<Recorder>();
    auto* ball = Ball("Ball", {0, 1, 0});
    ball->AddComponent<Thrower>();
    engine::LogCapture log;
    Steps(40);
    EXPECT_TRUE(log.Contains("bounce failed"));
    EXPECT_TRUE(log.Contains("Ball"));
    EXPECT_EQ(floorRec->collisions.size(), 1u);
}

TEST_F(PhysicsTest, IgnoredLayerPairsPassThrough) {
    auto* floor = Floor();
    floor->layer = 9;
    auto* ball = Ball("Ball", {0, 1, 0});
    ball->layer = 8;
    auto* rec = ball->AddComponent<Recorder>();
    engine::Physics::IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(9, 8));
    Steps(50);
    EXPECT_LT(ball->transform()->position().y, -1.0f);
    EXPECT_TRUE(rec->collisions.empty());
    // Colliding again from the next step on.
    engine::Physics::IgnoreLayerCollision(8, 9, false);
    Rb(ball)->SetPosition({0, 1, 0});
    Rb(ball)->SetVelocity({0, 0, 0});
    Steps(60);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
    EXPECT_EQ(rec->collisions.size(), 1u);
}

}  // namespace
}  // namespace physicstest
