// FirstLaunch: the overlay of the first seconds — the game's name fading in
// — and the consent check: unless consent was recorded, the consent-region
// service is asked, and where it says consent applies (in the first three
// launches) the overlay turns into the consent screen until the player
// confirms. The game starts (levelLoadingDone) when the overlay goes.
// Depends on: engine/net (WebRequest), engine/storage (PlayerPrefs), engine/ui
// (Button, CanvasGroup), engine/app (Settings), game/GameContext, online/Rating (links).
#pragma once

#include <string>

#include "engine/core/coroutine.h"
#include "src/game/game_context.h"

namespace engine {
class GameObject;
}

namespace game {

class FirstLaunch {
public:
    void Wire(GameContext& context) { ctx = &context; }
    /// The creation step (after the save record loaded).
    void FirstLaunchCreationStep();
    engine::Coroutine GetGDPRApplicable();
    engine::Coroutine FadeInFirstLoadingName();
    void LevelLoadingFinishedContinue();
    void HideFirstLoadingParent();
    void OnClickGDPRStartBtn();

    /// Calls `visit(name, field)` for every field this subsystem publishes on
    /// the controller, under the names scenes and scripts use.
    template <class Visit>
    static void EachField(Visit&& visit) {
        visit("firstLoadingParentObj", &FirstLaunch::firstLoadingParentObj);
        visit("firstLoadingLoadingGroup", &FirstLaunch::firstLoadingLoadingGroup);
        visit("firstLoadingConsentGroup", &FirstLaunch::firstLoadingConsentGroup);
        visit("isGDPRApplicable", &FirstLaunch::isGDPRApplicable);
    }
    /// Calls `visit(name, method)` for every method of this subsystem that
    /// scheduled calls and screen transitions name.
    template <class Visit>
    static void EachMethod(Visit&& visit) {
        visit("LevelLoadingFinishedContinue", &FirstLaunch::LevelLoadingFinishedContinue);
    }

private:
    engine::GameObject *firstLoadingParentObj = nullptr, *firstLoadingLoadingGroup = nullptr,
                       *firstLoadingConsentGroup = nullptr;
    /// The service's answer: "null" (none yet), "true" or "false".
    std::string isGDPRApplicable = "null";
    /// An overlay object was missing: the game starts when the 4 s are over.
    bool off = false;

    Peer<GameContext> ctx;
};

}  // namespace game
