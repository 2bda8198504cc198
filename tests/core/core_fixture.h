// Shared fixture for core tests: a fresh active scene, clean clocks, and a
// spy behaviour that records its hooks.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/engine_context.h"
#include "engine/core/log.h"
#include "engine/core/core_types.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/core/time.h"
#include "engine/core/type_builder.h"

namespace coretest {

// Gives core tests a fresh engine and a log of what the hooks did. SetUp resets the engine
// context, registers the types and makes an empty scene active; Load replaces that scene with one
// built from JSON. Spies append their hooks to one static list, and Take returns the list and
// empties it, so a test sees just the events since its last look.
inline std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

/// Records "name.Hook" for every hook it receives.
class Spy : public engine::Behaviour {
    ENGINE_COMPONENT(Spy, engine::Behaviour)
public:
    int ticks = 0;
    std::string label;
    void Awake() override { Rec("Awake"); }
    void OnEnable() override { Rec("OnEnable"); }
    void Start() override { Rec("Start"); }
    void FixedUpdate() override { Rec("FixedUpdate"); }
    void Update() override { Rec("Update"); }
    void LateUpdate() override { Rec("LateUpdate"); }
    void OnDisable() override { Rec("OnDisable"); }
    void OnDestroy() override { Rec("OnDestroy"); }
    void Tick() {
        ++ticks;
        Rec("Tick@" + std::to_string(engine::Time::frameCount));
    }
    // A label replaces the object's name in events, so a Spy labelled "tmpl" on object T records
    // "tmpl.Awake", not "T.Awake".
    void Rec(const std::string& hook) { Events().push_back((label.empty() ? name() : label) + "." + hook); }
};

class CoreTest : public ::testing::Test {
protected:
    engine::Scene* scene = nullptr;
    void SetUp() override {
        engine::EngineContext::Reset();
        engine::RegisterCoreTypes();
        engine::RegisterType<Spy>().Field("label", &Spy::label).Field("ticks", &Spy::ticks).Method("Tick", &Spy::Tick);
        engine::SceneManager::SetActiveScene(std::make_unique<engine::Scene>("test"));
        scene = engine::SceneManager::ActiveScene();
        // The list is static and outlives a test, so events left by an earlier one, its teardown
        // included, must go.
        Events().clear();
    }
    void TearDown() override { engine::EngineContext::Reset(); }
    /// Builds a scene from JSON text and makes it active (hooks run).
    engine::Scene* Load(const std::string& json, std::vector<std::string>* errors = nullptr) {
        auto s = engine::SceneLoader::Build(engine::Json::parse(json, nullptr, true, true), "fixture.json", errors);
        // Taken before the move, which leaves s null.
        engine::Scene* raw = s.get();
        engine::SceneManager::SetActiveScene(std::move(s));
        // Runs after the scene has become the active one, so hooks that use the active scene meet
        // this scene and not the previous one.
        raw->ActivateLoaded();
        scene = raw;
        return raw;
    }
    void Frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) scene->Frame(dt);
    }
    static std::vector<std::string> Take() {
        auto e = Events();
        Events().clear();
        return e;
    }
};

}  // namespace coretest
