// MainScript: construction, the creation step, the start-up sequence, the
// frame step, the scene lookups of the game world, the shared services
// (DebugLog, PlaySoundFX) and the registration of the controller's fields
// and named methods.
#include "src/game/main_script.h"

#include "engine/audio/audio_source.h"
#include "engine/core/content_error.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/blur_effect.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"
#include "src/game/scene_lookup.h"
#include "src/online/high_scores_script.h"
#include "src/ui/components/keyboard_script.h"
#include "src/ui/components/term_script.h"

namespace game {

using engine::GameObject;
using engine::Require;

MainScript::MainScript() {
    const engine::Display* display = engine::Display::Current();
    pauseBtnSize = (display ? static_cast<float>(display->Width()) : 540.0f) / 6.4f;
}

void MainScript::DebugLogText(const std::string& value, const std::string& typeVal) {
    if (typeVal == "error") {
        engine::Log::Error("YW Error: " + value);
    } else {
        engine::Log::Info("YW Debug: " + value);
    }
}

void MainScript::PlaySoundFX(const std::shared_ptr<engine::AudioClip>& sClip, float vol) {
    if (!saveData.soundEnabled || !thisAudioSource || !sClip) return;
    thisAudioSource->SetVolume(vol);
    thisAudioSource->PlayOneShot(sClip);
}

void MainScript::Awake() {
    LoadSavedData();
    FirstLaunchCreationStep();
}

void MainScript::Start() {
    engine::Time::timeScale = 1;
    const engine::Display* display = engine::Display::Current();
    screenWidth = display ? static_cast<float>(display->Width()) : 540.0f;
    screenHeight = display ? static_cast<float>(display->Height()) : 960.0f;
    screenMul = screenWidth / screenRefWidth;
    SetupUIFunctions();
    ComponentAt<engine::Text>("Canvas/AllParent/About/BG/TextGroup/Version")->SetText(std::string("v") + APP_VERSION);
    ywHighScoresComp = ComponentAt<HighScoresScript>("HighScoresScriptObj");
    ywHighScoresComp->Init(saveData.perfectDunks, saveData.playerNames[0]);
    keyboardScrptComp = ComponentAt<KeyboardScript>("Canvas/AllParent/Keyboard");
    keyboardScrptComp->Init();
    LongScreenTest();
    ConsoleInit();
    FindSceneObjectsAndComponents();
    FindUIObjectsAndComponents();
    if (bIsLongDevice) CalculateFovForLongDevices();
    StatsInit();
    RateGameInit();
    CAM_MENU_PARENT_DEFAULT_POS = camParentObjMainMenuTransform->position();
    CAM_MENU_PARENT_DEFAULT_ROT = camParentObjMainMenuTransform->eulerAngles();
    cameraObjTransform->SetPosition({0, 3, -9});
    cameraObjTransform->SetRotation(engine::IdentityRotation());
    cameraObjTransform->SetParent(camParentObjMainMenuTransform, true);
    thisAudioSource = Require(gameObject->GetComponent<engine::AudioSource>(), "AudioSource on MainScriptObj");
    musicAudioSource = ComponentAt<engine::AudioSource>("Music");
    ComponentAt<engine::Toggle>("Canvas/AllParent/Settings/SoundEnabled")->SetIsOn(saveData.soundEnabled);
    ComponentAt<engine::Slider>("Canvas/AllParent/Settings/MusicSlider")->SetValue(saveData.musicVolVal);
    SetMenuMusicVol(MUSIC_VOL_MULTIPLIER_MENU);
    LevelUpSystemInit();
    MenuSystemInit();
    startupComplete = true;
}

void MainScript::FindSceneObjectsAndComponents() {
    ballsSharedMaterialRenderer = ComponentAt<engine::MeshRenderer>("BallsParent/0/ballMesh");
    for (int i = 0; i < TOTAL_INGAME_BALLS; ++i) {
        const std::string path = "BallsParent/" + std::to_string(i);
        ballsRigidbodyArray[i] = ComponentAt<engine::Rigidbody>(path);
        ballsTransformArray[i] = ballsRigidbodyArray[i]->transform();
        ballFireParticles[i] = ComponentAt<engine::ParticleSystem>(path + "/FireParticle");
        ballsTransformArray[i]->gameObject->SetActive(false);
    }
    Invoke("EnableBallsInvoke", 2.0f);
    cameraObjCamera = ComponentAt<engine::Camera>("Camera");
    cameraObjTransform = cameraObjCamera->transform();
    cameraFXCamera = ComponentAt<engine::Camera>("Camera/CameraFX");
    cameraUICamera = ComponentAt<engine::Camera>("UICamera");
    cameraBallSelectCamera = ComponentAt<engine::Camera>("BallSelectionParent/cameraBallSelect");
    camParentObjMainMenuTransform = ObjectAt("cameraParentMainMenu")->transform();
    camParentObjInGameTransform = ObjectAt("cameraParentInGame")->transform();
    levelParentObj = ObjectAt("LevelParent");
    rotateRingTrans1 = ObjectAt("LevelParent/rotateRing1")->transform();
    rotateRingTrans2 = ObjectAt("LevelParent/rotateRing2")->transform();
    basketParentTrans = ObjectAt("BasketRingJoint")->transform();
    basketFireParticle = ComponentAt<engine::ParticleSystem>("BasketRingJoint/basketRing/FireParticle");
    basketPerfectParticle = ComponentAt<engine::ParticleSystem>("BasketRingJoint/basketRing/PerfectParticle");
    chainLightsFullParticle = ComponentAt<engine::ParticleSystem>("LevelParent/Particles/ChainLightsFull");
    chainLightsOnlyLeftParticle = ComponentAt<engine::ParticleSystem>("LevelParent/Particles/ChainLightsOnlyLeft");
    chainLightsFullParticle->Stop();
    chainLightsOnlyLeftParticle->Play();
}

void MainScript::EnableBallsInvoke() {
    for (int i = 0; i < TOTAL_INGAME_BALLS; ++i) ballsTransformArray[i]->gameObject->SetActive(true);
}

void MainScript::Update() {
    // A start-up stopped by a missing scene object (already reported) leaves
    // the controller without its references: the frame step cannot run.
    if (!levelLoadingDone || !startupComplete) return;
    UpdateMenuSystem();
    if (saveData.musicVolVal > 0 && !musicAudioSource->isPlaying() && playNextTrack && !musicArray.empty()) {
        musicAudioSource->clip = musicArray[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(musicArray.size())))];
        musicAudioSource->Play();
    }
    if (curScreen == SCREENS::EnterName && engine::Input::touchBegan()) enterNameErrorObj->SetActive(false);
    if (engine::Input::GetKeyUp(engine::Key::Escape)) BackButtonFunctions();
    CameraFovBasketAndRingsStep();
    if (scorecardActive) ScorecardStep();
    if (curScreen == SCREENS::InGame && !bGamePaused && !bGameComplete) {
        ThrowTouchStep();
    } else if (curScreen == SCREENS::Help && engine::Input::touchEnded()) {
        BackButtonFunctions();
    }
    CameraGlideStep();
}

