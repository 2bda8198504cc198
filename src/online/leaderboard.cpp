// The main menu's way to the online table: the high-score screen, a fresh
// fetch of the table, and the button's badge gone.
#include "engine/core/content_error.h"
#include "engine/core/game_object.h"
#include "src/game/main_script.h"
#include "src/online/high_scores_script.h"

namespace game {

void MainScript::GoToLeaderboard() {
    SwitchScreen(SCREENS::HighScores);
    gameNameTargetPos = 1;
    engine::Require(ywHighScoresComp, "HighScoresScript (ywHighScoresComp)")->GetScores();
    leaderboardBtnBadge->SetActive(false);
}

}  // namespace game
