// The rating prompt after games (from the third launch until the player
// rates), and the outside links opened with the system.
#include "engine/app/settings.h"
#include "engine/core/content_error.h"
#include "engine/net/url_opener.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "src/game/main_script.h"
#include "src/game/scene_lookup.h"

namespace game {

void MainScript::RateGameInit() {
    ComponentAt<engine::Text>("Canvas/AllParent/RateGameMsg/BG/Box/Message")
        ->SetText("LOVE SWISHLINE?\nPLEASE RATE IT IN THE APP STORE!");
    ComponentAt<engine::Button>("Canvas/AllParent/RateGameMsg/BG/Box/Later")->onClick.AddListener([this] {
        BackButtonFunctions();
    });
    ComponentAt<engine::Button>("Canvas/AllParent/RateGameMsg/BG/Box/RateNow")->onClick.AddListener([this] {
        CallbackRateGame();
    });
}

void MainScript::AskToRate() {
    if (alreadyAskedToRate || startupCounter <= 2 || engine::PlayerPrefs::HasKey("userRated")) return;
    alreadyAskedToRate = true;
    SwitchScreen(SCREENS::RateGameMsg);
}

void MainScript::CallbackRateGame() {
    BackButtonFunctions();
    engine::PlayerPrefs::SetInt("userRated", 1);
    GoToRateThisGame();
}

void MainScript::GoToRateThisGame() { OpenLink("URL_GAME"); }

void MainScript::OpenLink(const std::string& name) {
    const std::string url = engine::Settings::Current().Link(name);
    if (!url.empty()) engine::UrlOpener::Open(url);
}

}  // namespace game
