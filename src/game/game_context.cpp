// GameContext: the screen requests. Every request starts alike: a switch
// phase at rest "out" jumps to "in" so the hide runs again from the shown
// state, then heads out; ScreenSystem ends it.
#include "src/game/game_context.h"

#include "src/ui/components/screen_phase.h"

namespace game {

namespace {

void BeginRequest(float& btnAnimTarget) {
    ScreenPhase& phase = ScreenPhase::Current();
    if (phase.btnAnimValue == 1) phase.btnAnimValue = 0;
    btnAnimTarget = 1;
}

}  // namespace

void GameContext::SwitchScreen(SCREENS targetScreen) {
    if (targetScreen == SCREENS::Null) {
        // Null means "no switch pending"; as a destination it would leave no screen current.
        DebugLog("SwitchScreen to Null ignored", "error");
        return;
    }
    BeginRequest(btnAnimTarget);
    prevScreen = curScreen;
    screenToGoAfterMenuAnim = targetScreen;
}

void GameContext::DoThisAfterAnim(const std::string& action) {
    BeginRequest(btnAnimTarget);
    whatToDoAfterMenuAnim = action;
}

void GameContext::SwitchToPrevScreen() {
    BeginRequest(btnAnimTarget);
    screenToGoAfterMenuAnim = prevScreen;
}

}  // namespace game
