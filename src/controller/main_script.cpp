// MainScript: the wiring of the subsystems, the creation step, the start-up
// sequence, the frame step and the field table.
#include "src/controller/main_script.h"

#include <type_traits>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/frame_budget_governor.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"
#include "src/game/scene_lookup.h"
#include "src/online/high_scores_script.h"
#include "src/progress/load_saved_data.h"
#include "src/ui/components/keyboard_script.h"
#include "src/ui/components/term_script.h"

namespace game {

MainScript::MainScript() {
    Wire();
}

void MainScript::Wire() {
    ctx.host = this;
    audio.Wire(ctx);
    screens.Wire(ctx);
    back.Wire(ctx);
    settings.Wire(ctx, audio);
    court.Wire(ctx);
    camera.Wire(ctx);
    throwInput.Wire(ctx, court, camera, scoring);
    scoring.Wire(ctx, audio, court, scorecard, camera);
    scorecard.Wire(ctx);
    flow.Wire({ctx, audio, camera, court, scorecard, scoring, results, stats, levels, rating});
    results.Wire({ctx, throwInput, scoring, audio, stats, levels, camera, leaderboard});
    levels.Wire(ctx);
    stats.Wire(ctx);
    firstLaunch.Wire(ctx);
    rating.Wire(ctx, back);
    console.Wire(ctx, back);
    leaderboard.Wire(ctx);
    ballSelection.Wire(ctx, camera, court);

    GameEvents& events = ctx.events;
    events.Clear();
    events.ballEnteredTrigger.Connect(
        [this](int ball, DUNK_TRIGGER trigger) { scoring.DunkTriggerOnEnter(ball, trigger); });
    events.ballHitRing.Connect([this](int ball) { scoring.BasketRingOnCollision(ball); });
    events.ballCollided.Connect([this](float vol) { audio.PlayBallCollideSound(vol); });
    events.ballHitBasket.Connect([this] { audio.PlayBasketCollideSound(); });
    events.timeAdded.Connect([this](int) { flow.RestartClock(); });
    events.livesOut.Connect([this] { flow.EndGame(); });
    events.pauseRequested.Connect([this] { flow.PauseGameFunction(); });
    events.quitRequested.Connect([this] { flow.QuitToMainMenu(); });
    events.helpClosed.Connect([this] { flow.OnHelpClosed(); });
}

void MainScript::LoadSavedData() {
    game::LoadSavedData(ctx);
}

void MainScript::Awake() {
    // A copy of the controller starts here with empty links.
    Wire();
    LoadSavedData();
    firstLaunch.FirstLaunchCreationStep();
}

void MainScript::Start() {
    engine::Time::timeScale = 1;
    const engine::Display* display = engine::Display::Current();
    GameContext::screenWidth = display ? static_cast<float>(display->Width()) : 540.0f;
    GameContext::screenHeight = display ? static_cast<float>(display->Height()) : 960.0f;
    ctx.screenMul = GameContext::screenWidth / GameConstants::screenRefWidth;
    SetupUIFunctions();
    RunStartStep("MainScript", [] {
        ComponentAt<engine::Text>("Canvas/AllParent/About/BG/TextGroup/Version")
            ->SetText(std::string("v") + GameConstants::APP_VERSION);
    });
    leaderboard.Init();
    flow.InitKeyboard();
    camera.LongScreenTest();
    console.ConsoleInit();
    // The game world: balls, cameras and mounts, the arena.
    court.InitBalls();
    camera.Init();
    court.InitArena();
    FindUIObjectsAndComponents();
    if (ctx.bIsLongDevice) camera.CalculateFovForLongDevices();
    ballSelection.BallSelectionInit();
    stats.StatsInit();
    rating.RateGameInit();
    camera.MountCamera();
    audio.Init(gameObject);
    settings.InitControls();
    levels.LevelUpSystemInit();
    screens.MenuSystemInit();
    startupComplete = true;
}

void MainScript::OnApplicationPause(bool paused) {
    if (!paused) return;
    if (ctx.curScreen == SCREENS::InGame && !ctx.bGamePaused && !ctx.bGameComplete)
        flow.PauseGameFunction();
    ctx.Save();
}

void MainScript::Update() {
    // Nothing moves until the first-launch overlay is gone.
    if (!ctx.levelLoadingDone || !startupComplete) return;
    // The picture's quality does not change while a thrown ball is in the air.
    engine::FrameBudgetGovernor::Current().Hold(ctx.curScreen == SCREENS::InGame &&
                                                scoring.BallInFlight());
    screens.UpdateMenuSystem();
    audio.MusicStep();
    flow.EnterNameStep();
    if (engine::Input::GetKeyUp(engine::Key::Escape)) back.BackButtonFunctions();
    camera.CameraFovBasketAndRingsStep();
    if (ctx.bBallSelectionActive) {
        ballSelection.BallSelectionUpdate();
        return;
    }
    if (scorecard.Active()) scorecard.ScorecardStep(ctx.bGameComplete);
    if (ctx.curScreen == SCREENS::InGame && !ctx.bGamePaused && !ctx.bGameComplete) {
        throwInput.ThrowTouchStep();
    } else if (ctx.curScreen == SCREENS::Help && engine::Input::touchEnded()) {
        back.BackButtonFunctions();
    }
    camera.CameraGlideStep();
}

namespace {

/// Publishes the fields a subsystem lists in its EachField as the
/// controller's own (instance fields through the part, class-wide ones as
/// they are), and the methods its EachMethod names for scheduled calls.
template <class Part>
void Publish(engine::TypeBuilder<MainScript>& builder, Part MainScript::*part) {
    Part::EachField([&](const char* name, auto field) {
        if constexpr (std::is_member_object_pointer_v<decltype(field)>) {
            builder.Field(name, part, field);
        } else {
            builder.Static(name, field);
        }
    });
    if constexpr (requires { Part::EachMethod([](const char*, void (Part::*)()) {}); }) {
        Part::EachMethod(
            [&](const char* name, void (Part::*method)()) { builder.Method(name, part, method); });
    }
}

}  // namespace

void MainScript::Reflect() {
    // Every field of every subsystem under its own name; references by object path.
    // The context's fields are the PlayHost base's (registered first).
    // consoleMobileKeyboard is a handle of the system keyboard, not a scene object,
    // and is not published.
    PlayHost::Reflect();
    engine::TypeBuilder<MainScript> builder = engine::RegisterType<MainScript>();
    Publish(builder, &MainScript::stats);
    Publish(builder, &MainScript::flow);
    Publish(builder, &MainScript::scoring);
    Publish(builder, &MainScript::throwInput);
    Publish(builder, &MainScript::results);
    Publish(builder, &MainScript::camera);
    Publish(builder, &MainScript::scorecard);
    Publish(builder, &MainScript::court);
    Publish(builder, &MainScript::audio);
    Publish(builder, &MainScript::screens);
    Publish(builder, &MainScript::back);
    Publish(builder, &MainScript::ballSelection);
    Publish(builder, &MainScript::levels);
    Publish(builder, &MainScript::leaderboard);
    Publish(builder, &MainScript::firstLaunch);
    Publish(builder, &MainScript::rating);
    Publish(builder, &MainScript::console);
    builder.Field("startupComplete", &MainScript::startupComplete);
}

}  // namespace game
