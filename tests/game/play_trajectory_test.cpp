// The trajectory test: the high-arc solution (the lob, not the flat shot),
// and the launcher in a small scene — a projectile at rest stays put, a
// release fires it along the path, a target out of reach logs "too far" on
// every physics step and never fires, and a fallen projectile comes back.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/engine_types.h"
#include "engine/core/engine_context.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "src/controller/game_types.h"
#include "src/game/trajectory_test.h"

namespace {

using namespace engine;
using game::TrajectoryTest;

const Vector3 kGravity(0, -39.81f, 0);

TEST(TrajectorySolution, TakesTheHighArcThatLandsOnTheTarget) {
    struct Case {
        Vector3 D;
        float speed;
        float flightTime;  ///< expected, seconds
    } cases[] = {
        {{0, 0, 10}, 50, 2.504f},  // 10 ahead at the same height: the steep lob, not the 0.2 s line
        {{3, 4, 8}, 50, 2.4227f},   // up and to the side
        {{0, -5, 12}, 30, 1.6157f}, // down a step, slower
    };
    for (const Case& c : cases) {
        Vector3 v;
        float T = 0;
        ASSERT_TRUE(TrajectoryTest::SolveHighArc(c.D, kGravity, c.speed, v, T));
        EXPECT_NEAR(T, c.flightTime, 2e-3f);
        EXPECT_NEAR(glm::length(v), c.speed, 1e-3f);  // launched at the fixed speed
        const Vector3 landing = v * T + kGravity * (T * T / 2);
        EXPECT_NEAR(glm::distance(landing, c.D), 0, 1e-3f);
    }
    Vector3 v;
    float T = 0;
    EXPECT_FALSE(TrajectoryTest::SolveHighArc({0, 0, 100}, kGravity, 50, v, T));  // beyond reach
}

class TrajectoryScene : public ::testing::Test {
protected:
    void SetUp() override {
        EngineContext::Reset();
        RegisterEngineTypes();
        game::RegisterGameTypes();
        SceneManager::SetActiveScene(std::make_unique<Scene>("trajectory test"));
        scene = SceneManager::ActiveScene();
        GameObject* launcher = GameObject::Create("Launcher");
        launcher->transform()->SetPosition({0, 1, 0});
        target = GameObject::Create("targetObj");
        target->transform()->SetPosition({0, 1, 10});
        GameObject* ball = GameObject::Create("projectile");
        ball->transform()->SetPosition({0, 1, 0});
        ball->AddComponent<SphereCollider>()->radius = 0.3f;
        body = ball->AddComponent<Rigidbody>();
        body->useGravity = false;
        test = launcher->AddComponent<TrajectoryTest>();
    }
    void TearDown() override { EngineContext::Reset(); }
    /// One frame; `input` runs as the platform's events would, after the frame's input is reset.
    void Frame(void (*input)() = nullptr) {
        Input::BeginFrame();
        if (input) input();
        scene->Frame(1.0 / 60);
    }
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) Frame();
    }
    void Release() {
        Frame([] { Input::InjectPointerDown(100, 100); });
        Frame([] { Input::InjectPointerUp(100, 100); });
    }

    Scene* scene = nullptr;
    GameObject* target = nullptr;
    Rigidbody* body = nullptr;
    TrajectoryTest* test = nullptr;
};

TEST_F(TrajectoryScene, RestsUntilReleasedThenFliesTheLobOntoTheTargetAndComesBackWhenFallen) {
    Run(0.5);
    EXPECT_NEAR(glm::distance(body->position(), Vector3(0, 1, 0)), 0, 1e-4f);  // no gravity at rest
    Release();
    Run(0.02);  // the velocity change lands with the next physics step
    EXPECT_NEAR(body->velocity().z, 10 / 2.504f, 0.02f);
    EXPECT_GT(body->velocity().y, 45);  // the lob
    // Halfway through the 2.5 s flight it is near the top of the arc, over the middle.
    Run(1.2);
    EXPECT_NEAR(body->position().z, 5, 0.6f);
    EXPECT_GT(body->position().y, 28);
    Run(1.3);
    EXPECT_NEAR(body->position().z, 10, 0.6f);
    // It falls on past the target and is put back, still, at the launch point.
    Run(1.5);
    EXPECT_NEAR(glm::distance(body->position(), Vector3(0, 1, 0)), 0, 1e-3f);
    EXPECT_EQ(body->velocity(), Vector3(0));
}

TEST_F(TrajectoryScene, ATargetOutOfReachLogsTooFarEveryStepAndNeverFires) {
    target->transform()->SetPosition({0, 1, 100});
    LogCapture log;
    Run(0.2);  // ten physics steps
    int tooFar = 0;
    for (const std::string& line : log.Lines()) tooFar += line.find("YW Debug: too far") != std::string::npos;
    EXPECT_EQ(tooFar, 10);
    Release();
    Run(0.1);
    EXPECT_EQ(body->velocity(), Vector3(0));
}

}  // namespace
