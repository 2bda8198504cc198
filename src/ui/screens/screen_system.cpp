// ScreenSystem: the panels and the two-phase switch between them.
// Depends on: engine/core (Time, GameObject), engine/math (SmoothDamp), game/GameContext.
#include "src/ui/screens/screen_system.h"

#include <cmath>
#include <string>

#include "engine/core/content_error.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/smooth_damp.h"
#include "src/game/scene_lookup.h"

namespace game {

namespace {

/// Smoothing time of the transition and title phases, seconds of real time.
constexpr float kPhaseSmoothTime = 0.15f;
/// The step waits this long after the scene load before it runs, seconds.
constexpr double kStartDelay = 0.5;
/// How close the phase must come to end a hide / show phase.
constexpr float kHideThreshold = 0.05f, kShowThreshold = 0.003f;
/// Screens with a panel: every SCREENS value but Null.
constexpr int kPanelCount = static_cast<int>(SCREENS::Null);

/// Every request starts alike: a phase at rest "out" jumps to "in" so the
/// hide runs again from the shown state; then head out.
void BeginRequest(float& btnAnimTarget) {
    if (ScreenSystem::btnAnimValue == 1) ScreenSystem::btnAnimValue = 0;
    btnAnimTarget = 1;
}

}  // namespace

void ScreenSystem::MenuSystemInit() {
    const auto& names = engine::EnumNames<SCREENS>::names;
    curScreen = SCREENS::MainMenu;
    prevScreen = SCREENS::MainMenu;
    screensObjArray.assign(kPanelCount, nullptr);
    off = !RunStartStep("ScreenSystem", [&] {
        for (int i = 0; i < kPanelCount; ++i) {
            const std::string path = std::string("Canvas/AllParent/") + names[static_cast<size_t>(i)];
            screensObjArray[i] = ObjectAt(path);
            // The main menu stays as the scene has it; every other panel starts hidden.
            if (i != 0) screensObjArray[i]->SetActive(false);
        }
    });
}

void ScreenSystem::UpdateMenuSystem() {
    if (off) return;
    if (engine::Time::timeSinceLevelLoad <= kStartDelay) return;
    const float dt = engine::Time::unscaledDeltaTime;
    // The title keeps its place while a game is on screen.
    if (curScreen != SCREENS::InGame) {
        gameNamePos = engine::SmoothDamp(gameNamePos, gameNameTargetPos, gameNameVel, kPhaseSmoothTime,
                                         engine::kUnlimitedSpeed, dt);
    }
    const float threshold = btnAnimTarget == 1 ? kHideThreshold : kShowThreshold;
    if (std::abs(btnAnimValue - btnAnimTarget) >= threshold) {
        bAnimateGui = true;
        btnAnimValue = engine::SmoothDamp(btnAnimValue, btnAnimTarget, btnAnimVel, kPhaseSmoothTime,
                                          engine::kUnlimitedSpeed, dt);
        return;
    }
    if (btnAnimValue == btnAnimTarget) return;  // at rest

    // The phase has just come within the threshold: end it.
    bAnimateGui = false;
    btnAnimValue = btnAnimTarget;
    // Runs on the frame loop after this step, never inside it.
    if (!whatToDoAfterMenuAnim.empty()) ctx->Invoke(whatToDoAfterMenuAnim, 0);
    if (screenToGoAfterMenuAnim != SCREENS::Null) {
        const int from = static_cast<int>(curScreen), to = static_cast<int>(screenToGoAfterMenuAnim);
        if (from >= 0 && from < static_cast<int>(screensObjArray.size()) && screensObjArray[from]) {
            screensObjArray[from]->SetActive(false);
        }
        // All elements stand out now; heading in brings the new panel's elements in.
        btnAnimTarget = 0;
        curScreen = screenToGoAfterMenuAnim;
        if (to >= 0 && to < static_cast<int>(screensObjArray.size()) && screensObjArray[to]) {
            screensObjArray[to]->SetActive(true);
        } else {
            DebugLog("screen " + std::to_string(to) + " has no panel", "error");
        }
    }
    screenToGoAfterMenuAnim = SCREENS::Null;
    whatToDoAfterMenuAnim.clear();
}

void ScreenSystem::SwitchScreen(SCREENS targetScreen) {
    if (targetScreen == SCREENS::Null) {
        // Null means "no switch pending"; as a destination it would leave no screen current.
        DebugLog("SwitchScreen to Null ignored", "error");
        return;
    }
    BeginRequest(btnAnimTarget);
    prevScreen = curScreen;
    screenToGoAfterMenuAnim = targetScreen;
}

void ScreenSystem::DoThisAfterAnim(const std::string& action) {
    BeginRequest(btnAnimTarget);
    whatToDoAfterMenuAnim = action;
}

void ScreenSystem::SwitchToPrevScreen() {
    BeginRequest(btnAnimTarget);
    screenToGoAfterMenuAnim = prevScreen;
}

}  // namespace game
