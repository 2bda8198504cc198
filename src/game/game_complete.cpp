// MainScript: the end of a game. Shows the result panel (score, best of the
// mode, new-best marker), plays the game-over tune in place of the playlist,
// adds the time played, saves the record, turns the score into experience
// and switches to the result screen; its buttons appear 2 s later.
// Depends on: engine/audio, engine/physics, engine/ui (Text), the progress,
// screen and level groups of MainScript.
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/text.h"
#include "src/game/main_script.h"
#include "src/online/high_scores_script.h"

namespace game {

void MainScript::GameCompleteEvent() {
    if (ballToThrow != 99) {
        if (ballToThrow >= 0 && ballToThrow < TOTAL_INGAME_BALLS) {
            ballsRigidbodyArray[static_cast<size_t>(ballToThrow)]->useGravity = true;
        }
        ballToThrow = 99;
    }
    if (saveData.musicVolVal > 0) {
        musicAudioSource->Stop();
        playNextTrack = false;
        musicAudioSource->SetVolume(saveData.musicVolVal);
        musicAudioSource->clip = gameCompleteMusic;
        musicAudioSource->loop = false;
        if (gameCompleteMusic) musicAudioSource->Play();
    }
    PlaySoundFX(gameCompleteSound, 1.0f);

    gmOverParticlesParent->SetActive(true);
    gmOverPanelDraw->SetActive(false);
    gmOverPanelSinglePlayer->SetActive(false);
    gmOverPanelVsCPU->SetActive(false);
    gmOverPanelPassNPlay->SetActive(false);

    const int score = playerScoresArray[0];
    int* best = gameMode == GAME_MODE::ENDLESS ? &saveData.bestEndless : &saveData.bestTimeTrial;
    gmOverSPNewBestScore->SetActive(false);
    if (*best < score) {
        gmOverSPNewBestScore->SetActive(true);
        *best = score;
    }
    gmOverPanelSinglePlayer->SetActive(true);
    gmOverSinglePlayerTitleText->SetText(gameMode == GAME_MODE::ENDLESS ? "GAME OVER" : "TIME'S UP");
    gmOverSinglePlayerScoreText->SetText(std::to_string(score));
    gmOverSinglePlayerScoreBestText->SetText("BEST SCORE: " + std::to_string(*best));

    // The online table ranks the lifetime perfect dunks, not this game's score.
    ywHighScoresComp->SubmitScore(saveData.perfectDunks, saveData.playerNames[0]);

    CalculateCommonStats();
    saveData.Save(saveData);

    gmOverButtonsParent->SetActive(false);
    SwitchScreen(SCREENS::GameOver);
    StartLevelUp();
    BlurGameView(true);

    Invoke("ShowGameOverBtnsInvoke", 2.0f);
    gmOverLoadingRound->SetActive(true);
}

void MainScript::ShowGameOverBtnsInvoke() {
    gmOverLoadingRound->SetActive(false);
    gmOverButtonsParent->SetActive(true);
}

}  // namespace game
