// MainScript: the wiring of the subsystems, the creation step, the start-up
// sequence, the frame step and the field table.
#include "src/game/main_script.h"

#include <algorithm>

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

// Owns the game's subsystems and drives them: it links them to one shared context and to each
// other, brings them up in a fixed order, then steps them every frame. Wire runs in the
// constructor and again in Awake, which then loads the saved data and takes the first-launch step.
// Start reads the screen size, initialises the subsystems and sets startupComplete last. Update
// stays idle until that flag and the context's levelLoadingDone are both set. Reflect publishes
// fields and methods by name, so scenes, scripts and scheduled calls reach the subsystems through
// this one behaviour.
MainScript::MainScript() {
    Wire();
}

// Hands each subsystem the context and the peers it calls. It runs twice on a controller, from the
// constructor and from Awake, so a subsystem's Wire has to stand being repeated with the same
// arguments. A new subsystem needs its own line here, and a new link between two subsystems has to
// be passed here as well, or it stays empty.
void MainScript::Wire() {
    // GameContext forwards Invoke, InvokeRepeating and CancelInvoke to this host. A method that a
    // subsystem schedules is therefore looked up by name on the controller, which is why Reflect
    // registers such methods on MainScript and not on the subsystem. Without the host, those
    // forwards would have nothing to call.
    ctx.host = this;
    audio.Wire(ctx);
    screens.Wire(ctx);
    // Here `back` receives `flow` before `flow` itself has been wired further down. A Wire may
    // keep the links it is given, but it must not call through them yet, because the peer's own
    // links can still be empty.
    back.Wire(ctx, screens, flow);
    settings.Wire(ctx, screens, audio, flow);
    court.Wire(ctx);
    camera.Wire(ctx);
    throwInput.Wire(ctx, court, camera, scoring, flow);
    scoring.Wire(ctx, audio, court, scorecard, camera, flow);
    scorecard.Wire(ctx);
    // The braces fill the parameter by position, so the entries must stay in the order its type
    // expects. `flow` and `scoring` hold links to each other, which is possible because all
    // subsystems exist as members before the first Wire call; neither has to be built with the
    // other already complete.
    flow.Wire({ctx, screens, audio, camera, court, scorecard, scoring, results, stats, levels, rating});
    results.Wire({ctx, throwInput, scoring, audio, stats, levels, screens, camera, leaderboard});
    levels.Wire(ctx);
    stats.Wire(ctx, screens);
    firstLaunch.Wire(ctx);
    rating.Wire(ctx, screens, back);
    console.Wire(ctx, screens, back);
    leaderboard.Wire(ctx, screens);
    ballSelection.Wire(ctx, screens, camera, court);
}

void MainScript::LoadSavedData() {
    // The `game::` qualifier is needed. Inside this member an unqualified LoadSavedData finds the
    // member itself, which takes no argument, and the call would not compile. The free function
    // receives the context, so what it loads is seen by every subsystem wired to it.
    game::LoadSavedData(ctx);
}

void MainScript::Awake() {
    // A copy of the controller starts here with empty links.
    Wire();
    // Loading comes before the first-launch step, which works on the same context. In the other
    // order that step would run on a context still holding its initial values.
    LoadSavedData();
    firstLaunch.FirstLaunchCreationStep();
}

