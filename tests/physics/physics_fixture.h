// Shared fixture for physics tests: a fresh scene stepping once per frame
// (fixed step 0.02 s), builders for floors, walls and balls, and a
// recorder behaviour that logs the contacts and trigger entries it receives.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/core_types.h"
#include "engine/core/engine_context.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/torus_collider.h"

namespace physicstest {

/// Records every contact begin and trigger entry its object receives.
class Recorder : public engine::Behaviour {
    ENGINE_COMPONENT(Recorder, engine::Behaviour)
public:
    struct Hit {
        engine::GameObject* other;
        engine::Collision collision;
        long long step;
    };
    std::vector<Hit> collisions;
    std::vector<engine::Collider*> triggers;
    /// Objects to deactivate on the first contact (a callback that changes the world).
    std::vector<engine::GameObject*> deactivateOnContact;

    void OnCollisionEnter(const engine::Collision& c) override {
        collisions.push_back(
            {c.gameObject, c, gameObject->scene->GetSystem<engine::PhysicsWorld>()->stepCount()});
        for (engine::GameObject* g : deactivateOnContact) g->SetActive(false);
        deactivateOnContact.clear();
    }
    void OnTriggerEnter(engine::Collider* other) override { triggers.push_back(other); }
};

class PhysicsTest : public ::testing::Test {
protected:
    engine::Scene* scene = nullptr;
    static constexpr float kStep = 0.02f;

    void SetUp() override {
        engine::EngineContext::Reset();
        engine::RegisterCoreTypes();
        engine::RegisterPhysicsTypes();
        engine::RegisterType<Recorder>();
        auto s = std::make_unique<engine::Scene>("physics test");
        s->settings.fixedTimestep = kStep;
        s->settings.layerNames[8] = "Balls";
        s->settings.layerNames[9] = "Ground";
        engine::SceneManager::SetActiveScene(std::move(s));
        scene = engine::SceneManager::ActiveScene();
    }
    void TearDown() override { engine::EngineContext::Reset(); }

    engine::PhysicsWorld* World() { return scene->GetSystem<engine::PhysicsWorld>(); }

    /// Runs n frames of exactly one fixed step each.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) scene->Frame(kStep);
    }

    engine::GameObject* Box(const std::string& name, engine::Vector3 pos, engine::Vector3 size,
                            bool trigger = false, engine::Transform* parent = nullptr) {
        auto* go = engine::GameObject::Create(name, parent, scene);
        go->transform()->SetPosition(pos);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        // Fields set after AddComponent: rebuild the body from them.
        Refresh(go);
        return go;
    }
    /// A floor whose top face is at y = 0.
    engine::GameObject* Floor(float bounciness = 0) {
        auto* go = Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
        go->GetComponent<engine::BoxCollider>()->bounciness = bounciness;
        return go;
    }
    engine::GameObject* Ball(const std::string& name, engine::Vector3 pos, float radius = 0.5f,
                             float bounciness = 0) {
        auto* go = engine::GameObject::Create(name, nullptr, scene);
        go->transform()->SetPosition(pos);
        auto* sphere = go->AddComponent<engine::SphereCollider>();
        sphere->radius = radius;
        sphere->bounciness = bounciness;
        go->AddComponent<engine::Rigidbody>();
        Refresh(go);
        return go;
    }
    /// Takes an object out and puts it back, so its bodies are rebuilt from the current fields.
    static void Refresh(engine::GameObject* go) {
        go->SetActive(false);
        go->SetActive(true);
    }
    static engine::Rigidbody* Rb(engine::GameObject* go) { return go->GetComponent<engine::Rigidbody>(); }
};

}  // namespace physicstest
