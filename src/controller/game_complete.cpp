// GameComplete: the end of a game, its results and the result screen.
// Depends on: engine/core, engine/ui (Text), game/scene_lookup and the subsystems it drives.
#include "src/controller/game_complete.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "src/game/camera_rig.h"
#include "src/game/game_audio.h"
#include "src/game/scene_lookup.h"
#include "src/game/scoring.h"
#include "src/game/throw_input.h"
#include "src/online/leaderboard.h"
#include "src/progress/levels.h"
#include "src/progress/stats.h"

namespace game {

// Keeps the addresses of the subsystems, not of the Peers struct, so the struct may be a temporary
// while the subsystems must outlive this object. Needed before any other method that uses them.
void GameComplete::Wire(const Peers& p) {
    ctx = &p.ctx;
    throwInput = &p.throwInput;
    scoring = &p.scoring;
    audio = &p.audio;
    stats = &p.stats;
    levels = &p.levels;
    camera = &p.camera;
    leaderboard = &p.leaderboard;
}

void GameComplete::Init() {
    const std::string root = "Canvas/AllParent/";
    const std::string panels = root + "GameOver/Panels/";
    // One missing object turns the whole panel off, since ShowResultPanel uses these pointers
    // without testing each one.
    off = !RunStartStep("GameComplete", [&] {
        gmOverPanelDraw = ObjectAt(panels + "Draw");
        gmOverPanelSinglePlayer = ObjectAt(panels + "SinglePlayer");
        gmOverPanelVsCPU = ObjectAt(panels + "VsCPU");
        gmOverPanelPassNPlay = ObjectAt(panels + "PassNPlay");
        gmOverSinglePlayerTitleText = ComponentAt<engine::Text>(panels + "SinglePlayer/Title");
        gmOverSinglePlayerScoreText = ComponentAt<engine::Text>(panels + "SinglePlayer/ScoreText");
        gmOverSinglePlayerScoreBestText = ComponentAt<engine::Text>(panels + "SinglePlayer/ScoreBestText");
        gmOverSPNewBestScore = ObjectAt(panels + "SinglePlayer/NewBestScore");
        gmOverButtonsParent = ObjectAt(root + "GameOver/ButtonsPlace/Buttons");
        gmOverLoadingRound = ObjectAt(root + "GameOver/ButtonsPlace/LoadingRound");
        gmOverParticlesParent = ObjectAt(root + "GameOver/ParticlesParent");
    });
}

void GameComplete::ShowResultPanel() {
    SaveSystem& saveData = ctx->saveData;
    const GAME_MODE gameMode = ctx->gameMode;
    const int score = scoring->PlayerScores()[0];
    // Points at the record itself, so the assignments below change the save data directly. Modes
    // other than ENDLESS use the time-trial record.
    int* best = gameMode == GAME_MODE::ENDLESS ? &saveData.bestEndless : &saveData.bestTimeTrial;
    // Without the panel the record is still raised, so the save that follows in GameCompleteEvent
    // includes it.
    if (off) {
        if (*best < score) *best = score;
        return;
    }
    gmOverParticlesParent->SetActive(true);
    // Everything is hidden first, so a panel or new-best marker left from an earlier game does not
    // stay up.
    gmOverPanelDraw->SetActive(false);
    gmOverPanelSinglePlayer->SetActive(false);
    gmOverPanelVsCPU->SetActive(false);
    gmOverPanelPassNPlay->SetActive(false);
    gmOverSPNewBestScore->SetActive(false);
    // Only a strictly higher score counts: with a best of 40, a score of 40 shows no marker, while
    // 41 shows it and the line below reads "BEST SCORE: 41".
    if (*best < score) {
        gmOverSPNewBestScore->SetActive(true);
        *best = score;
    }
    gmOverPanelSinglePlayer->SetActive(true);
    gmOverSinglePlayerTitleText->SetText(gameMode == GAME_MODE::ENDLESS ? "GAME OVER" : "TIME'S UP");
    gmOverSinglePlayerScoreText->SetText(std::to_string(score));
    gmOverSinglePlayerScoreBestText->SetText("BEST SCORE: " + std::to_string(*best));
}

// The order matters: the panel step raises the record and the statistics are added before Save, so
// both are in the data when it is written.
void GameComplete::GameCompleteEvent() {
    throwInput->ReleaseHeldBall();
    audio->PlayGameCompleteTune();
    ShowResultPanel();

    leaderboard->SubmitScore();

    stats->CalculateCommonStats();
    ctx->Save();

    // These two objects are tested one by one because this method also runs when start-up failed
    // and they may be null.
    if (gmOverButtonsParent) gmOverButtonsParent->SetActive(false);
    ctx->SwitchScreen(SCREENS::GameOver);
    levels->StartLevelUp(scoring->PlayerScores()[0]);
    camera->BlurGameView(true);

    // The call is scheduled by name, so the string must match the one EachMethod publishes. Until
    // it runs, the loading object stands in for the buttons.
    ctx->Invoke("ShowGameOverBtnsInvoke", 2.0f);
    if (gmOverLoadingRound) gmOverLoadingRound->SetActive(true);
}

void GameComplete::ShowGameOverBtnsInvoke() {
    if (off) return;
    gmOverLoadingRound->SetActive(false);
    gmOverButtonsParent->SetActive(true);
}

}  // namespace game
