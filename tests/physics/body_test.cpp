// Bodies: resting, bouncing, gravity switching, forces, and bodies pushed
// by colliders that code moves.
#include <algorithm>

#include "tests/physics/physics_fixture.h"

namespace physicstest {
namespace {

using engine::Vector3;

TEST_F(PhysicsTest, AnInstantiatedBodyStartsWithTheVelocityTheOriginalHas) {
    auto* ball = Ball("Ball", {0, 10, 0});
    Rb(ball)->SetVelocity({2, 0, 0});
    Steps(10);  // gravity has added to the velocity inside the world
    const Vector3 flying = Rb(ball)->velocity();
    ASSERT_LT(flying.y, -1.0f);
    auto* copy = engine::GameObject::Instantiate(ball);
    EXPECT_EQ(Rb(copy)->velocity(), flying);
    copy->transform()->SetPosition(ball->transform()->position() + Vector3(5, 0, 0));  // apart, not touching
    Steps(1);
    EXPECT_NEAR(Rb(copy)->velocity().y, Rb(ball)->velocity().y, 1e-4f) << "both fly on alike";
    EXPECT_NEAR(Rb(copy)->velocity().x, 2.0f, 1e-4f);
}

TEST_F(PhysicsTest, BallDroppedOnBoxComesToRestOnIt) {
    for (float bounciness : {0.0f, 0.6f}) {
        SCOPED_TRACE(bounciness);
        SetUp();
        Floor(bounciness);
        auto* ball = Ball("Ball", {0.3f, 3, 0}, 0.5f, bounciness);
        auto* rec = ball->AddComponent<Recorder>();
        Steps(400);
        EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
        EXPECT_NEAR(ball->transform()->position().x, 0.3f, 1e-3f);
        EXPECT_LT(Rb(ball)->speed(), 0.05f);
        if (bounciness == 0) {
            // Lying still on the floor is one contact, not one per step.
            EXPECT_EQ(rec->collisions.size(), 1u);
        } else {
            // Each bounce is a new contact; the bounces die out.
            EXPECT_GT(rec->collisions.size(), 2u);
            const size_t bounces = rec->collisions.size();
            Steps(100);
            EXPECT_EQ(rec->collisions.size(), bounces);
        }
        TearDown();
    }
}

TEST_F(PhysicsTest, HigherBouncinessReboundsHigher) {
    // Each ball falls 4 units onto its own floor patch; the height of its first rebound is kept.
    const float bounciness[] = {0.0f, 0.4f, 0.8f};
    float rebound[3] = {};
    for (int i = 0; i < 3; ++i) {
        SetUp();
        Floor(bounciness[i]);
        auto* ball = Ball("Ball", {0, 4.5f, 0}, 0.5f, bounciness[i]);
        auto* rec = ball->AddComponent<Recorder>();
        float top = 0;
        for (int s = 0; s < 250; ++s) {
            Steps(1);
            if (!rec->collisions.empty()) top = std::max(top, ball->transform()->position().y - 0.5f);
        }
        rebound[i] = top;
        TearDown();
    }
    EXPECT_LT(rebound[0], 0.05f);
    EXPECT_GT(rebound[1], rebound[0] + 0.3f);
    EXPECT_GT(rebound[2], rebound[1] + 0.5f);
    EXPECT_LT(rebound[2], 4.0f);  // never more energy than it fell with
}

TEST_F(PhysicsTest, BodyWithGravityOffAndNoVelocityStaysPut) {
    auto* ball = Ball("Ball", {1, 2, 3});
    Rb(ball)->useGravity = false;
    Steps(100);
    EXPECT_EQ(ball->transform()->position(), Vector3(1, 2, 3));
    EXPECT_EQ(Rb(ball)->velocity(), Vector3(0));
}

TEST_F(PhysicsTest, GravitySwitchesMidFlight) {
    auto* ball = Ball("Ball", {0, 10, 0});
    Rb(ball)->SetVelocity({0, 5, 0});
    Steps(10);
    EXPECT_LT(Rb(ball)->velocity().y, 5.0f);
    Rb(ball)->useGravity = false;
    const Vector3 v = Rb(ball)->velocity();
    Steps(10);
    EXPECT_NEAR(Rb(ball)->velocity().y, v.y, 1e-4f);
    Rb(ball)->useGravity = true;
    Steps(1);
    EXPECT_NEAR(Rb(ball)->velocity().y, v.y - 9.81f * kStep, 1e-3f);
}

TEST_F(PhysicsTest, SceneGravityIsRead) {
    engine::Physics::SetGravity({0, 0, 2});
    EXPECT_EQ(engine::Physics::gravity(), Vector3(0, 0, 2));
    auto* ball = Ball("Ball", {0, 0, 0});
    Steps(50);
    EXPECT_NEAR(Rb(ball)->velocity().z, 2.0f, 1e-3f);
    EXPECT_NEAR(ball->transform()->position().y, 0.0f, 1e-5f);
}

TEST_F(PhysicsTest, ForceModes) {
    // Gravity off, mass 2, one step of dt = 0.02 s after the call.
    struct Case {
        engine::ForceMode mode;
        float amount;
        float expectedVelocity;
    };
    const Case cases[] = {
        {engine::ForceMode::Force, 10, 10 / 2.0f * kStep},
        {engine::ForceMode::Acceleration, 10, 10 * kStep},
        {engine::ForceMode::Impulse, 5, 5 / 2.0f},
        {engine::ForceMode::VelocityChange, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        auto* ball = Ball("Ball", {0, 0, 0});
        Rb(ball)->mass = 2;
        Rb(ball)->useGravity = false;
        Rb(ball)->AddForce({c.amount, 0, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(Rb(ball)->velocity().x, c.expectedVelocity, 1e-4f);
        // A force lasts one step only.
        Steps(1);
        EXPECT_NEAR(Rb(ball)->velocity().x, c.expectedVelocity, 1e-4f);
        engine::GameObject::Destroy(ball);
        scene->FlushDestroys();
    }
}

TEST_F(PhysicsTest, VelocityAndPositionWritesTakeEffectAtTheNextStep) {
    auto* ball = Ball("Ball", {0, 0, 0});
    Rb(ball)->useGravity = false;
    Steps(100);  // long enough to fall asleep, were sleeping allowed
    Rb(ball)->SetVelocity({0, 0, 10});
    EXPECT_EQ(ball->transform()->position(), Vector3(0));
    Steps(1);
    EXPECT_NEAR(ball->transform()->position().z, 10 * kStep, 1e-4f);
    Rb(ball)->SetPosition({5, 5, 5});
    EXPECT_EQ(ball->transform()->position(), Vector3(5, 5, 5));
    Steps(1);
    EXPECT_NEAR(ball->transform()->position().z, 5 + 10 * kStep, 1e-4f);
    // Moving the transform itself is picked up too, keeping the velocity.
    ball->transform()->SetPosition({-3, 1, 0});
    Steps(1);
    EXPECT_NEAR(ball->transform()->position().x, -3, 1e-4f);
    EXPECT_NEAR(ball->transform()->position().z, 10 * kStep, 1e-4f);
}

TEST_F(PhysicsTest, CodeMovedCollidersPushARestingBall) {
    // The pusher slides along +x into a ball resting on the floor, 2 units per second.
    enum class Pusher { KinematicBody, StaticCollider, ChildOfMovedParent };
    for (Pusher kind : {Pusher::KinematicBody, Pusher::StaticCollider, Pusher::ChildOfMovedParent}) {
        SCOPED_TRACE(static_cast<int>(kind));
        SetUp();
        Floor();
        auto* ball = Ball("Ball", {0, 0.5f, 0});
        Steps(20);
        const float restX = ball->transform()->position().x;
        engine::GameObject* parent = engine::GameObject::Create("Basket", nullptr, scene);
        parent->transform()->SetPosition({-1.5f, 0, 0});
        engine::GameObject* pusher =
            kind == Pusher::ChildOfMovedParent
                ? Box("Pusher", {-1.5f, 0.6f, 0}, {1, 1, 1}, false, parent->transform())
                : Box("Pusher", {-1.5f, 0.6f, 0}, {1, 1, 1});
        if (kind == Pusher::KinematicBody) {
            pusher->AddComponent<engine::Rigidbody>()->isKinematic = true;
        }
        engine::Transform* moved =
            kind == Pusher::ChildOfMovedParent ? parent->transform() : pusher->transform();
        for (int i = 0; i < 60; ++i) {
            moved->SetPosition(moved->position() + Vector3(2 * kStep, 0, 0));
            Steps(1);
        }
        // The pusher's face went from x = -1 to x = 1.4: the ball (radius 0.5) was shoved ahead of it.
        EXPECT_GT(ball->transform()->position().x, restX + 1.0f);
        EXPECT_GT(ball->transform()->position().x, pusher->transform()->position().x + 0.9f);
        TearDown();
    }
}

TEST_F(PhysicsTest, KinematicBodyIsNotPushed) {
    auto* wall = Box("Wall", {2, 0, 0}, {1, 4, 4});
    wall->AddComponent<engine::Rigidbody>()->isKinematic = true;
    auto* ball = Ball("Ball", {0, 0, 0});
    Rb(ball)->useGravity = false;
    Rb(ball)->SetVelocity({10, 0, 0});
    Steps(30);
    EXPECT_EQ(wall->transform()->position(), Vector3(2, 0, 0));
    EXPECT_LT(ball->transform()->position().x, 1.5f);
}

TEST_F(PhysicsTest, ReactivatedBodyStartsWhereItsTransformSaysAtRest) {
    auto* ball = Ball("Ball", {0, 5, 0});
    Steps(20);
    ASSERT_LT(Rb(ball)->velocity().y, -1.0f);
    ball->SetActive(false);
    EXPECT_EQ(World()->bodyCount(), 0);
    ball->transform()->SetPosition({3, 7, 0});
    Steps(10);
    EXPECT_EQ(ball->transform()->position(), Vector3(3, 7, 0));
    ball->SetActive(true);
    EXPECT_EQ(Rb(ball)->velocity(), Vector3(0));
    Steps(1);
    EXPECT_NEAR(ball->transform()->position().x, 3, 1e-5f);
    EXPECT_NEAR(Rb(ball)->velocity().y, -9.81f * kStep, 1e-3f);
    // A velocity set while inactive is kept for the return.
    ball->SetActive(false);
    Rb(ball)->SetVelocity({1, 0, 0});
    ball->SetActive(true);
    EXPECT_EQ(Rb(ball)->velocity(), Vector3(1, 0, 0));
}

TEST_F(PhysicsTest, ColliderFollowsScale) {
    Floor();
    auto* ball = Ball("Ball", {0, 5, 0});
    ball->transform()->localScale = Vector3(2);
    Steps(150);
    EXPECT_NEAR(ball->transform()->position().y, 1.0f, 0.03f);
}

}  // namespace
}  // namespace physicstest

namespace physicstest {
namespace {

TEST(PhysicsTeardown, SceneDestroyedWithoutUnloadReleasesItsBodies) {
    // The scene's destructor frees objects without hooks, components in any order, before its systems.
    engine::RegisterCoreTypes();
    engine::RegisterPhysicsTypes();
    auto scene = std::make_unique<engine::Scene>("teardown");
    for (int i = 0; i < 3; ++i) {
        auto* go = engine::GameObject::Create("Ball" + std::to_string(i), nullptr, scene.get());
        go->AddComponent<engine::SphereCollider>();
        go->AddComponent<engine::Rigidbody>();
        go->AddComponent<engine::BoxCollider>();  // a follower
    }
    auto* ground = engine::GameObject::Create("Ground", nullptr, scene.get());
    ground->AddComponent<engine::BoxCollider>();
    EXPECT_EQ(scene->GetSystem<engine::PhysicsWorld>()->bodyCount(), 7);
    scene->Frame(0.02);
    scene.reset();
}

}  // namespace
}  // namespace physicstest

namespace physicstest {
namespace {

using engine::Vector3;

TEST_F(PhysicsTest, KinematicSwitchMidFlight) {
    auto* ball = Ball("Ball", {0, 5, 0});
    Rb(ball)->SetVelocity({0, 0, 5});
    Steps(5);
    Rb(ball)->isKinematic = true;
    Steps(1);
    const Vector3 held = ball->transform()->position();
    Steps(20);
    EXPECT_EQ(ball->transform()->position(), held);  // neither gravity nor velocity moves it
    // Moving it by code gives it the velocity of that motion.
    ball->transform()->SetPosition(held + Vector3(0.1f, 0, 0));
    Steps(1);
    EXPECT_NEAR(Rb(ball)->velocity().x, 0.1f / kStep, 1e-2f);
    Rb(ball)->isKinematic = false;
    Steps(1);
    EXPECT_LT(ball->transform()->position().y, held.y);
}

TEST_F(PhysicsTest, SecondColliderFollowsAndTakesOverTheBody) {
    Floor();
    auto* ball = Ball("Ball", {0, 3, 0});
    auto* shell = ball->AddComponent<engine::SphereCollider>();
    shell->radius = 0.7f;
    shell->isTrigger = true;
    Steps(100);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
    // Without its first collider the ball rests on the second (now solid) one.
    shell->isTrigger = false;
    ball->GetComponent<engine::SphereCollider>()->SetEnabled(false);
    EXPECT_TRUE(Rb(ball)->isSimulated());
    EXPECT_EQ(World()->bodyCount(), 2);
    Steps(100);
    EXPECT_NEAR(ball->transform()->position().y, 0.7f, 0.02f);
}

TEST_F(PhysicsTest, SwayingTriggerReportsARestingBall) {
    // A trigger carried by a moving parent sweeps over a ball that lies still.
    Floor();
    auto* ball = Ball("Ball", {0, 0.5f, 0});
    auto* rec = ball->AddComponent<Recorder>();
    Steps(10);
    auto* basket = engine::GameObject::Create("Basket", nullptr, scene);
    basket->transform()->SetPosition({-3, 0, 0});
    auto* trigger = Box("Trigger", {-3, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, true, basket->transform());
    auto* triggerRec = trigger->AddComponent<Recorder>();
    for (int i = 0; i < 100; ++i) {
        basket->transform()->SetPosition(basket->transform()->position() + Vector3(0.06f, 0, 0));
        Steps(1);
    }
    EXPECT_EQ(triggerRec->triggers.size(), 1u);
    EXPECT_EQ(rec->triggers.size(), 1u);
    EXPECT_NEAR(ball->transform()->position().x, 0.0f, 1e-3f);  // triggers push nothing
}

}  // namespace
}  // namespace physicstest