void MainScript::Reflect() {
    engine::RegisterType<MainScript>()
        // Every field, scene-set and code-set; references by object path.
        .Field("startupComplete", &MainScript::startupComplete)
        .Static("screenWidth", &MainScript::screenWidth)
        .Static("screenHeight", &MainScript::screenHeight)
        .Field("screenMul", &MainScript::screenMul)
        .Field("bIsLongDevice", &MainScript::bIsLongDevice)
        .Static("startupCounter", &MainScript::startupCounter)
        .Static("ywPlayerStaticID", &MainScript::ywPlayerStaticID)
        .Field("saveData", &MainScript::saveData)
        .Field("timeAlreadySaved", &MainScript::timeAlreadySaved)
        .Field("gameMode", &MainScript::gameMode)
        .Field("playerCount", &MainScript::playerCount)
        .Field("currentTurn", &MainScript::currentTurn)
        .Field("playerScoresArray", &MainScript::playerScoresArray)
        .Field("throwCount", &MainScript::throwCount)
        .Field("bGamePaused", &MainScript::bGamePaused)
        .Field("bGameComplete", &MainScript::bGameComplete)
        .Field("playingFirstRound", &MainScript::playingFirstRound)
        .Field("endlessLives", &MainScript::endlessLives)
        .Field("ttCurrentTime", &MainScript::ttCurrentTime)
        .Field("ballToThrow", &MainScript::ballToThrow)
        .Field("prevBallPos", &MainScript::prevBallPos)
        .Field("endBallPos", &MainScript::endBallPos)
        .Field("pauseBtnSize", &MainScript::pauseBtnSize)
        .Field("layerMaskBalls", &MainScript::layerMaskBalls)
        .Field("ballFireActive", &MainScript::ballFireActive)
        .Field("ballEnteredUpperDunkTrigger", &MainScript::ballEnteredUpperDunkTrigger)
        .Field("ballCollidedBasketRing", &MainScript::ballCollidedBasketRing)
        .Field("ballMissedCheckArray", &MainScript::ballMissedCheckArray)
        .Field("basketStreak", &MainScript::basketStreak)
        .Field("scoreMultiplier", &MainScript::scoreMultiplier)
        .Field("scoreFireMultiplier", &MainScript::scoreFireMultiplier)
        .Field("basketFireActive", &MainScript::basketFireActive)
        .Field("basketFireTimer", &MainScript::basketFireTimer)
        .Field("gmOverPanelDraw", &MainScript::gmOverPanelDraw)
        .Field("gmOverPanelSinglePlayer", &MainScript::gmOverPanelSinglePlayer)
        .Field("gmOverPanelVsCPU", &MainScript::gmOverPanelVsCPU)
        .Field("gmOverPanelPassNPlay", &MainScript::gmOverPanelPassNPlay)
        .Field("gmOverSinglePlayerTitleText", &MainScript::gmOverSinglePlayerTitleText)
        .Field("gmOverSinglePlayerScoreText", &MainScript::gmOverSinglePlayerScoreText)
        .Field("gmOverSinglePlayerScoreBestText", &MainScript::gmOverSinglePlayerScoreBestText)
        .Field("gmOverSPNewBestScore", &MainScript::gmOverSPNewBestScore)
        .Field("gmOverButtonsParent", &MainScript::gmOverButtonsParent)
        .Field("gmOverLoadingRound", &MainScript::gmOverLoadingRound)
        .Field("gmOverParticlesParent", &MainScript::gmOverParticlesParent)
        .Field("cameraObjCamera", &MainScript::cameraObjCamera)
        .Field("cameraFXCamera", &MainScript::cameraFXCamera)
        .Field("cameraUICamera", &MainScript::cameraUICamera)
        .Field("cameraBallSelectCamera", &MainScript::cameraBallSelectCamera)
        .Field("cameraObjTransform", &MainScript::cameraObjTransform)
        .Field("camParentObjMainMenuTransform", &MainScript::camParentObjMainMenuTransform)
        .Field("camParentObjInGameTransform", &MainScript::camParentObjInGameTransform)
        .Field("camLocalPosVel", &MainScript::camLocalPosVel)
        .Field("camLocalRotVel", &MainScript::camLocalRotVel)
        .Field("cameraAnimSpeed", &MainScript::cameraAnimSpeed)
        .Field("CAM_MENU_PARENT_DEFAULT_POS", &MainScript::CAM_MENU_PARENT_DEFAULT_POS)
        .Field("CAM_MENU_PARENT_DEFAULT_ROT", &MainScript::CAM_MENU_PARENT_DEFAULT_ROT)
        .Field("calculatedFovForLongDevices", &MainScript::calculatedFovForLongDevices)
        .Field("targetCameraFOV", &MainScript::targetCameraFOV)
        .Field("camFovAnimVel", &MainScript::camFovAnimVel)
        .Field("basketParentTrans", &MainScript::basketParentTrans)
        .Field("bMoveBasket", &MainScript::bMoveBasket)
        .Field("moveBasketSpeed", &MainScript::moveBasketSpeed)
        .Field("moveBasketVel", &MainScript::moveBasketVel)
        .Field("basketMoveScheduled", &MainScript::basketMoveScheduled)
        .Field("rotateRingTrans1", &MainScript::rotateRingTrans1)
        .Field("rotateRingTrans2", &MainScript::rotateRingTrans2)
        .Field("igMoveBasketToggle", &MainScript::igMoveBasketToggle)
        .Field("igScorePlaceArray", &MainScript::igScorePlaceArray)
        .Field("igScoreTitleArray", &MainScript::igScoreTitleArray)
        .Field("igScoreTextArray", &MainScript::igScoreTextArray)
        .Field("scorecardObj", &MainScript::scorecardObj)
        .Field("scorecardParentRectTransform", &MainScript::scorecardParentRectTransform)
        .Field("scorecardArrowTransform", &MainScript::scorecardArrowTransform)
        .Field("scorecardTargetPosY", &MainScript::scorecardTargetPosY)
        .Field("scorecardActive", &MainScript::scorecardActive)
        .Field("scorecardAnimValue", &MainScript::scorecardAnimValue)
        .Field("scorecardAnimTarget", &MainScript::scorecardAnimTarget)
        .Field("scorecardAnimVel", &MainScript::scorecardAnimVel)
        .Field("termDisplayObj", &MainScript::termDisplayObj)
        .Field("termsScriptComp", &MainScript::termsScriptComp)
        .Field("ballsSharedMaterialRenderer", &MainScript::ballsSharedMaterialRenderer)
        .Field("ballsRigidbodyArray", &MainScript::ballsRigidbodyArray)
        .Field("ballsTransformArray", &MainScript::ballsTransformArray)
        .Field("ballFireParticles", &MainScript::ballFireParticles)
        .Field("ballsTextures", &MainScript::ballsTextures)
        .Field("levelParentObj", &MainScript::levelParentObj)
        .Field("basketFireParticle", &MainScript::basketFireParticle)
        .Field("basketPerfectParticle", &MainScript::basketPerfectParticle)
        .Field("chainLightsFullParticle", &MainScript::chainLightsFullParticle)
        .Field("chainLightsOnlyLeftParticle", &MainScript::chainLightsOnlyLeftParticle)
        .Field("thisAudioSource", &MainScript::thisAudioSource)
        .Field("musicAudioSource", &MainScript::musicAudioSource)
        .Field("musicArray", &MainScript::musicArray)
        .Field("playNextTrack", &MainScript::playNextTrack)
        .Field("perfectBasketSound", &MainScript::perfectBasketSound)
        .Field("basketCollideSounds", &MainScript::basketCollideSounds)
        .Field("basketPassSounds", &MainScript::basketPassSounds)
        .Field("ballCollideSounds", &MainScript::ballCollideSounds)
        .Field("gameCompleteSound", &MainScript::gameCompleteSound)
        .Field("gameCompleteMusic", &MainScript::gameCompleteMusic)
        .Field("screensObjArray", &MainScript::screensObjArray)
        .Field("curScreen", &MainScript::curScreen)
        .Field("prevScreen", &MainScript::prevScreen)
        .Field("screenToGoAfterMenuAnim", &MainScript::screenToGoAfterMenuAnim)
        .Field("btnAnimVel", &MainScript::btnAnimVel)
        .Field("btnAnimTarget", &MainScript::btnAnimTarget)
        .Field("whatToDoAfterMenuAnim", &MainScript::whatToDoAfterMenuAnim)
        .Field("gameNameTargetPos", &MainScript::gameNameTargetPos)
        .Field("gameNameVel", &MainScript::gameNameVel)
        .Static("bAnimateGui", &MainScript::bAnimateGui)
        .Static("btnAnimValue", &MainScript::btnAnimValue)
        .Static("gameNamePos", &MainScript::gameNamePos)
        .Field("msgBoxMessageText", &MainScript::msgBoxMessageText)
        .Field("msgBoxBtnObjs", &MainScript::msgBoxBtnObjs)
        .Field("msgBoxBtnTexts", &MainScript::msgBoxBtnTexts)
        .Field("msgConfirmCallbacks", &MainScript::msgConfirmCallbacks)
        .Field("enterNamePlayerBtnTexts", &MainScript::enterNamePlayerBtnTexts)
        .Field("enterNamePlayerErrObjs", &MainScript::enterNamePlayerErrObjs)
        .Field("enterNameErrorObj", &MainScript::enterNameErrorObj)
        .Field("keyboardScrptComp", &MainScript::keyboardScrptComp)
        .Field("bBallSelectionActive", &MainScript::bBallSelectionActive)
        .Field("ballSelectionParentObj", &MainScript::ballSelectionParentObj)
        .Field("ballSelectionObj", &MainScript::ballSelectionObj)
        .Field("ballSelectedObj", &MainScript::ballSelectedObj)
        .Field("ballSelBallsTransArray", &MainScript::ballSelBallsTransArray)
        .Field("ballSelInnerBallsRend", &MainScript::ballSelInnerBallsRend)
        .Field("ballSelRotationVel", &MainScript::ballSelRotationVel)
        .Field("ballSelRotationTarget", &MainScript::ballSelRotationTarget)
        .Field("ballSelBallRotateSpeed", &MainScript::ballSelBallRotateSpeed)
        .Field("showBallSelectHelp", &MainScript::showBallSelectHelp)
        .Field("randomBallToggleComponent", &MainScript::randomBallToggleComponent)
        .Field("ballSelSwiped", &MainScript::ballSelSwiped)
        .Field("curX", &MainScript::curX)
        .Field("prevX", &MainScript::prevX)
        .Field("ballSelectLeftArrow", &MainScript::ballSelectLeftArrow)
        .Field("ballSelectRightArrow", &MainScript::ballSelectRightArrow)
        .Field("ballSelectOkBtnText", &MainScript::ballSelectOkBtnText)
        .Field("ballSelectSetTitleText", &MainScript::ballSelectSetTitleText)
        .Field("ballsLockedObj", &MainScript::ballsLockedObj)
        .Field("ballsSelHelpHandObj", &MainScript::ballsSelHelpHandObj)
        .Field("ballSelRawImgRectTrans", &MainScript::ballSelRawImgRectTrans)
        .Field("lusCurXp", &MainScript::lusCurXp)
        .Field("lusProgSpeed", &MainScript::lusProgSpeed)
        .Field("multiplierMainMenuText", &MainScript::multiplierMainMenuText)
        .Field("levelMainMenuText", &MainScript::levelMainMenuText)
        .Field("levelUpMainMenuImageComp", &MainScript::levelUpMainMenuImageComp)
        .Field("levelGameOverText", &MainScript::levelGameOverText)
        .Field("levelGameOverParticle", &MainScript::levelGameOverParticle)
        .Field("levelUpGameOverImageComp", &MainScript::levelUpGameOverImageComp)
        .Field("levelUpProgParticleParentTrans", &MainScript::levelUpProgParticleParentTrans)
        .Field("levelUpProgParticleSystem", &MainScript::levelUpProgParticleSystem)
        .Field("levelUpProgParticleGroupWidth", &MainScript::levelUpProgParticleGroupWidth)
        .Field("gmOverXPTextTrans", &MainScript::gmOverXPTextTrans)
        .Field("gmOverXPTextCanvasGrp", &MainScript::gmOverXPTextCanvasGrp)
        .Field("gmOverXPTextText", &MainScript::gmOverXPTextText)
        .Field("statsUITitlesArray", &MainScript::statsUITitlesArray)
        .Field("statsUIValuesArray", &MainScript::statsUIValuesArray)
        .Field("ywHighScoresComp", &MainScript::ywHighScoresComp)
        .Field("leaderboardBtnBadge", &MainScript::leaderboardBtnBadge)
        .Field("firstLoadingParentObj", &MainScript::firstLoadingParentObj)
        .Field("firstLoadingLoadingGroup", &MainScript::firstLoadingLoadingGroup)
        .Field("firstLoadingConsentGroup", &MainScript::firstLoadingConsentGroup)
        .Field("levelLoadingDone", &MainScript::levelLoadingDone)
        .Field("isGDPRApplicable", &MainScript::isGDPRApplicable)
        .Field("alreadyAskedToRate", &MainScript::alreadyAskedToRate)
        .Field("consoleTapCount", &MainScript::consoleTapCount)
        .Field("consoleInputCmdField", &MainScript::consoleInputCmdField)
        .Field("consoleDebugDataField", &MainScript::consoleDebugDataField)
        .Field("consoleOutputStr", &MainScript::consoleOutputStr)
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
        .Method("LevelLoadingFinishedContinue", &MainScript::LevelLoadingFinishedContinue);
}

}  // namespace game