void MainScript::Start() {
    // The time scale belongs to the engine and not to this controller, so a value set earlier
    // would otherwise still apply when the scene starts.
    engine::Time::timeScale = 1;
    const engine::Display* display = engine::Display::Current();
    // With no display the size falls back to 540 by 960, a 9:16 portrait screen, so the scale
    // below is never worked out from zero. Both values are stored in the LaunchState of the engine
    // context, not in this object, so each scene of the launch reads the same pair.
    GameContext::screenWidth = display ? static_cast<float>(display->Width()) : 540.0f;
    GameContext::screenHeight = display ? static_cast<float>(display->Height()) : 960.0f;
    // Needs the width stored just above. A 1080-pixel screen gives 1080 / 320 = 3.375, and the
    // fallback width of 540 gives 1.6875.
    ctx.screenMul = GameContext::screenWidth / GameConstants::screenRefWidth;
    SetupUIFunctions();
    // If the step throws a ContentError, RunStartStep logs it as "MainScript is off: " with the
    // error's text and returns false. The result is ignored on purpose of the flow: only the
    // version label stays unset and start-up goes on. An exception of another type is not caught
    // there and would leave Start.
    RunStartStep("MainScript", [] {
        ComponentAt<engine::Text>("Canvas/AllParent/About/BG/TextGroup/Version")
            ->SetText(std::string("v") + GameConstants::APP_VERSION);
    });
    leaderboard.Init();
    flow.InitKeyboard();
    // Settles ctx.bIsLongDevice, which is read further down to decide whether a separate field of
    // view is worked out. Moving this call below that test would make the test see the flag's
    // default, false.
    camera.LongScreenTest();
    console.ConsoleInit();
    // The game world: balls, cameras and mounts, the arena.
    court.InitBalls();
    camera.Init();
    court.InitArena();
    FindUIObjectsAndComponents();
    // Runs after camera.Init, since it works on the same camera rig, and only on long screens.
    // StartNewGame takes calculatedFovForLongDevices as the in-game target, so the value has to be
    // settled before a game can start.
    if (ctx.bIsLongDevice) camera.CalculateFovForLongDevices();
    // The ball selection is wired to the camera rig and the court, so its start-up waits until
    // both have gone through theirs.
    ballSelection.BallSelectionInit();
    stats.StatsInit();
    rating.RateGameInit();
    // Mounting follows camera.Init, which deals with the cameras and their mounts. From here on
    // the menu and the game move the camera by giving it another parent, as StartNewGame and
    // QuitToMainMenu do.
    camera.MountCamera();
    // Passes the controller's own object, because the effects source sits on it; the music source
    // is on an object of its own, "Music".
    audio.Init(gameObject);
    // Settings is linked to the audio subsystem, so its controls are set up only after the sound
    // sources have been looked up.
    settings.InitControls();
    levels.LevelUpSystemInit();
    screens.MenuSystemInit();
    // Set last, because Update does nothing without it. If an exception escapes one of the steps
    // above, the flag stays false and no frame step runs on half-initialised subsystems. New
    // start-up steps belong above this line.
    startupComplete = true;
}

void MainScript::OnApplicationPause(bool paused) {
    // Coming back to the foreground changes nothing here: a game paused on the way out stays
    // paused until the player resumes it, so the clock does not run on while they find their
    // place.
    if (!paused) return;
    // The flags are tested as well as the screen because SwitchScreen only records a request, and
    // curScreen stays InGame until the hide phase ends. Without the bGamePaused test, leaving the
    // app in that gap would request the pause a second time; without the bGameComplete test, a
    // game that has just ended would be treated as running.
    if (screens.curScreen == SCREENS::InGame && !flow.bGamePaused && !flow.bGameComplete) flow.PauseGameFunction();
    // Saves on every move to the background, whatever the screen, because a mobile system may end
    // a background app without another callback. It comes after the pause so that the record is
    // written with the game already stopped.
    ctx.Save();
}

// The two gates are independent: levelLoadingDone tells that the first-launch overlay is gone,
// startupComplete that Start reached its end, and either may come last. The quality hold is given
// anew each frame, above the early return for the ball selection, so it cannot stay stuck. In a
// game, check values of 0, 0, 1, 0, 0 hold the quality; once all five are 0, or another screen
// shows, the next frame releases it.
void MainScript::Update() {
    // Nothing moves until the first-launch overlay is gone.
    if (!ctx.levelLoadingDone || !startupComplete) return;
    // The picture's quality does not change while a thrown ball is in the air.
    engine::FrameBudgetGovernor::Current().Hold(screens.curScreen == SCREENS::InGame &&
                                                std::ranges::any_of(scoring.ballMissedCheckArray, [](int b) { return b != 0; }));
    // Comes before the other steps because the screen system is what carries out pending requests.
    // When a switch ends in this frame, the curScreen tests below already see the new screen. The
    // steps from here to the ball-selection test run on every screen, paused or not, so the music
    // goes on in the menus and on the pause screen.
    screens.UpdateMenuSystem();
    audio.MusicStep();
    flow.EnterNameStep();
    // Reacts to the key's release, so holding it down does not step back through several screens.
    // It is handled before the tests below, so a pause or screen request made by the handler
    // already counts for the rest of this frame.
    if (engine::Input::GetKeyUp(engine::Key::Escape)) back.BackButtonFunctions();
    camera.CameraFovBasketAndRingsStep();
    // While the selection is open it has the rest of the frame to itself. The return skips the
    // throw step, so a swipe through the ball designs cannot also throw a ball, and it skips the
    // scorecard step, the help tap and the camera glide too.
    if (ctx.bBallSelectionActive) {
        ballSelection.BallSelectionUpdate();
        return;
    }
    // The scorecard is wired to the context alone and has no link to the game flow, so it is told
    // here whether the game is over. The step is skipped while the scorecard is inactive.
    if (scorecard.scorecardActive) scorecard.ScorecardStep(flow.bGameComplete);
    // Touches become throws only in a running game. The screen alone is not enough: after a pause
    // or the end of a game curScreen stays InGame until the hide phase is over, and during those
    // frames the two flags keep a touch from throwing a ball.
    if (screens.curScreen == SCREENS::InGame && !flow.bGamePaused && !flow.bGameComplete) {
        throwInput.ThrowTouchStep();
    } else if (screens.curScreen == SCREENS::Help && engine::Input::touchEnded()) {
        // On the help screen a finished touch counts as a step back, through the same handler as
        // the Escape key, so both ways of closing the screen behave alike.
        back.BackButtonFunctions();
    }
    // Runs after the input steps and also while the game is paused or a menu shows, so a glide
    // begun by a change of the camera's parent can finish there.
    camera.CameraGlideStep();
}

