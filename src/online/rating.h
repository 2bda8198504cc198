// Rating: the rating prompt after games (from the third launch on, once a
// run, until the player rates) and the outside links opened with the system.
// Depends on: engine/app (Settings), engine/net (UrlOpener), engine/storage
// (PlayerPrefs), engine/ui (Button, Text), game/GameContext, ui/BackButton.
#pragma once

#include <string>

#include "src/game/game_context.h"

namespace game {

class BackButton;

class Rating {
public:
    void Wire(GameContext& context, BackButton& back);
    /// Start-up: the prompt's message and its two buttons.
    void RateGameInit();
    /// Start-up (with the UI lookups): the more-games button shows from the third launch on.
    void InitMoreGamesButton();
    void AskToRate();
    void CallbackRateGame();
    void GoToRateThisGame();
    /// Opens the address of the link setting `name` with the system.
    static void OpenLink(const std::string& name);

    /// Calls `visit(name, field)` for every field this subsystem publishes on
    /// the controller, under the names scenes and scripts use.
    template <class Visit>
    static void EachField(Visit&& visit) {
        visit("alreadyAskedToRate", &Rating::alreadyAskedToRate);
    }

private:
    bool alreadyAskedToRate = false;

    Peer<GameContext> ctx;
    Peer<BackButton> back;
};

}  // namespace game
