// MainScript: the game controller, the one behaviour on "MainScriptObj". It
// is a façade over the subsystems that own the game's state, each in the
// folder of the part of the game it belongs to, each finding its own scene
// objects at start-up (a missing one switches off just that subsystem):
//   controller/ GameFlow, GameComplete, the menu wiring, the start order
//   game/       GameContext (shared, owned by the PlayHost base), the save
//               record, GameAudio, Court, CameraRig, ThrowInput, Scoring, Scorecard
//   progress/   LoadSavedData, Levels, Stats
//   ui/screens/ ScreenSystem, BackButton, SettingsScreen, BallSelection, the menu wiring
//   online/     FirstLaunch, Rating, Leaderboard (with the HighScoresScript behaviour)
//   console/    Console
// The controller keeps the lifecycle hooks, the frame step in its order,
// the methods other behaviours and scheduled calls name (as forwards), the
// menu wiring and the field table, which publishes every subsystem's fields
// under the names scenes and scripts use (MainScriptObj:MainScript.curScreen).
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/math/math_types.h"
#include "src/console/console.h"
#include "src/controller/game_complete.h"
#include "src/controller/game_flow.h"
#include "src/game/camera_rig.h"
#include "src/game/court.h"
#include "src/game/debug_log.h"
#include "src/game/game_audio.h"
#include "src/game/game_constants.h"
#include "src/game/game_context.h"
#include "src/game/play_host.h"
#include "src/game/scorecard.h"
#include "src/game/scoring.h"
#include "src/game/throw_input.h"
#include "src/online/first_launch.h"
#include "src/online/leaderboard.h"
#include "src/online/rating.h"
#include "src/progress/levels.h"
#include "src/progress/stats.h"
#include "src/ui/screens/back_button.h"
#include "src/ui/screens/ball_selection.h"
#include "src/ui/screens/screen_system.h"
#include "src/ui/screens/settings_screen.h"

namespace engine {
class MeshRenderer;
class RectTransform;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class MainScript : public PlayHost {
    ENGINE_COMPONENT(MainScript, PlayHost)
public:
    MainScript();

    // ---- The subsystems (the shared GameContext `ctx` is the base's) ----
    GameAudio audio;
    ScreenSystem screens;
    BackButton back;
    SettingsScreen settings;
    Court court;
    CameraRig camera;
    ThrowInput throwInput;
    Scoring scoring;
    Scorecard scorecard;
    GameFlow flow;
    GameComplete results;
    Levels levels;
    Stats stats;
    FirstLaunch firstLaunch;
    Rating rating;
    Leaderboard leaderboard;
    Console console;
    BallSelection ballSelection;

    // ---- Lifecycle ----
    /// The creation step: the save record and the first-launch overlay.
    void Awake() override;
    /// The start-up sequence, once before the first frame.
    void Start() override;
    /// The frame step.
    void Update() override;
    /// The app went to the background: a running game pauses as the pause
    /// button would and the save record is written; coming back changes nothing.
    void OnApplicationPause(bool paused) override;
    /// The start-up sequence ran to its end.
    bool startupComplete = false;
    /// Counts the launch and loads the save record.
    void LoadSavedData();

    // ---- Shared services ----
    /// "YW Error: " + value when typeVal is exactly "error", else "YW Debug: " + value.
    template <class T>
    static void DebugLog(const T& value, const std::string& typeVal) {
        game::DebugLog(value, typeVal);
    }
    /// Plays an effect once on the one effects source, unless sound is off.
    void PlaySoundFX(const std::shared_ptr<engine::AudioClip>& sClip, float vol) {
        audio.PlaySoundFX(sClip, vol);
    }

    // ---- Called by the ball, ring and trigger behaviours ----
    void DunkTriggerOnEnter(int ballNum, DUNK_TRIGGER triggerNum) {
        scoring.DunkTriggerOnEnter(ballNum, triggerNum);
    }
    void BasketRingOnCollision(int ballNum) { scoring.BasketRingOnCollision(ballNum); }
    void PlayBallCollideSound(float vol) { audio.PlayBallCollideSound(vol); }
    void PlayBasketCollideSound() { audio.PlayBasketCollideSound(); }

    // ---- Called by name (scheduled calls, the message box, screen transitions) ----
    void EnableBallsInvoke() { court.EnableBallsInvoke(); }
    void TTTimerInvoke() { flow.TTTimerInvoke(); }
    void StopBasketFireInvoke() { scoring.StopBasketFireInvoke(); }
    void HidePracticePerfectDunkInvoke() { scoring.HidePracticePerfectDunkInvoke(); }
    void ShowGameOverBtnsInvoke() { results.ShowGameOverBtnsInvoke(); }
    void LevelProgressGameOverInvoke() { levels.LevelProgressGameOverInvoke(); }
    void LevelUpXPInvoke() { levels.LevelUpXPInvoke(); }
    void ResumeGameFunction() { flow.ResumeGameFunction(); }
    void CallbackQuit() { flow.CallbackQuit(); }
    void LevelLoadingFinishedContinue() { firstLaunch.LevelLoadingFinishedContinue(); }
    void ShowBallSelection() { ballSelection.ShowBallSelection(); }
    void OnBallSelectionActive() { ballSelection.OnBallSelectionActive(); }
    void HideBallSelection() { ballSelection.HideBallSelection(); }

    // ---- Menu wiring (controller/menu_wiring.cpp) ----
    /// Connects every menu control to the subsystem call it makes.
    void SetupUIFunctions();
    /// The UI lookups of the start-up, subsystem by subsystem.
    void FindUIObjectsAndComponents();

    /// Publishes the fields (for scene files and scenario getters) and the
    /// methods that scheduled calls name.
    static void Reflect();

private:
    /// Links the subsystems to the context and to each other, and connects
    /// the game events to their listeners.
    void Wire();
};

}  // namespace game
