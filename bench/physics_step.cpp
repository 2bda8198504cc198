// One physics step of a scene like the game's: floor, four walls, the
// backboard, the torus ring, three trigger volumes and five balls in
// flight towards the basket. Measured twice in the same run: through the
// engine (PhysicsWorld::FixedStep: transform sync, one Bullet step, write
// back, contact and trigger callbacks) and with the same bodies built
// directly in Bullet (stepSimulation only). Each iteration times one step;
// the counter median_us is the median step time. Balls are thrown again
// every 60 steps (1.2 s of flight), outside the timed part.
// Depends on: engine core and physics, Bullet, Google Benchmark.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/core_types.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_builder.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/torus_collider.h"

namespace {

using engine::Vector3;

// Both benchmarks advance by this step and the engine scene also gets it as its fixed timestep, so
// the two medians can be compared only while they share it.
constexpr float kDt = 0.02f;
constexpr int kFlightSteps = 60;
constexpr int kBalls = 5;
constexpr float kBallRadius = 0.25f;

// The size field holds full edge lengths, not half extents: CubeBottom is 1 high and centred at y
// = -0.5, which puts its top face at y = 0.
struct BoxSpec {
    const char* name;
    Vector3 position;
    Vector3 size;
    bool trigger;
};

// The arena: basket ring at (0, 3.05, 0), backboard behind it, balls thrown from z = -4.
const BoxSpec kBoxes[] = {
    {"CubeBottom", {0, -0.5f, 0}, {20, 1, 20}, false},
    {"WallLeft", {-10.5f, 5, 0}, {1, 10, 20}, false},
    {"WallRight", {10.5f, 5, 0}, {1, 10, 20}, false},
    {"WallBack", {0, 5, 10.5f}, {20, 10, 1}, false},
    {"WallFront", {0, 5, -10.5f}, {20, 10, 1}, false},
    {"Backboard", {0, 3.6f, 0.6f}, {1.8f, 1.2f, 0.06f}, false},
    {"TriggerUpper", {0, 3.25f, 0}, {0.7f, 0.2f, 0.7f}, true},
    {"TriggerLower", {0, 2.7f, 0}, {0.6f, 0.2f, 0.6f}, true},
    {"TriggerGround", {0, 0.15f, 0}, {20, 0.3f, 20}, true},
};
// The major radius runs from the ring's centre to the middle of its tube, so the clear opening has
// a radius of 0.45 - 0.03 = 0.42, wide enough for a ball of 0.25.
constexpr float kRingMajor = 0.45f, kRingMinor = 0.03f;
constexpr int kRingSegments = 24;
const Vector3 kRingPosition{0, 3.05f, 0};

/// Where ball i starts and how fast it is thrown (all five land near the ring).
void Throw(int i, Vector3& position, Vector3& velocity) {
    // Starts spread evenly over x from -0.8 to 0.8, and the sideways speed is a quarter of the
    // offset back towards the middle: ball 0 gets +0.2, ball 4 gets -0.2. At 4.6 along z the 4
    // units to the ring take about 0.87 s, inside one flight.
    position = {-0.8f + 0.4f * static_cast<float>(i), 1.0f, -4.0f};
    velocity = {-position.x * 0.25f, 7.2f + 0.1f * static_cast<float>(i), 4.6f};
}

// Takes its own copy, because the selection below reorders the elements.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    // Only the middle element has to be in its sorted place, so a full sort is not needed. With an
    // even count this is the upper of the two middle values: index 2 of 4 samples.
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

/// Counts what the basket reports, as the game's trigger and ring behaviours would.
class Counter : public engine::Behaviour {
    ENGINE_COMPONENT(Counter, engine::Behaviour)
public:
    // Only the start of a contact or overlap adds to this; the class overrides no stay or exit
    // callback.
    int hits = 0;
    void OnCollisionEnter(const engine::Collision&) override { ++hits; }
    void OnTriggerEnter(engine::Collider*) override { ++hits; }
};

// Builds the arena as game objects, then times world->FixedStep alone. Throws and bookkeeping stay
// outside the two clock readings, and the hit counters are summed only after the loop.
void BM_EngineStep(benchmark::State& state) {
    engine::RegisterCoreTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterType<Counter>();
    auto scene = std::make_unique<engine::Scene>("bench");
    scene->settings.fixedTimestep = kDt;
    engine::Scene* s = scene.get();
    for (const BoxSpec& b : kBoxes) {
        auto* go = engine::GameObject::Create(b.name, nullptr, s);
        go->transform()->SetPosition(b.position);
        // The object is inactive while its components are added and filled in, so that activation
        // finds the final size and trigger flag rather than the defaults.
        go->SetActive(false);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->size = b.size;
        box->isTrigger = b.trigger;
        // Solid boxes get no Counter; the trigger volumes, the ring and the balls do.
        if (b.trigger) go->AddComponent<Counter>();
        go->SetActive(true);
    }
    auto* ring = engine::GameObject::Create("basketRing", nullptr, s);
    ring->transform()->SetPosition(kRingPosition);
    ring->SetActive(false);
    auto* torus = ring->AddComponent<engine::TorusCollider>();
    torus->majorRadius = kRingMajor;
    torus->minorRadius = kRingMinor;
    torus->segments = kRingSegments;
    torus->bounciness = 0.5f;
    ring->AddComponent<Counter>();
    ring->SetActive(true);
    std::vector<engine::Rigidbody*> balls;
    for (int i = 0; i < kBalls; ++i) {
        auto* go = engine::GameObject::Create(std::to_string(i), nullptr, s);
        go->SetActive(false);
        go->AddComponent<engine::SphereCollider>()->radius = kBallRadius;
        go->GetComponent<engine::SphereCollider>()->bounciness = 0.6f;
        // These raw pointers are kept for the repeated throws and must not be used once the scene
        // is reset.
        balls.push_back(go->AddComponent<engine::Rigidbody>());
        go->AddComponent<Counter>();
        go->SetActive(true);
    }
    engine::PhysicsWorld* world = s->GetSystem<engine::PhysicsWorld>();
    std::vector<double> samples;
    int step = 0;
    for (auto _ : state) {
        // True at steps 0, 60, 120 and so on, so the first iteration also throws and the balls
        // never start unplaced.
        if (step++ % kFlightSteps == 0) {
            for (int i = 0; i < kBalls; ++i) {
                Vector3 p, v;
                Throw(i, p, v);
                balls[static_cast<size_t>(i)]->SetPosition(p);
                balls[static_cast<size_t>(i)]->SetVelocity(v);
                balls[static_cast<size_t>(i)]->SetAngularVelocity(Vector3(0));
            }
        }
        const auto t0 = std::chrono::steady_clock::now();
        world->FixedStep(kDt);
        const auto t1 = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1e6);
    }
    state.counters["median_us"] = Median(samples);
    state.counters["bodies"] = world->bodyCount();
    // Callbacks per 1.2 s flight of five balls: shows the basket is really hit.
    int hits = 0;
    for (auto& go : s->AllObjects()) {
        if (auto* c = go->GetComponent<Counter>()) hits += c->hits;
    }
    // Scales the total to one flight: 200 hits in 600 steps would give 200 * 60 / 600 = 20.
    state.counters["callbacks_per_throw"] =
        static_cast<double>(hits) * kFlightSteps / static_cast<double>(step);
    // The world, the balls and the counters are reached through this scene, so every figure has to
    // be read before this point.
    scene.reset();
}
// Manual time makes the library use the value given to SetIterationTime, which leaves the throws
// out of its own figures too.
BENCHMARK(BM_EngineStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Repeats the arena with plain Bullet objects and the same Throw schedule. The world keeps raw
// pointers, while the two vectors own the bodies and the box and capsule shapes.
void BM_BulletStep(benchmark::State& state) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    auto addStatic = [&](btCollisionShape* shape, const btVector3& at, bool trigger) {
        // Mass 0 makes the body static, and without a motion state its pose comes from the start
        // transform set next.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
        info.m_startWorldTransform.setOrigin(at);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        if (trigger) {
            // Contacts are still detected but push nothing. The flag is ORed in to keep the static
            // flag that mass 0 has set.
            bodies.back()->setCollisionFlags(bodies.back()->getCollisionFlags() |
                                             btCollisionObject::CF_NO_CONTACT_RESPONSE);
        }
        world.addRigidBody(bodies.back().get());
    };
    for (const BoxSpec& b : kBoxes) {
        // Bullet takes half extents, hence the 0.5: the 20 x 1 x 20 floor becomes 10 x 0.5 x 10.
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f));
        addStatic(shapes.back().get(), btVector3(b.position.x, b.position.y, b.position.z), b.trigger);
    }
    auto ringShape = std::make_unique<btCompoundShape>(true, kRingSegments);
    // Length of one side of the 24-sided ring: 2 * 0.45 * sin(7.5°), about 0.117. A Bullet
    // capsule's height excludes its round caps, so neighbouring capsules share an end point and
    // their caps close the joint.
    const float chord = 2 * kRingMajor * std::sin(static_cast<float>(SIMD_PI) / kRingSegments);
    for (int i = 0; i < kRingSegments; ++i) {
        const float a0 = 2 * static_cast<float>(SIMD_PI) * i / kRingSegments;
        const float a1 = 2 * static_cast<float>(SIMD_PI) * (i + 1) / kRingSegments;
        const btVector3 p0(kRingMajor * std::cos(a0), 0, kRingMajor * std::sin(a0));
        const btVector3 p1(kRingMajor * std::cos(a1), 0, kRingMajor * std::sin(a1));
        shapes.push_back(std::make_unique<btCapsuleShape>(kRingMinor, chord));
        const btVector3 dir = (p1 - p0).normalized();
        const btVector3 axis = btVector3(0, 1, 0).cross(dir);
        // Shortest rotation from the capsule's own y axis to dir, built as (cross product, 1 + dot
        // product) and normalised. For dir = +z this gives (1, 0, 0, 1), a quarter turn about x.
        // It would degenerate only for dir = -y, which a flat ring never has.
        btQuaternion q(axis.x(), axis.y(), axis.z(), 1 + dir.y());
        ringShape->addChildShape(btTransform(q.normalize(), (p0 + p1) * 0.5f), shapes.back().get());
    }
    addStatic(ringShape.get(), btVector3(kRingPosition.x, kRingPosition.y, kRingPosition.z), false);
    // Relies on addStatic having just appended the ring. Bullet multiplies the two restitutions by
    // default, so ball against ring gives 0.5 * 0.6 = 0.3.
    bodies.back()->setRestitution(0.5f);
    btSphereShape ballShape(kBallRadius);
    std::vector<btRigidBody*> balls;
    for (int i = 0; i < kBalls; ++i) {
        btVector3 inertia;
        ballShape.calculateLocalInertia(1, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &ballShape, inertia);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody* ball = bodies.back().get();
        ball->setRestitution(0.6f);
        // Keeps slow balls from falling asleep, which would make later steps cheaper.
        ball->setActivationState(DISABLE_DEACTIVATION);
        // Swept tests start once a ball moves more than 0.125 in a step, which is 6.25 per second.
        // A throw leaves at about 8.5, or 0.17 a step, so fast balls are swept against the thin
        // ring and backboard.
        ball->setCcdMotionThreshold(kBallRadius * 0.5f);
        ball->setCcdSweptSphereRadius(kBallRadius * 0.9f);
        world.addRigidBody(ball);
        balls.push_back(ball);
    }
    std::vector<double> samples;
    int step = 0;
    for (auto _ : state) {
        if (step++ % kFlightSteps == 0) {
            for (int i = 0; i < kBalls; ++i) {
                Vector3 p, v;
                Throw(i, p, v);
                btTransform t;
                t.setIdentity();
                t.setOrigin(btVector3(p.x, p.y, p.z));
                balls[static_cast<size_t>(i)]->setWorldTransform(t);
                // The interpolation pose is moved along with the world pose, so none of the last
                // flight's end position remains in it.
                balls[static_cast<size_t>(i)]->setInterpolationWorldTransform(t);
                balls[static_cast<size_t>(i)]->setLinearVelocity(btVector3(v.x, v.y, v.z));
                balls[static_cast<size_t>(i)]->setAngularVelocity(btVector3(0, 0, 0));
            }
        }
        const auto t0 = std::chrono::steady_clock::now();
        // With 0 substeps Bullet makes exactly one step of the given length, instead of dividing
        // the time into its default 1/60 s steps.
        world.stepSimulation(kDt, 0);
        const auto t1 = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1e6);
    }
    state.counters["median_us"] = Median(samples);
    // Nine boxes, one ring and five balls make 15; the ring's 24 capsules are children of a single
    // body.
    state.counters["bodies"] = static_cast<double>(bodies.size());
    // The bodies are declared after the world and so are destroyed before it; they are taken out
    // first so that it holds no dangling pointers.
    for (auto& b : bodies) world.removeRigidBody(b.get());
}
BENCHMARK(BM_BulletStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
