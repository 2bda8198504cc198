// The rating prompt after games (from the third launch until the player
// rates), and the outside links opened with the system.
#include "src/online/rating.h"

#include "engine/core/content_error.h"
#include "engine/core/game_object.h"
#include "engine/net/url_opener.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "src/game/scene_lookup.h"
#include "src/online/online_settings.h"
#include "src/ui/screens/back_button.h"

namespace game {

// Connects the prompt's two buttons to handlers that both leave through the back-button logic; the
// rate button also stores a preference that keeps AskToRate from showing the prompt again. Wire
// has to run first, since the listeners and AskToRate go through ctx and back. The launch-count
// gates read GameContext::startupCounter, which LoadSavedData raises, so that has to happen before
// them.
void Rating::Wire(GameContext& context, BackButton& b) {
    ctx = &context;
    back = &b;
}

void Rating::RateGameInit() {
    RunStartStep("Rating", [&] {
        ComponentAt<engine::Text>("Canvas/AllParent/RateGameMsg/BG/Box/Message")
            ->SetText("LOVE SWISHLINE?\nPLEASE RATE IT IN THE APP STORE!");
        ComponentAt<engine::Button>("Canvas/AllParent/RateGameMsg/BG/Box/Later")->onClick.AddListener(ctx->host.get(), [this] {
            back->BackButtonFunctions();
        });
        ComponentAt<engine::Button>("Canvas/AllParent/RateGameMsg/BG/Box/RateNow")
            ->onClick.AddListener(ctx->host.get(), [this] { CallbackRateGame(); });
    });
}

void Rating::InitMoreGamesButton() {
    RunStartStep("Rating", [&] {
        if (GameContext::startupCounter <= 2)
            ObjectAt("Canvas/AllParent/MainMenu/ButtonsParent/Group/GMGBtn")->SetActive(false);
    });
}

void Rating::AskToRate() {
    // For userRated only the presence of the key counts, not its value.
    if (alreadyAskedToRate || GameContext::startupCounter <= 2 || engine::PlayerPrefs::HasKey("userRated"))
        return;
    alreadyAskedToRate = true;
    ctx->SwitchScreen(SCREENS::RateGameMsg);
}

void Rating::CallbackRateGame() {
    back->BackButtonFunctions();
    // Stored before the link is opened, so the prompt stays away even when URL_GAME is not set and
    // nothing opens.
    engine::PlayerPrefs::SetInt("userRated", 1);
    GoToRateThisGame();
}

void Rating::GoToRateThisGame() {
    OpenLink("URL_GAME");
}

void Rating::OpenLink(const std::string& name) {
    const std::string url = OnlineSettings::Current().Link(name);
    if (!url.empty()) engine::UrlOpener::Open(url);
}

}  // namespace game
