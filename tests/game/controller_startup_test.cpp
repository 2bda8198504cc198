// The controller's start-up in the real main scene with one object of its
// contract missing: only the subsystem that looks it up goes off (the log
// names the path), and the rest of the game starts and plays. Also the
// published field table: nested subsystem fields keep their names and
// references read back as object paths.
// Depends on: the main scene and the generated assets, the game's types.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/settings.h"
#include "engine/core/engine_context.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "engine/input/input.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/player_prefs.h"
#include "src/controller/game_types.h"
#include "src/controller/main_script.h"
#include "src/online/online_settings.h"
#include "tests/game/main_scene_assets.h"
#include "tests/support/scratch_dir.h"
#include "tests/game/published_field.h"

namespace {

using namespace engine;
using game::MainScript;
using game::SCREENS;

class ControllerStartup : public ::testing::Test {
protected:
    testsupport::ScratchDir scratch{"swishline-startup"};
    std::string dataDir = scratch.Path();
    Scene* scene = nullptr;
    MainScript* main = nullptr;

    void SetUp() override {
        EngineContext::Reset();
        gametest::PrepareMainSceneAssets();
        DataFolder::Override(dataDir);
        PlayerPrefs::SetInt("gdprConsentDone", 1);
        // No outside service: requests fail at once.
        game::OnlineSettings::Current().highScoresBaseUrl = "http://127.0.0.1:9";
        game::OnlineSettings::Current().consentBaseUrl = "http://127.0.0.1:9";
    }
    void TearDown() override { EngineContext::Reset(); }

    /// Loads the main scene, renames the object at `missing` (if any) so no lookup finds it, and starts it.
    void Start(const std::string& missing) {
        std::vector<std::string> errors;
        auto built = SceneLoader::Load("main", &errors);
        ASSERT_TRUE(built);
        scene = built.get();
        if (!missing.empty()) {
            GameObject* go = scene->FindByPath(missing);
            ASSERT_NE(go, nullptr) << missing;
            go->name += " (gone)";
        }
        SceneManager::SetActiveScene(std::move(built));
        scene->ActivateLoaded();
        main = GameObject::Find("MainScriptObj")->GetComponent<MainScript>();
        ASSERT_NE(main, nullptr);
    }
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) scene->Frame(1.0 / 60);
    }
    std::string Field(const std::string& name) {
        const FieldInfo* f = main->GetTypeInfo()->FindField(name);
        return f ? f->get(main).dump() : "(no field " + name + ")";
    }
};

TEST_F(ControllerStartup, AMissingObjectStopsOnlyItsSubsystem) {
    struct Case {
        const char* missing;
        const char* logged;  // the subsystem that goes off
        std::function<bool(MainScript&)> isOff;
    } cases[] = {
        {"Canvas/AllParent/Stats/BG/Group/Content/Title0", "Stats is off",
         [](MainScript& m) { return m.stats.Off(); }},
        {"Canvas/AllParent/Console/BG/Group/EnterBtn", "Console is off",
         [](MainScript& m) { return m.console.Off(); }},
        {"Canvas/AllParent/GameOver/Panels/SinglePlayer/NewBestScore", "GameComplete is off",
         [](MainScript& m) { return m.results.Off(); }},
        {"BallSelectionParent/ballSelection/ball5/mesh", "BallSelection is off",
         [](MainScript& m) { return m.ballSelection.Off(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        LogCapture log;
        Start(c.missing);
        Run(4.5);
        EXPECT_TRUE(log.Contains(c.logged)) << "the subsystem says it is off";
        EXPECT_TRUE(log.Contains(std::string(c.missing) + " not found")) << "and names the path";
        EXPECT_TRUE(c.isOff(*main));
        EXPECT_TRUE(main->startupComplete) << "the start-up went on";
        EXPECT_TRUE(main->ctx.levelLoadingDone);

        // The rest plays: a time trial starts, its clock runs after a throw, and it ends.
        main->flow.SetGameMode(game::GAME_MODE::TIME_TRIAL);
        main->flow.StartNewGame();
        main->ctx.throwCount = 1;
        Run(1.2);
        EXPECT_EQ(main->ctx.curScreen,
                  gametest::Published<bool>(main->flow, "playingFirstRound") && game::GameContext::startupCounter <= 3 ? SCREENS::Help
                                                                                         : SCREENS::InGame);
        main->ctx.SwitchScreen(SCREENS::InGame);
        Run(31);
        EXPECT_TRUE(main->ctx.bGameComplete);
        EXPECT_EQ(main->ctx.curScreen, SCREENS::GameOver);
        EXPECT_EQ(main->ctx.saveData.timePlayed > 0, true) << "the game's end still saved";
        SceneManager::Unload();
    }
}

TEST_F(ControllerStartup, FieldsKeepTheirNamesAndReferencesReadAsPaths) {
    Start("");
    Run(0.1);
    const std::pair<const char*, const char*> cases[] = {
        {"curScreen", "\"MainMenu\""},
        {"cameraObjTransform", "\"cameraParentMainMenu/Camera\""},  // hung on the menu mount
        {"basketParentTrans", "\"BasketRingJoint\""},
        {"termsScriptComp", "\"Canvas/AllParent/InGame/TermDisplayParent/TermDisplay\""},
        {"musicAudioSource", "\"Music\""},
        {"ballsRigidbodyArray",
         "[\"BallsParent/0\",\"BallsParent/1\",\"BallsParent/2\",\"BallsParent/3\",\"BallsParent/4\"]"},
        {"ywHighScoresComp", "\"HighScoresScriptObj\""},
        {"ballToThrow", "99"},
    };
    for (const auto& [name, value] : cases) EXPECT_EQ(Field(name), value) << name;
    EXPECT_NE(Field("saveData").find("\"totalThrows\":0"), std::string::npos);
}

}  // namespace
