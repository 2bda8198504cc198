// Menu wiring: connects every menu control to the subsystem call it makes
// (SetupUIFunctions) and runs the subsystems' UI lookups, which give each
// object its first state (FindUIObjectsAndComponents). The paths here and
// the panel rule "Canvas/AllParent/<SCREENS name>" are the scene's UI
// contract; lookups find active objects only, so everything named here must
// be active in the scene when the controller starts. A missing control
// leaves the rest of its screen unwired and every other screen working.
// Depends on: MainScript and its subsystems, KeyboardScript, engine/ui
// (Button, Toggle, Slider, Text, RectTransform), engine/core (type registry).
#include <functional>
#include <string>

#include "engine/core/content_error.h"
#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "src/controller/main_script.h"
#include "src/game/scene_lookup.h"
#include "src/ui/components/keyboard_script.h"

namespace game {

using engine::GameObject;
using engine::Require;

namespace {

/// Adds the listeners to the click of the button at `path`, in order, as listeners of `owner`.
void OnClick(const engine::Component* owner, const std::string& path,
             std::initializer_list<std::function<void()>> listeners) {
    engine::Button* button = ComponentAt<engine::Button>(path);
    for (const auto& fn : listeners) button->onClick.AddListener(owner, fn);
}

/// Calls the registered method `method` of the behaviour `type` on the object at `path`,
/// looked up at the moment of the call (the behaviour may come from another part of the game).
void CallByName(const std::string& path, const std::string& type, const std::string& method) {
    GameObject* go = ObjectAt(path);
    engine::Component* c = Require(go->GetComponentByTypeName(type), type + " on " + path);
    const engine::MethodInfo* m = Require(c->GetTypeInfo()->FindMethod(method), type + "." + method);
    m->call(c);
}

}  // namespace

void MainScript::SetupUIFunctions() {
    const std::string root = "Canvas/AllParent/";
    auto backFn = [this] { back.BackButtonFunctions(); };
    auto titleAway = [this] { ctx.ShowTitle(false); };

    RunStartStep("MenuWiring (main menu)", [&] {
        // The mode is set before SetPlayerCount, which reads it.
        const std::pair<const char*, GAME_MODE> modes[] = {{"TimeTrialBtn", GAME_MODE::TIME_TRIAL},
                                                           {"EndlessBtn", GAME_MODE::ENDLESS},
                                                           {"PracticeBtn", GAME_MODE::PRACTICE}};
        for (const auto& [name, mode] : modes) {
            const GAME_MODE m = mode;
            OnClick(this, root + "MainMenu/" + name,
                    {[this] { ctx.SwitchScreen(SCREENS::EnterName); }, [this, m] { flow.SetGameMode(m); },
                     [this] { flow.SetPlayerCount(1); }, titleAway});
        }
        OnClick(this, root + "MainMenu/HighScoresBtn", {[this] { leaderboard.GoToLeaderboard(); }});
        const std::string group = root + "MainMenu/ButtonsParent/Group/";
        OnClick(this, group + "AboutBtn", {[this] { ctx.SwitchScreen(SCREENS::About); }});
        OnClick(this, group + "StatsBtn", {[this] { stats.GoToStats(); }, titleAway});
        OnClick(this, group + "SettingsBtn", {[this] { settings.GoToSettings(); }, titleAway});
        OnClick(this, group + "GMGBtn",
                {[] { CallByName("Canvas/AllParent/MoreGames", "NewGamePromo", "OnClickMoreGamesStore"); }});
    });

    RunStartStep("MenuWiring (name entry)", [&] {
        for (int i = 0; i < 4; ++i) {
            OnClick(this, root + "EnterName/NamePlayerBtn" + std::to_string(i),
                    {[this, i] { flow.OnClickNamePlayerBtn(i); }});
        }
        OnClick(this, root + "EnterName/StartGameBtn", {[this] { flow.OnClickStartGameBtn(); }});
        OnClick(this, root + "EnterName/RulesBtn", {[this] { ctx.SwitchScreen(SCREENS::Rules); }});
        OnClick(this, root + "EnterName/BackBtn", {backFn});
    });

    RunStartStep("MenuWiring (about)", [&] {
        OnClick(this, root + "About/RateThisGame", {[this] { rating.GoToRateThisGame(); }});
        OnClick(this, root + "About/BG/TextGroup/Version", {[this] { console.OnClickConsoleBtn(); }});
        OnClick(this, root + "About/BG/TextGroup/YWWebsite", {[] { Rating::OpenLink("URL_YW_WEBSITE"); }});
        OnClick(this, root + "About/BG/TextGroup/PrivacyPolicy", {[] { Rating::OpenLink("URL_PRIVACY_POLICY"); }});
        OnClick(this, root + "About/BG/FacebookBtn", {[] { Rating::OpenLink("URL_FB_PAGE"); }});
        OnClick(this, root + "About/BG/TwitterBtn", {[] { Rating::OpenLink("URL_TWITTER"); }});
        OnClick(this, root + "About/BG/YouTubeBtn", {[] { Rating::OpenLink("URL_YOUTUBE"); }});
        OnClick(this, root + "About/BackBtn", {backFn});
    });
    RunStartStep("MenuWiring (statistics)", [&] { OnClick(this, root + "Stats/BackBtn", {backFn}); });

    RunStartStep("MenuWiring (in game)", [&] {
        OnClick(this, root + "InGame/ScorecardParent/Arrow", {[this] { scorecard.OnClickScorecardArrow(); }});
        ComponentAt<engine::Toggle>(root + "InGame/MoveBasketToggle")
            ->onValueChanged.AddListener(this, [this](bool value) { camera.OnMoveBasketToggle(value); });
        OnClick(this, root + "InGame/PauseBtn", {backFn});
    });

    RunStartStep("MenuWiring (pause)", [&] {
        OnClick(this, root + "Pause/ResumeBtn", {backFn});
        OnClick(this, root + "Pause/SettingsBtn", {[this] { settings.GoToSettings(); }});
        OnClick(this, root + "Pause/HelpBtn", {[this] { back.OnClickHelp(); }});
        OnClick(this, root + "Pause/MainMenuBtn", {[this] { back.AskQuitGame(); }});
    });

    RunStartStep("MenuWiring (settings)", [&] {
        ComponentAt<engine::Toggle>(root + "Settings/SoundEnabled")
            ->onValueChanged.AddListener(this, [this](bool value) { settings.OnSoundEnabledToggle(value); });
        ComponentAt<engine::Slider>(root + "Settings/MusicSlider")
            ->onValueChanged.AddListener(this, [this](float value) { settings.OnMusicSliderValueChange(value); });
        OnClick(this, root + "Settings/SpinTooltipBtn1", {[this] { settings.OnClickTooltipBtn(1); }});
        OnClick(this, root + "Settings/SpinTooltipBtn2", {[this] { settings.OnClickTooltipBtn(2); }});
        OnClick(this, root + "Settings/BackBtn", {backFn});
    });
    RunStartStep("MenuWiring (rules)", [&] { OnClick(this, root + "Rules/BackBtn", {backFn}); });

    RunStartStep("MenuWiring (results)", [&] {
        OnClick(this, root + "GameOver/ButtonsPlace/Buttons/PlayAgainBtn", {[this] { flow.StartNewGame(); }});
        OnClick(this, root + "GameOver/ButtonsPlace/Buttons/MainMenuBtn", {backFn});
    });

    RunStartStep("MenuWiring (message box)", [&] {
        // The first button is the back request, the second its own.
        OnClick(this, root + "MessageBox/Box/Buttons/Btn1", {backFn});
        OnClick(this, root + "MessageBox/Box/Buttons/Btn2", {[this] { back.MessageBoxOnClickBtn(1); }});
    });
    RunStartStep("MenuWiring (high scores)", [&] { OnClick(this, root + "HighScores/BackBtn", {backFn}); });
}

void MainScript::FindUIObjectsAndComponents() {
    leaderboard.InitBadge();
    rating.InitMoreGamesButton();
    scorecard.Init();
    camera.InitToggle();
    scorecard.InitTermDisplay();
    flow.InitNameEntry();
    results.Init();
    back.InitMessageBox();
}

}  // namespace game
