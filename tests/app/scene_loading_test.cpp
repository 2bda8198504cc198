// Asynchronous scene loading: progress over frames, the 0.9 hold, activation
// between frames, and failed loads that leave the running scene alone.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/app/scene_loading.h"
#include "engine/core/behaviour.h"
#include "engine/core/core_types.h"
#include "engine/core/engine_context.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "engine/input/input.h"

namespace fs = std::filesystem;

namespace {

/// Counts Awakes across all instances; points at another object by path.
class LoadMarker : public engine::Behaviour {
    ENGINE_COMPONENT(LoadMarker, engine::Behaviour)
public:
    static inline int awakes = 0;
    engine::GameObject* target = nullptr;
    void Awake() override { ++awakes; }
};

class SceneLoadingTest : public ::testing::Test {
protected:
    fs::path root = fs::temp_directory_path() / ("swishline_scene_loading_" + std::to_string(::getpid()));
    engine::Scene* oldScene = nullptr;

    void SetUp() override {
        engine::EngineContext::Reset();
        engine::RegisterCoreTypes();
        engine::RegisterType<LoadMarker>().Field("target", &LoadMarker::target);
        LoadMarker::awakes = 0;
        fs::create_directories(root / "scenes");
        // Ten top-level objects; the first refers to a child of the last, so
        // references are resolved only after every slice is built.
        std::string objects;
        for (int i = 0; i < 10; ++i) {
            if (i) objects += ",";
            objects +=
                "{\"name\": \"Obj" + std::to_string(i) + "\", \"components\": [{\"type\": \"LoadMarker\"" +
                (i == 0 ? ", \"target\": \"Obj9/Child\"" : "") + "}], \"children\": [{\"name\": \"Child\"}]}";
        }
        std::ofstream(root / "scenes" / "level.json") << "// fixture\n{\"objects\": [" << objects << "]}";
        std::ofstream(root / "scenes" / "broken.json") << "{\"objects\": [ {\"name\": ";
        std::ofstream(root / "scenes" / "list.json") << "[{\"name\": \"A\"}]";
        engine::SceneLoader::SetAssetsRoot(root.string());
        engine::SceneManager::SetActiveScene(std::make_unique<engine::Scene>("old"));
        oldScene = engine::SceneManager::ActiveScene();
        engine::GameObject::Create("OldThing", nullptr, oldScene);
        engine::SceneLoading::SetObjectsPerUpdate(2);
    }
    void TearDown() override {
        engine::SceneLoading::CancelAll();
        engine::SceneLoading::SetObjectsPerUpdate(8);
        engine::EngineContext::Reset();
        fs::remove_all(root);
    }

    /// One app frame: the scene's frame, then the loader, as the main loop does.
    static void AppFrame() {
        engine::SceneManager::ActiveScene()->Frame(1.0 / 60);
        engine::SceneLoading::Update();
    }
    /// Frames until the worker has parsed the file (progress leaves 0) or the load ends.
    static void UntilParsed(const engine::AsyncSceneLoad& load) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (load.progress() == 0 && load.error().empty() && std::chrono::steady_clock::now() < giveUp) {
            AppFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

TEST_F(SceneLoadingTest, ProgressRisesOverFramesHoldsAtNinetyThenActivatesOnRequest) {
    auto load = engine::SceneLoading::LoadAsync("level");
    load->allowSceneActivation = false;
    EXPECT_TRUE(engine::SceneLoading::Busy());
    UntilParsed(*load);

    // Ten objects, two per frame: the build spreads over several frames with the old scene running.
    std::vector<float> seen{load->progress()};
    for (int i = 0; i < 20 && load->progress() < 0.9f; ++i) {
        AppFrame();
        seen.push_back(load->progress());
    }
    EXPECT_GE(seen.size(), 5u);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]) << "frame " << i;
    EXPECT_GT(seen.front(), 0.0f);
    EXPECT_LT(seen.front(), 0.5f);

    // Built: it waits at exactly 0.9, the old scene stays active and nothing of the new one woke.
    for (int i = 0; i < 5; ++i) AppFrame();
    EXPECT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(engine::SceneManager::ActiveScene(), oldScene);
    EXPECT_NE(oldScene->FindByPath("OldThing"), nullptr);
    EXPECT_EQ(LoadMarker::awakes, 0);

    engine::SystemKeyboard* keyboard = engine::SystemKeyboard::Open("old field");
    engine::Input::InjectPointerDown(10, 10);
    load->allowSceneActivation = true;
    AppFrame();
    EXPECT_FALSE(keyboard->active);  // the old scene's field is gone
    EXPECT_FALSE(engine::Input::touchHeld());
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(load->progress(), 1.0f);
    EXPECT_TRUE(load->error().empty());
    EXPECT_FALSE(engine::SceneLoading::Busy());
    engine::Scene* now = engine::SceneManager::ActiveScene();
    EXPECT_EQ(now->name, "level");
    EXPECT_EQ(now->FindByPath("OldThing"), nullptr);
    EXPECT_EQ(now->roots().size(), 10u);
    EXPECT_EQ(LoadMarker::awakes, 10);
    auto* first = now->FindByPath("Obj0")->GetComponent<LoadMarker>();
    EXPECT_EQ(first->target, now->FindByPath("Obj9/Child"));
    AppFrame();  // the new scene runs its frames
    EXPECT_EQ(engine::SceneManager::ActiveScene(), now);
}

TEST_F(SceneLoadingTest, FailedLoadsReportTheFileAndKeepTheRunningScene) {
    struct Case {
        const char* scene;
        const char* inError;
    };
    for (const Case& c : {Case{"nowhere", "nowhere.json: cannot be read"}, Case{"broken", "broken.json"},
                          Case{"list", "list.json: a scene file holds one object"}}) {
        SCOPED_TRACE(c.scene);
        engine::LogCapture log;
        auto load = engine::SceneLoading::LoadAsync(c.scene);
        UntilParsed(*load);
        EXPECT_NE(load->error().find(c.inError), std::string::npos) << load->error();
        EXPECT_TRUE(log.Contains(c.inError));
        EXPECT_FALSE(load->isDone());
        EXPECT_FALSE(engine::SceneLoading::Busy());
        EXPECT_EQ(engine::SceneManager::ActiveScene(), oldScene);
        EXPECT_NE(oldScene->FindByPath("OldThing"), nullptr);
    }
}

TEST_F(SceneLoadingTest, AFailedLoadDoesNotHoldUpTheNextOne) {
    engine::LogCapture log;
    auto bad = engine::SceneLoading::LoadAsync("nowhere");
    auto good = engine::SceneLoading::LoadAsync("level");
    UntilParsed(*bad);
    UntilParsed(*good);
    for (int i = 0; i < 20 && !good->isDone(); ++i) AppFrame();
    EXPECT_FALSE(bad->error().empty());
    EXPECT_TRUE(good->isDone());
    EXPECT_EQ(engine::SceneManager::ActiveScene()->name, "level");
}

}  // namespace
