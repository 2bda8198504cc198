// ScreenSystem: which of the sixteen panels under "Canvas/AllParent" is
// current, and the two-phase animated switch between them (the old panel's
// elements move out, the panels swap, the new ones move in). It moves no
// element itself: it publishes the class-wide phase values btnAnimValue,
// bAnimateGui and gameNamePos (ScreenPhase) that UIAnimator reads.
// Depends on: engine/core (GameObject, Time), engine/math (SmoothDamp), game/GameContext.
#pragma once

#include <string>
#include <vector>

#include "src/game/game_context.h"
#include "src/game/game_enums.h"
#include "src/ui/components/screen_phase.h"

namespace engine {
class GameObject;
}

namespace game {

class ScreenSystem {
public:
    std::vector<engine::GameObject*> screensObjArray;
    SCREENS curScreen = SCREENS::MainMenu, prevScreen = SCREENS::MainMenu,
            screenToGoAfterMenuAnim = SCREENS::Null;
    float btnAnimVel = 0, btnAnimTarget = 0;
    /// A method of the controller, called by name when the running hide phase ends.
    std::string whatToDoAfterMenuAnim;
    /// The title: 0 in its place, 1 away.
    float gameNameTargetPos = 0, gameNameVel = 0;
    /// The transition phase the UI animators follow: 0 in, 1 out (kept in ScreenPhase).
    static constexpr engine::ServiceField<ScreenPhase, &ScreenPhase::bAnimateGui> bAnimateGui{};
    static constexpr engine::ServiceField<ScreenPhase, &ScreenPhase::btnAnimValue> btnAnimValue{};
    static constexpr engine::ServiceField<ScreenPhase, &ScreenPhase::gameNamePos> gameNamePos{};
    /// A panel was missing at start-up: no switching.
    bool off = false;

    void Wire(GameContext& context) { ctx = &context; }
    /// Start-up, last: finds the panels and leaves only the main menu visible.
    void MenuSystemInit();
    /// Frame step: the transition phases.
    void UpdateMenuSystem();
    /// Requests `targetScreen`; the switch happens when the hide phase ends.
    void SwitchScreen(SCREENS targetScreen);
    /// Runs a hide phase and then calls the controller's method `action` by name.
    void DoThisAfterAnim(const std::string& action);
    void SwitchToPrevScreen();
    /// The title glides into its place (menus that show it) or away (screens that need the room).
    void ShowTitle(bool shown) { gameNameTargetPos = shown ? 0.0f : 1.0f; }

    /// Calls `visit(name, field)` for every field this subsystem publishes on
    /// the controller, under the names scenes and scripts use.
    template <class Visit>
    static void EachField(Visit&& visit) {
        visit("screensObjArray", &ScreenSystem::screensObjArray);
        visit("curScreen", &ScreenSystem::curScreen);
        visit("prevScreen", &ScreenSystem::prevScreen);
        visit("screenToGoAfterMenuAnim", &ScreenSystem::screenToGoAfterMenuAnim);
        visit("btnAnimVel", &ScreenSystem::btnAnimVel);
        visit("btnAnimTarget", &ScreenSystem::btnAnimTarget);
        visit("whatToDoAfterMenuAnim", &ScreenSystem::whatToDoAfterMenuAnim);
        visit("gameNameTargetPos", &ScreenSystem::gameNameTargetPos);
        visit("gameNameVel", &ScreenSystem::gameNameVel);
        visit("bAnimateGui", ScreenSystem::bAnimateGui);
        visit("btnAnimValue", ScreenSystem::btnAnimValue);
        visit("gameNamePos", ScreenSystem::gameNamePos);
    }

private:
    Peer<GameContext> ctx;
};

}  // namespace game
