// GameComplete: the end of a game and the result screen. Shows the result
// panel (score, best of the mode, new-best marker), plays the game-over tune
// in place of the playlist, adds the time played, saves the record, turns
// the score into experience and switches to the result screen; its buttons
// appear 2 s later.
// Depends on: engine/core, engine/ui (Text), game/GameContext, and the throw,
// scoring, audio, statistics, levels, camera and leaderboard subsystems.
#pragma once

#include "src/game/game_context.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class CameraRig;
class GameAudio;
class Leaderboard;
class Levels;
class Scoring;
class Stats;
class ThrowInput;

class GameComplete {
public:
    /// A start-up lookup failed: the results show nothing.
    bool Off() const { return off; }

    struct Peers {
        GameContext& ctx;
        ThrowInput& throwInput;
        Scoring& scoring;
        GameAudio& audio;
        Stats& stats;
        Levels& levels;
        CameraRig& camera;
        Leaderboard& leaderboard;
    };
    void Wire(const Peers& peers);
    /// Start-up (with the UI lookups): the result panels.
    void Init();
    void GameCompleteEvent();
    void ShowGameOverBtnsInvoke();

    /// Calls `visit(name, field)` for every field this subsystem publishes on
    /// the controller, under the names scenes and scripts use.
    template <class Visit>
    static void EachField(Visit&& visit) {
        visit("gmOverPanelDraw", &GameComplete::gmOverPanelDraw);
        visit("gmOverPanelSinglePlayer", &GameComplete::gmOverPanelSinglePlayer);
        visit("gmOverPanelVsCPU", &GameComplete::gmOverPanelVsCPU);
        visit("gmOverPanelPassNPlay", &GameComplete::gmOverPanelPassNPlay);
        visit("gmOverSinglePlayerTitleText", &GameComplete::gmOverSinglePlayerTitleText);
        visit("gmOverSinglePlayerScoreText", &GameComplete::gmOverSinglePlayerScoreText);
        visit("gmOverSinglePlayerScoreBestText", &GameComplete::gmOverSinglePlayerScoreBestText);
        visit("gmOverSPNewBestScore", &GameComplete::gmOverSPNewBestScore);
        visit("gmOverButtonsParent", &GameComplete::gmOverButtonsParent);
        visit("gmOverLoadingRound", &GameComplete::gmOverLoadingRound);
        visit("gmOverParticlesParent", &GameComplete::gmOverParticlesParent);
    }
    /// Calls `visit(name, method)` for every method of this subsystem that
    /// scheduled calls and screen transitions name.
    template <class Visit>
    static void EachMethod(Visit&& visit) {
        visit("ShowGameOverBtnsInvoke", &GameComplete::ShowGameOverBtnsInvoke);
    }

private:
    engine::GameObject *gmOverPanelDraw = nullptr, *gmOverPanelSinglePlayer = nullptr,
                       *gmOverPanelVsCPU = nullptr, *gmOverPanelPassNPlay = nullptr;
    engine::Text *gmOverSinglePlayerTitleText = nullptr, *gmOverSinglePlayerScoreText = nullptr,
                 *gmOverSinglePlayerScoreBestText = nullptr;
    engine::GameObject *gmOverSPNewBestScore = nullptr, *gmOverButtonsParent = nullptr,
                       *gmOverLoadingRound = nullptr, *gmOverParticlesParent = nullptr;
    /// A result-screen object was missing at start-up: a game still ends, without its panel.
    bool off = false;

    /// The result panel: the single-player panel with the score and the mode's best (raised when beaten).
    void ShowResultPanel();

    Peer<GameContext> ctx;
    Peer<ThrowInput> throwInput;
    Peer<Scoring> scoring;
    Peer<GameAudio> audio;
    Peer<Stats> stats;
    Peer<Levels> levels;
    Peer<CameraRig> camera;
    Peer<Leaderboard> leaderboard;
};

}  // namespace game
