// MainScript: game modes, the name check, the start of a new game, the
// time-trial clock, pause and resume, and the way back to the main menu.
// The clock starts with the first valid throw and skips its ticks while the
// game is paused, ball selection is open or the help screen shows.
// Depends on: engine/audio, engine/core, engine/render, engine/ui, game/PlayRules,
// ui/TermScript, and the screen, camera, settings and progress groups of MainScript.
#include <cctype>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "src/game/main_script.h"
#include "src/game/play_rules.h"

namespace game {

namespace {

// Takes a game from the name screen to its start, through pauses and the clock, and back to the
// menu. OnClickStartGameBtn checks and stores the names, then StartNewGame clears the last game's
// state, sets up the chosen mode and requests the first screen. In a time trial a repeating call
// counts the clock down and ends the game through GameCompleteEvent. Screens are only requested
// here, so bGamePaused and bGameComplete change at once while the screen follows later.
// StartNewGame and QuitToMainMenu both read bGameComplete before they clear it.
std::string Trimmed(const std::string& s) {
    size_t begin = 0, end = s.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(s[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(s[end - 1]))) --end;
    return s.substr(begin, end - begin);
}

/// The object of the name button that holds name text `t` (the text's parent).
engine::GameObject* NameButton(engine::Text* t) {
    engine::Transform* parent = t ? t->transform()->parent() : nullptr;
    return parent ? parent->gameObject : nullptr;
}

}  // namespace

void MainScript::SetGameMode(GAME_MODE val) {
    gameMode = val;
}

void MainScript::SetPlayerCount(int val) {
    playerCount = val;
    // Slots 1 to 3 start hidden, and a blank one gets its saved name back. OnClickStartGameBtn
    // checks every slot, shown or not, so a blank hidden slot would block the start with no button
    // to mend it.
    for (size_t i = 1; i < 4; ++i) {
        engine::Text* t = enterNamePlayerBtnTexts[i];
        if (!t) continue;
        if (Trimmed(t->text).empty()) t->SetText(saveData.playerNames[i]);
        if (engine::GameObject* button = NameButton(t)) button->SetActive(false);
    }
    // A time trial shows one name whatever playerCount says. In the other modes a count of 3 shows
    // slots 0, 1 and 2, and a count above 4 stops at slot 3.
    const int shown = gameMode == GAME_MODE::TIME_TRIAL ? 1 : playerCount;
    for (int i = 0; i < shown && i < 4; ++i) {
        if (engine::GameObject* button = NameButton(enterNamePlayerBtnTexts[static_cast<size_t>(i)]))
            button->SetActive(true);
    }
}

void MainScript::ApplyPlayerNamesInputData() {
    for (size_t i = 0; i < 4; ++i) {
        if (enterNamePlayerBtnTexts[i]) saveData.playerNames[i] = Trimmed(enterNamePlayerBtnTexts[i]->text);
    }
}

void MainScript::OnClickStartGameBtn() {
    if (curScreen == SCREENS::EnterName) {
        for (engine::Text* t : enterNamePlayerBtnTexts) {
            if (t && Trimmed(t->text).empty()) {
                if (enterNameErrorObj) enterNameErrorObj->SetActive(true);
                return;
            }
        }
    }
    ApplyPlayerNamesInputData();
    saveData.Save(saveData);
    StartNewGame();
}

void MainScript::StartNewGame() {
    // Must come before bGameComplete is cleared below: after a finished game the game-over tune
    // may still hold the music source, and GameCompleteEvent has turned playNextTrack off.
    if (bGameComplete) {
        musicAudioSource->Stop();
        playNextTrack = true;
    }
    SetMenuMusicVol(MUSIC_VOL_MULTIPLIER_INGAME);

    basketMoveScheduled = false;
    bGamePaused = false;
    bGameComplete = false;
    StartStopMoveBasket(false);
    basketFireParticle->Stop();
    CancelInvoke("StopBasketFireInvoke");

    throwCount = 0;
    basketFireActive = false;
    currentTurn = 0;
    basketStreak = 0;

    ResetScorecard();
    SetBallForPlayer();

    cameraObjTransform->SetParent(camParentObjInGameTransform, true);
    targetCameraFOV = calculatedFovForLongDevices;

    if (termDisplayObj) termDisplayObj->SetActive(false);

    playerScoresArray = {};
    for (engine::Text* t : igScoreTextArray) {
        if (t) t->SetText("");
    }

    scoreMultiplier = PlayRules::LevelMultiplier(saveData.lusCurLevel);
    scoreFireMultiplier = 0;

    ballFireActive = {};
    ballEnteredUpperDunkTrigger = {};
    ballCollidedBasketRing = {};
    ballMissedCheckArray = {};
    for (engine::ParticleSystem* fire : ballFireParticles) {
        if (fire) fire->Stop();
    }

    switch (gameMode) {
        case GAME_MODE::PRACTICE:
            SetInGameDisplayForMode();
            igMoveBasketToggle->gameObject->SetActive(true);
            igMoveBasketToggle->SetIsOn(bMoveBasket);
            break;
        case GAME_MODE::ENDLESS:
            endlessLives = ENDLESS_LIVES;
            SetInGameDisplayForMode();
            igMoveBasketToggle->gameObject->SetActive(false);
            break;
        case GAME_MODE::TIME_TRIAL:
            ttCurrentTime = TIME_TRIAL_TOTAL_TIME;
            SetInGameDisplayForMode();
            igMoveBasketToggle->gameObject->SetActive(false);
            // Drops a tick schedule left from a trial that was restarted midway, so the clock has
            // a single one-second tick.
            CancelInvoke("TTTimerInvoke");
            InvokeRepeating("TTTimerInvoke", 1.0f, 1.0f);
            break;
    }

    BlurGameView(false);
    chainLightsFullParticle->Play();
    chainLightsOnlyLeftParticle->Stop();

    // Help comes first only in the first round and up to the third launch: a startupCounter of 3
    // still shows it, 4 goes straight into the game.
    SwitchScreen(playingFirstRound && startupCounter <= 3 ? SCREENS::Help : SCREENS::InGame);
}

void MainScript::SetBallForPlayer() {
    if (!ballsSharedMaterialRenderer) return;
    std::shared_ptr<engine::Texture> texture;
    if (saveData.randomBallEnabled == 1) {
        if (!ballsTextures.empty()) {
            texture = ballsTextures[static_cast<size_t>(
                engine::Random::Range(0, static_cast<int>(ballsTextures.size())))];
        }
    } else if (saveData.curSelectedBall >= 0 &&
               saveData.curSelectedBall < static_cast<int>(ballsTextures.size())) {
        texture = ballsTextures[static_cast<size_t>(saveData.curSelectedBall)];
    } else {
        DebugLog("selected ball " + std::to_string(saveData.curSelectedBall) + " has no texture", "error");
    }
    // Without a texture the balls keep the one they have.
    if (!texture) return;
    // Changing the shared material recolours whatever uses it in one go; the renderer's own
    // material is the fallback when there is no shared one.
    if (auto shared = ballsSharedMaterialRenderer->sharedMaterial()) {
        shared->SetMainTexture(texture);
    } else {
        ballsSharedMaterialRenderer->material()->SetMainTexture(texture);
    }
}

void MainScript::TTTimerInvoke() {
    // The repeating call keeps firing during these states, but a skipped tick takes no time off.
    // From 30, the game ends on the thirtieth counted tick.
    if (bGamePaused || bBallSelectionActive || throwCount < 1 || curScreen == SCREENS::Help) return;
    ttCurrentTime -= 1;
    if (igScoreTextArray[1]) igScoreTextArray[1]->SetText(std::to_string(ttCurrentTime) + "s");
    if (ttCurrentTime <= 0) {
        CancelInvoke("TTTimerInvoke");
        OnTimerEnd();
    }
}

void MainScript::OnTimerEnd() {
    bGameComplete = true;
    GameCompleteEvent();
}

void MainScript::PauseGameFunction() {
    // With the results showing, a pause would replace the requested GameOver screen.
    if (bBallSelectionActive || bGameComplete) return;
    BlurGameView(true);
    SwitchScreen(SCREENS::Pause);
    bGamePaused = true;
}

void MainScript::ResumeGameFunction() {
    bGamePaused = false;
    BlurGameView(false);
}

void MainScript::QuitToMainMenu() {
    // A game left midway is counted and saved here. A finished one already went through
    // CalculateCommonStats and Save in GameCompleteEvent, so doing it again would count it twice.
    if (!bGameComplete) {
        CalculateCommonStats();
        saveData.Save(saveData);
    } else {
        musicAudioSource->Stop();
        playNextTrack = true;
    }
    SetMenuMusicVol(MUSIC_VOL_MULTIPLIER_MENU);
    bGamePaused = false;
    bGameComplete = false;
    cameraObjTransform->SetParent(camParentObjMainMenuTransform, true);
    targetCameraFOV = FIXED_VERTICAL_FOV;
    chainLightsFullParticle->Stop();
    chainLightsOnlyLeftParticle->Play();
    BlurGameView(false);
    // Both calls are scheduled on the controller, which stays alive in the menu, so they would
    // still fire there.
    CancelInvoke("TTTimerInvoke");
    CancelInvoke("StopBasketFireInvoke");
    SwitchScreen(SCREENS::MainMenu);
    gameNameTargetPos = 0;
    SetLevelUpAndMultiplierMainMenu();
    AskToRate();
}

void MainScript::CallbackQuit() {
    QuitToMainMenu();
}

}  // namespace game
