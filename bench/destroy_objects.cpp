// Destroying objects beside a scene of many: a parent with 64 children is
// destroyed (Destroy, then the end-of-frame flush) while `background`
// other objects live on. Every object, the destroyed ones and the
// background alike, has a behaviour with an Update hook, a repeating call
// scheduled by name and a static sphere collider (a physics body), so a
// destroy that searched the scene's object list, its hook lists, its
// scheduled calls or the physics world's bodies would grow with the
// background. The counter us_per_object is the median time per destroyed
// object; it should not depend on the background's size.
// Depends on: engine core and physics, Google Benchmark.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/core_types.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_builder.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"

namespace {

constexpr int kChildren = 64;

/// Ticks every frame and on a repeating call.
class Ticker : public engine::Behaviour {
    ENGINE_COMPONENT(Ticker, engine::Behaviour)
public:
    int ticks = 0;
    void Update() override { ++ticks; }
    void Tick() { ++ticks; }
};

/// An object with a Ticker and a sphere collider at its own place on a grid
/// (apart from every other, so no pairs form).
engine::GameObject* MakeTicking(engine::Scene* scene, engine::Transform* parent, int index) {
    auto* go = engine::GameObject::Create("o" + std::to_string(index), parent, scene);
    go->transform()->SetPosition(
        {static_cast<float>(index % 100) * 3.0f, 0, static_cast<float>(index / 100) * 3.0f});
    go->AddComponent<engine::SphereCollider>();
    go->AddComponent<Ticker>()->InvokeRepeating("Tick", 1.0f, 1.0f);
    return go;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void BM_DestroyBesideBackground(benchmark::State& state) {
    engine::RegisterCoreTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterType<Ticker>().Method("Tick", &Ticker::Tick);
    auto scene = std::make_unique<engine::Scene>("bench");
    engine::Scene* s = scene.get();
    const int background = static_cast<int>(state.range(0));
    for (int i = 0; i < background; ++i) MakeTicking(s, nullptr, i);
    s->GetSystem<engine::PhysicsWorld>()->FixedStep(0.02f);  // every body in the world

    std::vector<double> perObject;
    for (auto _ : state) {
        auto* parent = engine::GameObject::Create("Wave", nullptr, s);
        for (int i = 0; i < kChildren; ++i) MakeTicking(s, parent->transform(), background + i);
        const auto t0 = std::chrono::steady_clock::now();
        engine::GameObject::Destroy(parent);
        s->FlushDestroys();
        const auto t1 = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(seconds);
        perObject.push_back(seconds * 1e6 / (kChildren + 1));
        // A frame between waves, as in play: hook lists and the body list close their gaps.
        s->Frame(1.0 / 60);
    }
    state.counters["us_per_object"] = Median(perObject);
    state.counters["objects"] = static_cast<double>(s->AllObjects().size());
    scene.reset();
}
BENCHMARK(BM_DestroyBesideBackground)
    ->Arg(250)
    ->Arg(1000)
    ->Arg(4000)
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
