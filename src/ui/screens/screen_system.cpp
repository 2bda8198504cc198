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

}  // namespace

void ScreenSystem::MenuSystemInit() {
    const auto& names = engine::EnumNames<SCREENS>::names;
    ctx->curScreen = SCREENS::MainMenu;
    ctx->prevScreen = SCREENS::MainMenu;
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
    if (ctx->curScreen != SCREENS::InGame) {
        gameNamePos = engine::SmoothDamp(gameNamePos, ctx->gameNameTargetPos, gameNameVel, kPhaseSmoothTime,
                                         engine::kUnlimitedSpeed, dt);
    }
    const float threshold = ctx->btnAnimTarget == 1 ? kHideThreshold : kShowThreshold;
    if (std::abs(btnAnimValue - ctx->btnAnimTarget) >= threshold) {
        bAnimateGui = true;
        btnAnimValue = engine::SmoothDamp(btnAnimValue, ctx->btnAnimTarget, btnAnimVel, kPhaseSmoothTime,
                                          engine::kUnlimitedSpeed, dt);
        return;
    }
    if (btnAnimValue == ctx->btnAnimTarget) return;  // at rest

    // The phase has just come within the threshold: end it.
    bAnimateGui = false;
    btnAnimValue = ctx->btnAnimTarget;
    // Runs on the frame loop after this step, never inside it.
    if (!ctx->whatToDoAfterMenuAnim.empty()) ctx->Invoke(ctx->whatToDoAfterMenuAnim, 0);
    if (ctx->screenToGoAfterMenuAnim != SCREENS::Null) {
        if (engine::GameObject* old = Panel(ctx->curScreen)) old->SetActive(false);
        // All elements stand out now; heading in brings the new panel's elements in.
        ctx->btnAnimTarget = 0;
        ctx->curScreen = ctx->screenToGoAfterMenuAnim;
        if (engine::GameObject* next = Panel(ctx->curScreen)) {
            next->SetActive(true);
        } else {
            DebugLog("screen " + std::to_string(static_cast<int>(ctx->curScreen)) + " has no panel", "error");
        }
    }
    ctx->screenToGoAfterMenuAnim = SCREENS::Null;
    ctx->whatToDoAfterMenuAnim.clear();
}

engine::GameObject* ScreenSystem::Panel(SCREENS screen) const {
    const auto i = static_cast<size_t>(screen);
    return i < screensObjArray.size() ? screensObjArray[i] : nullptr;
}

}  // namespace game
