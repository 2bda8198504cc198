// TrajectoryTest: the high-arc solution, its drawn path and the launch.
#include "src/game/trajectory_test.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/debug.h"
#include "engine/render/trail_renderer.h"
#include "src/game/debug_log.h"
#include "src/game/scene_lookup.h"

namespace game {

namespace {
constexpr int kPathSegments = 30;
/// A projectile below this height has fallen out of the scene and goes back.
constexpr float kResetHeight = -10;
}  // namespace

bool TrajectoryTest::SolveHighArc(const engine::Vector3& D, const engine::Vector3& g, float speed, engine::Vector3& v,
                                  float& T) {
    const float G = glm::dot(g, g);
    const float b = speed * speed + glm::dot(D, g);
    const float disc = b * b - G * glm::dot(D, D);
    // A negative discriminant means no angle reaches the target; on level ground with the default
    // values that starts at about 62.8 units. Zero gravity is refused because G is a divisor
    // below. On failure v and T are left untouched.
    if (disc < 0 || G <= 0) return false;
    // The longer of the two flight times: the lob.
    T = std::sqrt((b + std::sqrt(disc)) * 2 / G);
    v = D / T - g * T / 2.0f;
    return true;
}

// Must run before the other callbacks, which use these three pointers without a null check.
void TrajectoryTest::Start() {
    thisTransform = transform();
    targetTrans = ObjectAt("targetObj")->transform();
    projectileBody = ComponentAt<engine::Rigidbody>("projectile");
}

void TrajectoryTest::Update() {
    if (!engine::Input::touchEnded()) return;
    // Removes the trail of the previous flight, so only the new one shows.
    if (auto* trail = projectileBody->gameObject->GetComponent<engine::TrailRenderer>()) trail->Clear();
    shoot(true);
}

void TrajectoryTest::FixedUpdate() {
    if (projectileBody->position().y < kResetHeight) {
        // The engine's own gravity goes off and the velocity to zero, so the projectile hangs at
        // the launcher until the next shot.
        projectileBody->useGravity = false;
        projectileBody->SetVelocity(engine::Vector3(0));
        projectileBody->SetPosition(thisTransform->position());
    }
    // Gravity acts only on a moving projectile; without this test the one waiting at the launcher
    // would start to fall.
    if (glm::length(projectileBody->velocity()) > 0) projectileBody->AddForce(gravityVal, engine::ForceMode::Acceleration);
    shoot(false);
}

// The solution is computed afresh on each call, so a moved target or launcher is followed at once.
void TrajectoryTest::shoot(bool fire) {
    const engine::Vector3 D = targetTrans->position() - thisTransform->position();
    engine::Vector3 v;
    float T = 0;
    if (!SolveHighArc(D, gravityVal, speed, v, T)) {
        DebugLog("too far", "normal");
        return;
    }
    // Each step's path stays until the next step draws its own, so frames
    // between two physics steps still show it.
    const float shown = engine::Time::fixedDeltaTime;
    // Flight time is split evenly: segment i runs from i/30 to (i+1)/30 of T, and the last one
    // ends at the target.
    for (int i = 0; i < kPathSegments; ++i) {
        engine::Debug::DrawLine(getPosition(v, T / kPathSegments * i), getPosition(v, T / kPathSegments * (i + 1)),
                                engine::Color::White(), shown);
    }
    // VelocityChange ignores mass, so a resting projectile leaves with exactly v.
    if (fire) projectileBody->AddForce(v, engine::ForceMode::VelocityChange);
}

engine::Vector3 TrajectoryTest::getPosition(const engine::Vector3& launchVelocity, float t) const {
    return thisTransform->position() + launchVelocity * t + gravityVal * (t * t / 2);
}

void TrajectoryTest::Reflect() {
    engine::RegisterType<TrajectoryTest>()
        .Field("thisTransform", &TrajectoryTest::thisTransform)
        .Field("targetTrans", &TrajectoryTest::targetTrans)
        .Field("projectileBody", &TrajectoryTest::projectileBody)
        .Field("speed", &TrajectoryTest::speed)
        .Field("gravityVal", &TrajectoryTest::gravityVal);
}

}  // namespace game
