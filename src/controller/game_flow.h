// GameFlow: the game and its players — the mode buttons and the name check,
// the start of a new game, the time-trial clock (it starts with the first
// valid throw and skips its ticks while the game is paused, ball selection
// is open or the help screen shows), pause and resume, the end of a game and
// the way back to the main menu — and the name-entry screen's objects.
// Depends on: game/GameContext and the subsystems it drives (screens through its requests):
// the audio, the camera rig, the court, the display, the scoring, the
// results, the statistics, the levels and the rating prompt.
#pragma once

#include <array>

#include "src/game/game_constants.h"
#include "src/game/game_context.h"
#include "src/game/game_enums.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class CameraRig;
class Court;
class GameAudio;
class GameComplete;
class KeyboardScript;
class Levels;
class Rating;
class Scorecard;
class Scoring;
class Stats;

class GameFlow {
public:
    struct Peers {
        GameContext& ctx;
        GameAudio& audio;
        CameraRig& camera;
        Court& court;
        Scorecard& display;
        Scoring& scoring;
        GameComplete& results;
        Stats& stats;
        Levels& levels;
        Rating& rating;
    };
    void Wire(const Peers& peers);
    /// Start-up: the keyboard on "Canvas/AllParent/Keyboard", initialised.
    void InitKeyboard();
    /// Start-up (with the UI lookups): the name labels show the saved names.
    void InitNameEntry();
    /// The name button of player `i` (0..3): the keyboard opens on that name.
    void OnClickNamePlayerBtn(int i);

    void SetGameMode(GAME_MODE val);
    /// Shows the name buttons the mode needs (one in a time trial).
    void SetPlayerCount(int val);
    void ApplyPlayerNamesInputData();
    /// The start button: every shown name filled in, then saved, then a new game.
    void OnClickStartGameBtn();
    void StartNewGame();
    /// The clock's next tick is a second from now (a new game, seconds added).
    void RestartClock();
    void TTTimerInvoke();
    void OnTimerEnd();
    /// The game is over (time up or last life): the results.
    void EndGame();
    void PauseGameFunction();
    void ResumeGameFunction();
    void QuitToMainMenu();
    void CallbackQuit();
    /// The first help screen of the run was closed: later games skip it.
    void OnHelpClosed() { playingFirstRound = false; }
    /// Frame step: on the name screen a touch hides the name error.
    void EnterNameStep();

    /// Calls `visit(name, field)` for every field this subsystem publishes on
    /// the controller, under the names scenes and scripts use.
    template <class Visit>
    static void EachField(Visit&& visit) {
        visit("playerCount", &GameFlow::playerCount);
        visit("playingFirstRound", &GameFlow::playingFirstRound);
        visit("enterNamePlayerBtnTexts", &GameFlow::enterNamePlayerBtnTexts);
        visit("enterNamePlayerErrObjs", &GameFlow::enterNamePlayerErrObjs);
        visit("enterNameErrorObj", &GameFlow::enterNameErrorObj);
        visit("keyboardScrptComp", &GameFlow::keyboardScrptComp);
    }
    /// Calls `visit(name, method)` for every method of this subsystem that
    /// scheduled calls and screen transitions name.
    template <class Visit>
    static void EachMethod(Visit&& visit) {
        visit("TTTimerInvoke", &GameFlow::TTTimerInvoke);
        visit("ResumeGameFunction", &GameFlow::ResumeGameFunction);
        visit("CallbackQuit", &GameFlow::CallbackQuit);
    }

private:
    int playerCount = 1;
    /// Until the first help screen of this run is closed.
    bool playingFirstRound = true;
    /// The name-entry screen: the four name labels, their error marks, the "enter a name" error.
    std::array<engine::Text*, 4> enterNamePlayerBtnTexts{};
    std::array<engine::GameObject*, 4> enterNamePlayerErrObjs{};
    engine::GameObject* enterNameErrorObj = nullptr;
    KeyboardScript* keyboardScrptComp = nullptr;

    Peer<GameContext> ctx;
    Peer<GameAudio> audio;
    Peer<CameraRig> camera;
    Peer<Court> court;
    Peer<Scorecard> display;
    Peer<Scoring> scoring;
    Peer<GameComplete> results;
    Peer<Stats> stats;
    Peer<Levels> levels;
    Peer<Rating> rating;
};

}  // namespace game
