// Continuous collision: balls at throw speed meet thin walls and the thin
// basket ring instead of passing through them.
#include <cmath>

#include "tests/physics/physics_fixture.h"

namespace physicstest {
namespace {

using engine::Vector3;

TEST_F(PhysicsTest, FastBallDoesNotPassThroughThinBox) {
    struct Case {
        float radius;
        float speed;
        float bounciness;
    };
    const Case cases[] = {{0.12f, 40, 0}, {0.12f, 40, 0.6f}, {0.5f, 40, 0.6f}, {0.05f, 40, 0.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("radius " + std::to_string(c.radius) + " bounciness " + std::to_string(c.bounciness));
        SetUp();
        auto* wall = Box("Wall", {0, 0, 5}, {4, 4, 0.1f});
        auto* rec = wall->AddComponent<Recorder>();
        auto* ball = Ball("Ball", {0.3f, 0.2f, 0}, c.radius, c.bounciness);
        Rb(ball)->useGravity = false;
        Rb(ball)->SetVelocity({0, 0, c.speed});
        Steps(40);
        EXPECT_LT(ball->transform()->position().z, 5.0f);
        EXPECT_EQ(rec->collisions.size(), 1u);
        if (c.bounciness > 0) {
            EXPECT_LT(Rb(ball)->velocity().z, -1.0f);  // it came back
        }
        TearDown();
    }
}

TEST_F(PhysicsTest, FastBallDoesNotPassThroughThinTorus) {
    // A horizontal ring (major 0.45, tube 0.03) hit by a 0.12 ball at 40 units/s from several directions.
    struct Case {
        Vector3 start;
        Vector3 direction;
    };
    const float major = 0.45f;
    const Case cases[] = {
        {{major, 4, 0}, {0, -1, 0}},                 // straight down onto the tube
        {{-major, -4, 0}, {0, 1, 0}},                // straight up into it
        {{major - 4, 4, 0}, {1, -1, 0}},             // slanting onto the front of the tube
        {{0, 0.0f, 4}, {0, 0, -1}},                  // edge-on, level with the ring
        {{0.3f, 3, major + 0.05f}, {-0.1f, -1, 0}},  // a glancing drop
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.start.x << "," << c.start.y << "," << c.start.z);
        SetUp();
        auto* ring = engine::GameObject::Create("basketRing", nullptr, scene);
        auto* torus = ring->AddComponent<engine::TorusCollider>();
        torus->majorRadius = major;
        torus->minorRadius = 0.03f;
        torus->bounciness = 0.5f;
        Refresh(ring);
        auto* rec = ring->AddComponent<Recorder>();
        auto* ball = Ball("Ball", c.start, 0.12f, 0.5f);
        Rb(ball)->useGravity = false;
        const Vector3 dir = glm::normalize(c.direction);
        Rb(ball)->SetVelocity(dir * 40.0f);
        Steps(30);
        ASSERT_EQ(rec->collisions.size(), 1u);
        // It bounced back to the side it came from.
        const Vector3 travelled = ball->transform()->position() - c.start;
        EXPECT_LT(glm::dot(travelled, dir), glm::length(c.start) * 0.9f);
        EXPECT_LT(glm::dot(Rb(ball)->velocity(), dir), 0.0f);
        TearDown();
    }
}

TEST_F(PhysicsTest, BallDropsThroughRingWithoutTouchingIt) {
    // Ring tube inner edge at 0.42 from the centre; a 0.3 ball dropping through the middle, and 3 cm off
    // the tube (Bullet treats shapes closer than its 2 cm contact threshold as touching, as a grazing hit).
    for (float x : {0.0f, 0.09f}) {
        SCOPED_TRACE(x);
        SetUp();
        auto* ring = engine::GameObject::Create("basketRing", nullptr, scene);
        ring->transform()->SetPosition({0, 3, 0});
        auto* torus = ring->AddComponent<engine::TorusCollider>();
        torus->majorRadius = 0.45f;
        torus->minorRadius = 0.03f;
        Refresh(ring);
        auto* rec = ring->AddComponent<Recorder>();
        auto* ball = Ball("Ball", {x, 6, 0}, 0.3f);
        Rb(ball)->SetVelocity({0, -10, 0});
        Steps(40);
        EXPECT_TRUE(rec->collisions.empty());
        EXPECT_LT(ball->transform()->position().y, 0.0f);
        EXPECT_NEAR(ball->transform()->position().x, x, 1e-4f);
        TearDown();
    }
}

}  // namespace
}  // namespace physicstest