// Builds the table that ties published names to members. The strings are what the outside uses:
// renaming a C++ member is harmless as long as its string stays, while changing a string breaks
// whoever looks it up. Methods need the same care, since Invoke and DoThisAfterAnim pass plain
// strings that the compiler cannot check. GameCompleteEvent, for instance, schedules
// "ShowGameOverBtnsInvoke" for 2 seconds later, and that text has to match its entry here. A new
// scheduled method needs an entry as well. Entries made with Static belong to no single
// controller.
void MainScript::Reflect() {
    // Every field of every subsystem under its own name; references by object path.
    // consoleMobileKeyboard is a handle of the system keyboard, not a scene object,
    // and is not published.
    engine::RegisterType<MainScript>()
        // GameContext
        .Static("screenWidth", &GameContext::screenWidth)
        .Static("screenHeight", &GameContext::screenHeight)
        .Field("screenMul", &MainScript::ctx, &GameContext::screenMul)
        .Field("bIsLongDevice", &MainScript::ctx, &GameContext::bIsLongDevice)
        .Static("startupCounter", &GameContext::startupCounter)
        .Static("ywPlayerStaticID", &GameContext::ywPlayerStaticID)
        .Field("saveData", &MainScript::ctx, &GameContext::saveData)
        .Field("gameMode", &MainScript::ctx, &GameContext::gameMode)
        .Field("levelLoadingDone", &MainScript::ctx, &GameContext::levelLoadingDone)
        .Field("bBallSelectionActive", &MainScript::ctx, &GameContext::bBallSelectionActive)
        // Stats
        .Field("timeAlreadySaved", &MainScript::stats, &Stats::timeAlreadySaved)
        .Field("statsUITitlesArray", &MainScript::stats, &Stats::statsUITitlesArray)
        .Field("statsUIValuesArray", &MainScript::stats, &Stats::statsUIValuesArray)
        // GameFlow
        .Field("playerCount", &MainScript::flow, &GameFlow::playerCount)
        .Field("throwCount", &MainScript::flow, &GameFlow::throwCount)
        .Field("bGamePaused", &MainScript::flow, &GameFlow::bGamePaused)
        .Field("bGameComplete", &MainScript::flow, &GameFlow::bGameComplete)
        .Field("playingFirstRound", &MainScript::flow, &GameFlow::playingFirstRound)
        .Field("enterNamePlayerBtnTexts", &MainScript::flow, &GameFlow::enterNamePlayerBtnTexts)
        .Field("enterNamePlayerErrObjs", &MainScript::flow, &GameFlow::enterNamePlayerErrObjs)
        .Field("enterNameErrorObj", &MainScript::flow, &GameFlow::enterNameErrorObj)
        .Field("keyboardScrptComp", &MainScript::flow, &GameFlow::keyboardScrptComp)
        // Scoring
        .Field("playerScoresArray", &MainScript::scoring, &Scoring::playerScoresArray)
        .Field("endlessLives", &MainScript::scoring, &Scoring::endlessLives)
        .Field("ttCurrentTime", &MainScript::scoring, &Scoring::ttCurrentTime)
        .Field("ballFireActive", &MainScript::scoring, &Scoring::ballFireActive)
        .Field("ballEnteredUpperDunkTrigger", &MainScript::scoring, &Scoring::ballEnteredUpperDunkTrigger)
        .Field("ballCollidedBasketRing", &MainScript::scoring, &Scoring::ballCollidedBasketRing)
        .Field("ballMissedCheckArray", &MainScript::scoring, &Scoring::ballMissedCheckArray)
        .Field("basketStreak", &MainScript::scoring, &Scoring::basketStreak)
        .Field("scoreMultiplier", &MainScript::scoring, &Scoring::scoreMultiplier)
        .Field("scoreFireMultiplier", &MainScript::scoring, &Scoring::scoreFireMultiplier)
        .Field("basketFireActive", &MainScript::scoring, &Scoring::basketFireActive)
        .Field("basketFireTimer", &MainScript::scoring, &Scoring::basketFireTimer)
        // ThrowInput
        .Field("ballToThrow", &MainScript::throwInput, &ThrowInput::ballToThrow)
        .Field("prevBallPos", &MainScript::throwInput, &ThrowInput::prevBallPos)
        .Field("endBallPos", &MainScript::throwInput, &ThrowInput::endBallPos)
        .Field("pauseBtnSize", &MainScript::throwInput, &ThrowInput::pauseBtnSize)
        .Field("layerMaskBalls", &MainScript::throwInput, &ThrowInput::layerMaskBalls)
        // GameComplete
        .Field("gmOverPanelDraw", &MainScript::results, &GameComplete::gmOverPanelDraw)
        .Field("gmOverPanelSinglePlayer", &MainScript::results, &GameComplete::gmOverPanelSinglePlayer)
        .Field("gmOverPanelVsCPU", &MainScript::results, &GameComplete::gmOverPanelVsCPU)
        .Field("gmOverPanelPassNPlay", &MainScript::results, &GameComplete::gmOverPanelPassNPlay)
        .Field("gmOverSinglePlayerTitleText", &MainScript::results,
               &GameComplete::gmOverSinglePlayerTitleText)
        .Field("gmOverSinglePlayerScoreText", &MainScript::results,
               &GameComplete::gmOverSinglePlayerScoreText)
        .Field("gmOverSinglePlayerScoreBestText", &MainScript::results,
               &GameComplete::gmOverSinglePlayerScoreBestText)
        .Field("gmOverSPNewBestScore", &MainScript::results, &GameComplete::gmOverSPNewBestScore)
        .Field("gmOverButtonsParent", &MainScript::results, &GameComplete::gmOverButtonsParent)
        .Field("gmOverLoadingRound", &MainScript::results, &GameComplete::gmOverLoadingRound)
        .Field("gmOverParticlesParent", &MainScript::results, &GameComplete::gmOverParticlesParent)
        // CameraRig
        .Field("cameraObjCamera", &MainScript::camera, &CameraRig::cameraObjCamera)
        .Field("cameraFXCamera", &MainScript::camera, &CameraRig::cameraFXCamera)
        .Field("cameraUICamera", &MainScript::camera, &CameraRig::cameraUICamera)
        .Field("cameraBallSelectCamera", &MainScript::camera, &CameraRig::cameraBallSelectCamera)
        .Field("cameraObjTransform", &MainScript::camera, &CameraRig::cameraObjTransform)
        .Field("camParentObjMainMenuTransform", &MainScript::camera,
               &CameraRig::camParentObjMainMenuTransform)
        .Field("camParentObjInGameTransform", &MainScript::camera, &CameraRig::camParentObjInGameTransform)
        .Field("camLocalPosVel", &MainScript::camera, &CameraRig::camLocalPosVel)
        .Field("camLocalRotVel", &MainScript::camera, &CameraRig::camLocalRotVel)
        .Field("cameraAnimSpeed", &MainScript::camera, &CameraRig::cameraAnimSpeed)
        .Field("CAM_MENU_PARENT_DEFAULT_POS", &MainScript::camera, &CameraRig::CAM_MENU_PARENT_DEFAULT_POS)
        .Field("CAM_MENU_PARENT_DEFAULT_ROT", &MainScript::camera, &CameraRig::CAM_MENU_PARENT_DEFAULT_ROT)
        .Field("calculatedFovForLongDevices", &MainScript::camera, &CameraRig::calculatedFovForLongDevices)
        .Field("targetCameraFOV", &MainScript::camera, &CameraRig::targetCameraFOV)
        .Field("camFovAnimVel", &MainScript::camera, &CameraRig::camFovAnimVel)
        .Field("basketParentTrans", &MainScript::camera, &CameraRig::basketParentTrans)
        .Field("bMoveBasket", &MainScript::camera, &CameraRig::bMoveBasket)
        .Field("moveBasketSpeed", &MainScript::camera, &CameraRig::moveBasketSpeed)
        .Field("moveBasketVel", &MainScript::camera, &CameraRig::moveBasketVel)
        .Field("basketMoveScheduled", &MainScript::camera, &CameraRig::basketMoveScheduled)
        .Field("rotateRingTrans1", &MainScript::camera, &CameraRig::rotateRingTrans1)
        .Field("rotateRingTrans2", &MainScript::camera, &CameraRig::rotateRingTrans2)
        .Field("igMoveBasketToggle", &MainScript::camera, &CameraRig::igMoveBasketToggle)
        // Scorecard
        .Field("igScorePlaceArray", &MainScript::scorecard, &Scorecard::igScorePlaceArray)
        .Field("igScoreTitleArray", &MainScript::scorecard, &Scorecard::igScoreTitleArray)
        .Field("igScoreTextArray", &MainScript::scorecard, &Scorecard::igScoreTextArray)
        .Field("scorecardObj", &MainScript::scorecard, &Scorecard::scorecardObj)
        .Field("scorecardParentRectTransform", &MainScript::scorecard,
               &Scorecard::scorecardParentRectTransform)
        .Field("scorecardArrowTransform", &MainScript::scorecard, &Scorecard::scorecardArrowTransform)
        .Field("scorecardTargetPosY", &MainScript::scorecard, &Scorecard::scorecardTargetPosY)
        .Field("scorecardActive", &MainScript::scorecard, &Scorecard::scorecardActive)
        .Field("scorecardAnimValue", &MainScript::scorecard, &Scorecard::scorecardAnimValue)
        .Field("scorecardAnimTarget", &MainScript::scorecard, &Scorecard::scorecardAnimTarget)
        .Field("scorecardAnimVel", &MainScript::scorecard, &Scorecard::scorecardAnimVel)
        .Field("termDisplayObj", &MainScript::scorecard, &Scorecard::termDisplayObj)
        .Field("termsScriptComp", &MainScript::scorecard, &Scorecard::termsScriptComp)
        // Court
        .Field("ballsSharedMaterialRenderer", &MainScript::court, &Court::ballsSharedMaterialRenderer)
        .Field("ballsRigidbodyArray", &MainScript::court, &Court::ballsRigidbodyArray)
        .Field("ballsTransformArray", &MainScript::court, &Court::ballsTransformArray)
        .Field("ballFireParticles", &MainScript::court, &Court::ballFireParticles)
        .Field("ballsTextures", &MainScript::court, &Court::ballsTextures)
        .Field("levelParentObj", &MainScript::court, &Court::levelParentObj)
        .Field("basketFireParticle", &MainScript::court, &Court::basketFireParticle)
        .Field("basketPerfectParticle", &MainScript::court, &Court::basketPerfectParticle)
        .Field("chainLightsFullParticle", &MainScript::court, &Court::chainLightsFullParticle)
        .Field("chainLightsOnlyLeftParticle", &MainScript::court, &Court::chainLightsOnlyLeftParticle)
        // GameAudio
        .Field("thisAudioSource", &MainScript::audio, &GameAudio::thisAudioSource)
        .Field("musicAudioSource", &MainScript::audio, &GameAudio::musicAudioSource)
        .Field("musicArray", &MainScript::audio, &GameAudio::musicArray)
        .Field("playNextTrack", &MainScript::audio, &GameAudio::playNextTrack)
        .Field("perfectBasketSound", &MainScript::audio, &GameAudio::perfectBasketSound)
        .Field("basketCollideSounds", &MainScript::audio, &GameAudio::basketCollideSounds)
        .Field("basketPassSounds", &MainScript::audio, &GameAudio::basketPassSounds)
        .Field("ballCollideSounds", &MainScript::audio, &GameAudio::ballCollideSounds)
        .Field("gameCompleteSound", &MainScript::audio, &GameAudio::gameCompleteSound)
        .Field("gameCompleteMusic", &MainScript::audio, &GameAudio::gameCompleteMusic)
        // ScreenSystem
        .Field("screensObjArray", &MainScript::screens, &ScreenSystem::screensObjArray)
        .Field("curScreen", &MainScript::screens, &ScreenSystem::curScreen)
        .Field("prevScreen", &MainScript::screens, &ScreenSystem::prevScreen)
        .Field("screenToGoAfterMenuAnim", &MainScript::screens, &ScreenSystem::screenToGoAfterMenuAnim)
        .Field("btnAnimVel", &MainScript::screens, &ScreenSystem::btnAnimVel)
        .Field("btnAnimTarget", &MainScript::screens, &ScreenSystem::btnAnimTarget)
        .Field("whatToDoAfterMenuAnim", &MainScript::screens, &ScreenSystem::whatToDoAfterMenuAnim)
        .Field("gameNameTargetPos", &MainScript::screens, &ScreenSystem::gameNameTargetPos)
        .Field("gameNameVel", &MainScript::screens, &ScreenSystem::gameNameVel)
        .Static("bAnimateGui", &ScreenSystem::bAnimateGui)
        .Static("btnAnimValue", &ScreenSystem::btnAnimValue)
        .Static("gameNamePos", &ScreenSystem::gameNamePos)
        // BackButton
        .Field("msgBoxMessageText", &MainScript::back, &BackButton::msgBoxMessageText)
        .Field("msgBoxBtnObjs", &MainScript::back, &BackButton::msgBoxBtnObjs)
        .Field("msgBoxBtnTexts", &MainScript::back, &BackButton::msgBoxBtnTexts)
        .Field("msgConfirmCallbacks", &MainScript::back, &BackButton::msgConfirmCallbacks)
        // MainScript
        // BallSelection
        .Field("ballSelectionParentObj", &MainScript::ballSelection, &BallSelection::ballSelectionParentObj)
        .Field("ballSelectionObj", &MainScript::ballSelection, &BallSelection::ballSelectionObj)
        .Field("ballSelectedObj", &MainScript::ballSelection, &BallSelection::ballSelectedObj)
        .Field("ballSelBallsTransArray", &MainScript::ballSelection, &BallSelection::ballSelBallsTransArray)
        .Field("ballSelInnerBallsRend", &MainScript::ballSelection, &BallSelection::ballSelInnerBallsRend)
        .Field("ballSelRotationVel", &MainScript::ballSelection, &BallSelection::ballSelRotationVel)
        .Field("ballSelRotationTarget", &MainScript::ballSelection, &BallSelection::ballSelRotationTarget)
        .Field("ballSelBallRotateSpeed", &MainScript::ballSelection, &BallSelection::ballSelBallRotateSpeed)
        .Field("showBallSelectHelp", &MainScript::ballSelection, &BallSelection::showBallSelectHelp)
        .Field("randomBallToggleComponent", &MainScript::ballSelection, &BallSelection::randomBallToggleComponent)
        .Field("ballSelSwiped", &MainScript::ballSelection, &BallSelection::ballSelSwiped)
        .Field("curX", &MainScript::ballSelection, &BallSelection::curX)
        .Field("prevX", &MainScript::ballSelection, &BallSelection::prevX)
        .Field("ballSelectLeftArrow", &MainScript::ballSelection, &BallSelection::ballSelectLeftArrow)
        .Field("ballSelectRightArrow", &MainScript::ballSelection, &BallSelection::ballSelectRightArrow)
        .Field("ballSelectOkBtnText", &MainScript::ballSelection, &BallSelection::ballSelectOkBtnText)
        .Field("ballSelectSetTitleText", &MainScript::ballSelection, &BallSelection::ballSelectSetTitleText)
        .Field("ballsLockedObj", &MainScript::ballSelection, &BallSelection::ballsLockedObj)
        .Field("ballsSelHelpHandObj", &MainScript::ballSelection, &BallSelection::ballsSelHelpHandObj)
        .Field("ballSelRawImgRectTrans", &MainScript::ballSelection, &BallSelection::ballSelRawImgRectTrans)
        .Field("ballSelRawImage", &MainScript::ballSelection, &BallSelection::ballSelRawImage)
        // Levels
        .Field("lusCurXp", &MainScript::levels, &Levels::lusCurXp)
        .Field("lusProgSpeed", &MainScript::levels, &Levels::lusProgSpeed)
        .Field("multiplierMainMenuText", &MainScript::levels, &Levels::multiplierMainMenuText)
        .Field("levelMainMenuText", &MainScript::levels, &Levels::levelMainMenuText)
        .Field("levelUpMainMenuImageComp", &MainScript::levels, &Levels::levelUpMainMenuImageComp)
        .Field("levelGameOverText", &MainScript::levels, &Levels::levelGameOverText)
        .Field("levelGameOverParticle", &MainScript::levels, &Levels::levelGameOverParticle)
        .Field("levelUpGameOverImageComp", &MainScript::levels, &Levels::levelUpGameOverImageComp)
        .Field("levelUpProgParticleParentTrans", &MainScript::levels, &Levels::levelUpProgParticleParentTrans)
        .Field("levelUpProgParticleSystem", &MainScript::levels, &Levels::levelUpProgParticleSystem)
        .Field("levelUpProgParticleGroupWidth", &MainScript::levels, &Levels::levelUpProgParticleGroupWidth)
        .Field("gmOverXPTextTrans", &MainScript::levels, &Levels::gmOverXPTextTrans)
        .Field("gmOverXPTextCanvasGrp", &MainScript::levels, &Levels::gmOverXPTextCanvasGrp)
        .Field("gmOverXPTextText", &MainScript::levels, &Levels::gmOverXPTextText)
        // Leaderboard
        .Field("ywHighScoresComp", &MainScript::leaderboard, &Leaderboard::ywHighScoresComp)
        .Field("leaderboardBtnBadge", &MainScript::leaderboard, &Leaderboard::leaderboardBtnBadge)
        // MainScript
        .Field("startupComplete", &MainScript::startupComplete)
        // FirstLaunch
        .Field("firstLoadingParentObj", &MainScript::firstLaunch, &FirstLaunch::firstLoadingParentObj)
        .Field("firstLoadingLoadingGroup", &MainScript::firstLaunch, &FirstLaunch::firstLoadingLoadingGroup)
        .Field("firstLoadingConsentGroup", &MainScript::firstLaunch, &FirstLaunch::firstLoadingConsentGroup)
        .Field("isGDPRApplicable", &MainScript::firstLaunch, &FirstLaunch::isGDPRApplicable)
        // Rating
        .Field("alreadyAskedToRate", &MainScript::rating, &Rating::alreadyAskedToRate)
        // Console
        .Field("consoleTapCount", &MainScript::console, &Console::consoleTapCount)
        .Field("consoleInputCmdField", &MainScript::console, &Console::consoleInputCmdField)
        .Field("consoleDebugDataField", &MainScript::console, &Console::consoleDebugDataField)
        .Field("consoleOutputStr", &MainScript::console, &Console::consoleOutputStr)
        // Methods that scheduled calls name.
        .Method("EnableBallsInvoke", &MainScript::EnableBallsInvoke)
        .Method("TTTimerInvoke", &MainScript::TTTimerInvoke)
        .Method("StopBasketFireInvoke", &MainScript::StopBasketFireInvoke)
        .Method("HidePracticePerfectDunkInvoke", &MainScript::HidePracticePerfectDunkInvoke)
        .Method("ShowGameOverBtnsInvoke", &MainScript::ShowGameOverBtnsInvoke)
        .Method("LevelProgressGameOverInvoke", &MainScript::LevelProgressGameOverInvoke)
        .Method("LevelUpXPInvoke", &MainScript::LevelUpXPInvoke)
        .Method("ResumeGameFunction", &MainScript::ResumeGameFunction)
        .Method("CallbackQuit", &MainScript::CallbackQuit)
        .Method("LevelLoadingFinishedContinue", &MainScript::LevelLoadingFinishedContinue)
        .Method("ShowBallSelection", &MainScript::ShowBallSelection)
        .Method("OnBallSelectionActive", &MainScript::OnBallSelectionActive)
        .Method("HideBallSelection", &MainScript::HideBallSelection);
}

}  // namespace game
