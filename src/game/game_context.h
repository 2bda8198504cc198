// GameContext: what the controller's subsystems share — the controller
// behaviour that runs their scheduled calls and routines, the save record,
// the game mode, the screen metrics and launch data, the screen requests
// (which screen shows, which one is wanted, the title's place), whether the game has
// started (the first-launch overlay is gone), the ball selection is open,
// the game runs, is paused or over, and the game events. Everything else
// passes through the calls each subsystem's header shows. RunStartStep is the one way a subsystem's start-up
// meets a missing scene object: logged with its path, and only that subsystem goes off. Depends on:
// engine/core (Behaviour, ContentError), game/SaveSystem, game/GameEvents, game/GAME_MODE,
// ui/components/ScreenPhase (a request restarts its hide phase).
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/content_error.h"
#include "engine/core/engine_context.h"
#include "src/game/debug_log.h"
#include "src/game/game_enums.h"
#include "src/game/game_events.h"
#include "src/game/peer.h"
#include "src/game/save_system.h"

namespace game {

/// What one launch reads once and every scene of it shares: the screen size
/// in pixels and the launch count. It lives in the engine context, so the
/// engine's one reset starts it over.
struct LaunchState {
    float screenWidth = 0, screenHeight = 0;
    int startupCounter = 0;
};

class GameContext {
public:
    /// The controller behaviour: calls scheduled by method name and routines run on it.
    Peer<engine::Behaviour> host;

    /// The save record of this run, written whole at the save moments.
    SaveSystem saveData;
    GAME_MODE gameMode = GAME_MODE::TIME_TRIAL;

    /// Screen size in pixels, read at start-up.
    static constexpr engine::ServiceField<LaunchState, &LaunchState::screenWidth> screenWidth{};
    static constexpr engine::ServiceField<LaunchState, &LaunchState::screenHeight> screenHeight{};
    /// Screen width over the 320-pixel reference.
    float screenMul = 1;
    /// Taller than 16:9 (set by the camera rig's long-screen test).
    bool bIsLongDevice = false;

    /// Launches counted in the preference store, this one included.
    static constexpr engine::ServiceField<LaunchState, &LaunchState::startupCounter> startupCounter{};

    /// The first-launch overlay is gone: the frame step and the ball sounds run.
    bool levelLoadingDone = false;
    /// The ball selection is open: the game's ticks skip themselves.
    bool bBallSelectionActive = false;

    /// Valid throws of this game.
    int throwCount = 0;
    /// The running game is paused (the pause screen, or the app in the background).
    bool bGamePaused = false;
    /// The game is over: its results show until the player leaves them.
    bool bGameComplete = false;

    /// What happens in play that more than one subsystem hears of.
    GameEvents events;

    // ---- Screen requests: any subsystem asks here, ScreenSystem carries them out ----
    /// The screen on show, the one before the last request, and the one the
    /// running hide phase switches to when it ends (Null: none).
    SCREENS curScreen = SCREENS::MainMenu, prevScreen = SCREENS::MainMenu,
            screenToGoAfterMenuAnim = SCREENS::Null;
    /// A method of the controller, called by name when the running hide phase ends.
    std::string whatToDoAfterMenuAnim;
    /// Where the switch phase heads: 0 in, 1 out (every request sends it out first).
    float btnAnimTarget = 0;
    /// The title: 0 in its place, 1 away.
    float gameNameTargetPos = 0;

    /// Requests `targetScreen`; the switch happens when the hide phase ends.
    void SwitchScreen(SCREENS targetScreen);
    /// Runs a hide phase and then calls the controller's method `action` by name.
    void DoThisAfterAnim(const std::string& action);
    void SwitchToPrevScreen();
    /// The title glides into its place (menus that show it) or away (screens that need the room).
    void ShowTitle(bool shown) { gameNameTargetPos = shown ? 0.0f : 1.0f; }

    void Invoke(const std::string& method, float delay) const { host->Invoke(method, delay); }
    void InvokeRepeating(const std::string& method, float first, float period) const {
        host->InvokeRepeating(method, first, period);
    }
    void CancelInvoke(const std::string& method) const { host->CancelInvoke(method); }
    /// Writes the save record to its file.
    void Save() const { saveData.Save(saveData); }
};

/// Runs one start-up step of `subsystem`. A missing object (a content fault)
/// is logged with the path it names and the step answers false, so the
/// caller can switch just that subsystem off; the rest of the start-up goes on.
template <class Step>
bool RunStartStep(const char* subsystem, Step&& step) {
    try {
        step();
        return true;
    } catch (const engine::ContentError& e) {
        DebugLog(std::string(subsystem) + " is off: " + e.what(), "error");
        return false;
    }
}

}  // namespace game
