// Shared fixture of the gameplay tests: a fresh scene holding a MainScript
// that never runs its start-up (it is added while the scene is building), so
// each test wires just the objects a calculation needs: the in-game display
// places, a term display, balls with rigid bodies, the level objects.
// The data folder is a fresh scratch folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "engine/app/engine_types.h"
#include "engine/core/engine_context.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/particle_system.h"
#include "engine/storage/data_folder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "src/controller/game_types.h"
#include "src/controller/main_script.h"
#include "src/ui/components/term_script.h"
#include "tests/game/published_field.h"
#include "tests/support/scratch_dir.h"

namespace playtest {

using namespace engine;
using game::MainScript;

class PlayTest : public ::testing::Test {
protected:
    Scene* scene = nullptr;
    MainScript* main = nullptr;
    testsupport::ScratchDir scratch{"swishline-play"};
    std::string dataDir = scratch.Path();

    void SetUp() override {
        EngineContext::Reset();
        RegisterEngineTypes();
        game::RegisterGameTypes();
        DataFolder::Override(dataDir);
        SceneManager::SetActiveScene(std::make_unique<Scene>("play-test"));
        scene = SceneManager::ActiveScene();
        scene->building = true;  // the controller's own start-up never runs here
        main = GameObject::Create("MainScriptObj", nullptr, scene)->AddComponent<MainScript>();
        scene->building = false;
    }
    void TearDown() override { EngineContext::Reset(); }

    /// The object at `path`, made with its missing ancestors (UI rectangles).
    GameObject* At(const std::string& path) {
        if (GameObject* found = scene->FindByPath(path)) return found;
        const size_t slash = path.rfind('/');
        Transform* parent = slash == std::string::npos ? nullptr : At(path.substr(0, slash))->transform();
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        return GameObject::Create(name, parent, scene, std::make_unique<RectTransform>());
    }
    template <class T>
    T* Add(const std::string& path) {
        return At(path)->AddComponent<T>();
    }

    /// The four places of the in-game display, each with a title and a value.
    void MakeDisplay() {
        for (size_t i = 0; i < 4; ++i) {
            const std::string place = "CanvasScore/Group/Place" + std::to_string(i);
            Places()[i] = At(place);
            Titles()[i] = Add<Text>(place + "/Title");
            Texts()[i] = Add<Text>(place + "/Text");
        }
    }
    std::array<GameObject*, 4>& Places() const {
        return gametest::Published<std::array<GameObject*, 4>>(main->scorecard, "igScorePlaceArray");
    }
    std::array<Text*, 4>& Titles() const {
        return gametest::Published<std::array<Text*, 4>>(main->scorecard, "igScoreTitleArray");
    }
    std::array<Text*, 4>& Texts() const {
        return gametest::Published<std::array<Text*, 4>>(main->scorecard, "igScoreTextArray");
    }
    /// The term display with its label and the burst beside it.
    game::TermScript* MakeTermDisplay() {
        const std::string parent = "Canvas/AllParent/InGame/TermDisplayParent";
        Add<ParticleSystem>(parent + "/ParticleParent/Particle");
        GameObject* display = At(parent + "/TermDisplay");
        display->AddComponent<Text>();
        gametest::Published<GameObject*>(main->scorecard, "termDisplayObj") = display;
        return gametest::Published<game::TermScript*>(main->scorecard, "termsScriptComp") =
                   display->AddComponent<game::TermScript>();
    }
    /// Five balls "0".."4" with rigid bodies, waiting at z = -17.
    void MakeBalls() {
        GameObject* parent = GameObject::Create("BallsParent", nullptr, scene);
        for (int i = 0; i < game::GameConstants::TOTAL_INGAME_BALLS; ++i) {
            GameObject* ball = GameObject::Create(std::to_string(i), parent->transform(), scene);
            ball->transform()->localPosition = {static_cast<float>(i - 2), 0.3f, -17};
            ball->AddComponent<SphereCollider>();
            const auto slot = static_cast<size_t>(i);
            gametest::Published<std::array<Rigidbody*, 5>>(main->court, "ballsRigidbodyArray")[slot] =
                ball->AddComponent<Rigidbody>();
            gametest::Published<std::array<Transform*, 5>>(main->court, "ballsTransformArray")[slot] = ball->transform();
        }
    }
    /// Runs frames of `dt` seconds for `seconds` of game time.
    void Run(double seconds, double dt = 1.0 / 60) {
        for (double t = 0; t < seconds - 1e-9; t += dt) scene->Frame(dt);
    }
    /// The scoring's state, as its table publishes it.
    int& ScoringInt(const char* name) const { return gametest::Published<int>(main->scoring, name); }
    bool& ScoringFlag(const char* name) const { return gametest::Published<bool>(main->scoring, name); }
    std::array<int, 5>& PerBall(const char* name) const {
        return gametest::Published<std::array<int, 5>>(main->scoring, name);
    }
    std::array<int, 4>& PlayerScores() const {
        return gametest::Published<std::array<int, 4>>(main->scoring, "playerScoresArray");
    }
    std::string Value(int place) const { return Texts()[static_cast<size_t>(place)]->text; }
    std::string Title(int place) const { return Titles()[static_cast<size_t>(place)]->text; }
};

}  // namespace playtest
