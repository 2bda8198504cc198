// Leaderboard: the controller's side of the online table — the high-score
// client on "HighScoresScriptObj", set up at start-up with the lifetime
// perfect dunks and the first player name, the main menu's TOP 25 button
// with its badge, and the submission after every game.
// Depends on: online/HighScoresScript, game/GameContext.
#pragma once

#include "src/game/game_context.h"

namespace engine {
class GameObject;
}

namespace game {

class HighScoresScript;

class Leaderboard {
public:
    void Wire(GameContext& context);
    /// Start-up: finds the client and gives it the record's count and name; its first fetch starts.
    void Init();
    /// Start-up (with the UI lookups): the button's badge shows once a name was entered.
    void InitBadge();
    /// The main menu's TOP 25 button: the high-score screen and a new fetch.
    void GoToLeaderboard();
    /// The end of a game: the lifetime perfect-dunk count goes to the table.
    void SubmitScore();

    /// Calls `visit(name, field)` for every field this subsystem publishes on
    /// the controller, under the names scenes and scripts use.
    template <class Visit>
    static void EachField(Visit&& visit) {
        visit("ywHighScoresComp", &Leaderboard::ywHighScoresComp);
        visit("leaderboardBtnBadge", &Leaderboard::leaderboardBtnBadge);
    }

private:
    HighScoresScript* ywHighScoresComp = nullptr;
    engine::GameObject* leaderboardBtnBadge = nullptr;

    Peer<GameContext> ctx;
};

}  // namespace game
