// ScreenSystem: the sixteen panels under "Canvas/AllParent" and the
// two-phase animated switch between them (the old panel's elements move
// out, the panels swap, the new ones move in). Which screen shows and which
// one is wanted are the context's screen requests; this carries them out. It moves no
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
    /// The transition phase the UI animators follow: 0 in, 1 out (kept in ScreenPhase).
    static constexpr engine::ServiceField<ScreenPhase, &ScreenPhase::bAnimateGui> bAnimateGui{};
    static constexpr engine::ServiceField<ScreenPhase, &ScreenPhase::btnAnimValue> btnAnimValue{};
    static constexpr engine::ServiceField<ScreenPhase, &ScreenPhase::gameNamePos> gameNamePos{};

    void Wire(GameContext& context) { ctx = &context; }
    /// Start-up, last: finds the panels and leaves only the main menu visible.
    void MenuSystemInit();
    /// Frame step: the transition phases; ends a hide phase with the request it ran for.
    void UpdateMenuSystem();
    /// A panel was missing at start-up: no switching.
    bool Off() const { return off; }
    /// The panel of `screen` (null before start-up or when it is missing).
    engine::GameObject* Panel(SCREENS screen) const;
    float PhaseVelocity() const { return btnAnimVel; }

    /// Calls `visit(name, field)` for every field this subsystem publishes on
    /// the controller, under the names scenes and scripts use.
    template <class Visit>
    static void EachField(Visit&& visit) {
        visit("screensObjArray", &ScreenSystem::screensObjArray);
        visit("btnAnimVel", &ScreenSystem::btnAnimVel);
        visit("gameNameVel", &ScreenSystem::gameNameVel);
        visit("bAnimateGui", ScreenSystem::bAnimateGui);
        visit("btnAnimValue", ScreenSystem::btnAnimValue);
        visit("gameNamePos", ScreenSystem::gameNamePos);
    }

private:
    Peer<GameContext> ctx;
    std::vector<engine::GameObject*> screensObjArray;
    float btnAnimVel = 0, gameNameVel = 0;
    bool off = false;
};

}  // namespace game
