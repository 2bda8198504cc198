// The main menu's way to the online table: the high-score screen, a fresh
// fetch of the table, and the button's badge gone.
#include "src/online/leaderboard.h"

#include "engine/core/content_error.h"
#include "engine/core/game_object.h"
#include "src/game/scene_lookup.h"
#include "src/online/high_scores_script.h"

namespace game {

void Leaderboard::Wire(GameContext& context) {
    ctx = &context;
}

void Leaderboard::Init() {
    RunStartStep("Leaderboard", [&] {
        ywHighScoresComp = ComponentAt<HighScoresScript>("HighScoresScriptObj");
        ywHighScoresComp->Init(ctx->saveData.perfectDunks, ctx->saveData.playerNames[0]);
    });
}

void Leaderboard::InitBadge() {
    RunStartStep("Leaderboard", [&] {
        leaderboardBtnBadge = ObjectAt("Canvas/AllParent/MainMenu/HighScoresBtn/Badge");
        if (ctx->saveData.playerNames[0].empty()) leaderboardBtnBadge->SetActive(false);
    });
}

void Leaderboard::GoToLeaderboard() {
    ctx->SwitchScreen(SCREENS::HighScores);
    ctx->ShowTitle(false);
    engine::Require(ywHighScoresComp, "HighScoresScript (ywHighScoresComp)")->GetScores();
    if (leaderboardBtnBadge) leaderboardBtnBadge->SetActive(false);
}

void Leaderboard::SubmitScore() {
    // The online table ranks the lifetime perfect dunks, not this game's score.
    engine::Require(ywHighScoresComp, "HighScoresScript (ywHighScoresComp)")
        ->SubmitScore(ctx->saveData.perfectDunks, ctx->saveData.playerNames[0]);
}

}  // namespace game
