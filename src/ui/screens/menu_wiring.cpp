// Menu wiring: connects every menu control to the operation it performs
// (SetupUIFunctions) and looks up the UI objects other parts change later,
// giving each its first state (FindUIObjectsAndComponents). The paths here
// and the panel rule "Canvas/AllParent/<SCREENS name>" are the scene's UI
// contract; lookups find active objects only, so everything named here must
// be active in the scene when the controller starts.
// Depends on: MainScript, KeyboardScript, TermScript, engine/ui (Button,
// Toggle, Slider, Text, RectTransform), engine/core (type registry).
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
#include "src/game/main_script.h"
#include "src/game/scene_lookup.h"
#include "src/ui/components/keyboard_script.h"
#include "src/ui/components/term_script.h"

namespace game {

using engine::GameObject;
using engine::Require;

namespace {

/// The length limit of a player name, in characters.
constexpr int kNameMaxLength = 12;

/// Adds the listeners to the click of the button at `path`, in order.
void OnClick(const std::string& path, std::initializer_list<std::function<void()>> listeners) {
    engine::Button* button = ComponentAt<engine::Button>(path);
    for (const auto& fn : listeners) button->onClick.AddListener(fn);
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
    auto back = [this] { BackButtonFunctions(); };
    auto titleAway = [this] { gameNameTargetPos = 1; };

    // Main menu. The mode is set before SetPlayerCount, which reads it.
    const std::pair<const char*, GAME_MODE> modes[] = {{"TimeTrialBtn", GAME_MODE::TIME_TRIAL},
                                                       {"EndlessBtn", GAME_MODE::ENDLESS},
                                                       {"PracticeBtn", GAME_MODE::PRACTICE}};
    for (const auto& [name, mode] : modes) {
        const GAME_MODE m = mode;
        OnClick(root + "MainMenu/" + name,
                {[this] { SwitchScreen(SCREENS::EnterName); }, [this, m] { gameMode = m; },
                 [this] { SetPlayerCount(1); }, titleAway});
    }
    OnClick(root + "MainMenu/HighScoresBtn", {[this] { GoToLeaderboard(); }});
    const std::string group = root + "MainMenu/ButtonsParent/Group/";
    OnClick(group + "AboutBtn", {[this] { SwitchScreen(SCREENS::About); }});
    OnClick(group + "StatsBtn", {[this] { GoToStats(); }, titleAway});
    OnClick(group + "SettingsBtn", {[this] { GoToSettings(); }, titleAway});
    OnClick(group + "GMGBtn",
            {[] { CallByName("Canvas/AllParent/MoreGames", "NewGamePromo", "OnClickMoreGamesStore"); }});

    // Name entry.
    for (int i = 0; i < 4; ++i) {
        OnClick(root + "EnterName/NamePlayerBtn" + std::to_string(i), {[this, i] {
                    Require(keyboardScrptComp, "KeyboardScript (keyboardScrptComp)")
                        ->Show(enterNamePlayerBtnTexts[i], enterNamePlayerErrObjs[i], kNameMaxLength);
                }});
    }
    OnClick(root + "EnterName/StartGameBtn", {[this] { OnClickStartGameBtn(); }});
    OnClick(root + "EnterName/RulesBtn", {[this] { SwitchScreen(SCREENS::Rules); }});
    OnClick(root + "EnterName/BackBtn", {back});

    // About.
    OnClick(root + "About/RateThisGame", {[this] { GoToRateThisGame(); }});
    OnClick(root + "About/BG/TextGroup/Version", {[this] { OnClickConsoleBtn(); }});
    OnClick(root + "About/BG/TextGroup/YWWebsite", {[] { OpenLink("URL_YW_WEBSITE"); }});
    OnClick(root + "About/BG/TextGroup/PrivacyPolicy", {[] { OpenLink("URL_PRIVACY_POLICY"); }});
    OnClick(root + "About/BG/FacebookBtn", {[] { OpenLink("URL_FB_PAGE"); }});
    OnClick(root + "About/BG/TwitterBtn", {[] { OpenLink("URL_TWITTER"); }});
    OnClick(root + "About/BG/YouTubeBtn", {[] { OpenLink("URL_YOUTUBE"); }});
    OnClick(root + "About/BackBtn", {back});
    OnClick(root + "Stats/BackBtn", {back});

    // In game.
    OnClick(root + "InGame/ScorecardParent/Arrow", {[this] {
                if (!scorecardActive) ShowScorecard();
            }});
    ComponentAt<engine::Toggle>(root + "InGame/MoveBasketToggle")
        ->onValueChanged.AddListener([this](bool value) { OnMoveBasketToggle(value); });
    OnClick(root + "InGame/PauseBtn", {back});

    // Pause menu.
    OnClick(root + "Pause/ResumeBtn", {back});
    OnClick(root + "Pause/SettingsBtn", {[this] { GoToSettings(); }});
    OnClick(root + "Pause/HelpBtn", {[this] { OnClickHelp(); }});
    OnClick(root + "Pause/MainMenuBtn", {[this] { AskQuitGame(); }});

    // Settings.
    ComponentAt<engine::Toggle>(root + "Settings/SoundEnabled")
        ->onValueChanged.AddListener([this](bool value) { OnSoundEnabledToggle(value); });
    ComponentAt<engine::Slider>(root + "Settings/MusicSlider")
        ->onValueChanged.AddListener([this](float value) { OnMusicSliderValueChange(value); });
    OnClick(root + "Settings/SpinTooltipBtn1", {[this] { OnClickTooltipBtn(1); }});
    OnClick(root + "Settings/SpinTooltipBtn2", {[this] { OnClickTooltipBtn(2); }});
    OnClick(root + "Settings/BackBtn", {back});
    OnClick(root + "Rules/BackBtn", {back});

    // Results.
    OnClick(root + "GameOver/ButtonsPlace/Buttons/PlayAgainBtn", {[this] { StartNewGame(); }});
    OnClick(root + "GameOver/ButtonsPlace/Buttons/MainMenuBtn", {back});

    // Message box: the first button is the back request, the second its own.
    OnClick(root + "MessageBox/Box/Buttons/Btn1", {back});
    OnClick(root + "MessageBox/Box/Buttons/Btn2", {[this] { MessageBoxOnClickBtn(1); }});
    OnClick(root + "HighScores/BackBtn", {back});
}

void MainScript::FindUIObjectsAndComponents() {
    const std::string root = "Canvas/AllParent/";

    leaderboardBtnBadge = ObjectAt(root + "MainMenu/HighScoresBtn/Badge");
    if (saveData.playerNames[0].empty()) leaderboardBtnBadge->SetActive(false);
    // The more-games button shows from the third launch on.
    if (startupCounter <= 2) ObjectAt(root + "MainMenu/ButtonsParent/Group/GMGBtn")->SetActive(false);

    scorecardObj = ObjectAt(root + "InGame/ScorecardParent/Scorecard");
    scorecardObj->SetActive(false);
    scorecardParentRectTransform = RectAt(root + "InGame/ScorecardParent");
    {
        engine::Vector2 p = scorecardParentRectTransform->anchoredPosition();
        scorecardTargetPosY = p.y;
        p.y = p.y - p.y * scorecardAnimValue;
        scorecardParentRectTransform->SetAnchoredPosition(p);
    }
    scorecardArrowTransform = ObjectAt(root + "InGame/ScorecardParent/Arrow")->transform();

    for (int i = 0; i < IG_SCORE_PLACES_COUNT; ++i) {
        const std::string place = "CanvasScore/Group/Place" + std::to_string(i);
        igScorePlaceArray[i] = ObjectAt(place);
        igScoreTitleArray[i] = ComponentAt<engine::Text>(place + "/Title");
        igScoreTextArray[i] = ComponentAt<engine::Text>(place + "/Text");
        igScoreTextArray[i]->SetText("--");
    }
    igScoreTitleArray[0]->SetText("HIGHEST");
    igScoreTitleArray[1]->SetText("TIME");
    igScoreTitleArray[2]->SetText("SCORE");
    igScoreTitleArray[3]->SetText("");

    igMoveBasketToggle = ComponentAt<engine::Toggle>(root + "InGame/MoveBasketToggle");

    termDisplayObj = ObjectAt(root + "InGame/TermDisplayParent/TermDisplay");
    termsScriptComp = Require(termDisplayObj->GetComponent<TermScript>(),
                              "TermScript on " + root + "InGame/TermDisplayParent/TermDisplay");
    termDisplayObj->SetActive(false);

    for (int i = 0; i < 4; ++i) {
        const std::string btn = root + "EnterName/NamePlayerBtn" + std::to_string(i);
        enterNamePlayerBtnTexts[i] = ComponentAt<engine::Text>(btn + "/Text");
        enterNamePlayerBtnTexts[i]->SetText(saveData.playerNames[i]);
        enterNamePlayerErrObjs[i] = ObjectAt(btn + "/Error");
        if (!saveData.playerNames[i].empty()) enterNamePlayerErrObjs[i]->SetActive(false);
    }
    enterNameErrorObj = ObjectAt(root + "EnterName/StartGameBtn/NameError");
    enterNameErrorObj->SetActive(false);

    const std::string panels = root + "GameOver/Panels/";
    gmOverPanelDraw = ObjectAt(panels + "Draw");
    gmOverPanelSinglePlayer = ObjectAt(panels + "SinglePlayer");
    gmOverPanelVsCPU = ObjectAt(panels + "VsCPU");
    gmOverPanelPassNPlay = ObjectAt(panels + "PassNPlay");
    gmOverSinglePlayerTitleText = ComponentAt<engine::Text>(panels + "SinglePlayer/Title");
    gmOverSinglePlayerScoreText = ComponentAt<engine::Text>(panels + "SinglePlayer/ScoreText");
    gmOverSinglePlayerScoreBestText = ComponentAt<engine::Text>(panels + "SinglePlayer/ScoreBestText");
    gmOverSPNewBestScore = ObjectAt(panels + "SinglePlayer/NewBestScore");
    gmOverButtonsParent = ObjectAt(root + "GameOver/ButtonsPlace/Buttons");
    gmOverLoadingRound = ObjectAt(root + "GameOver/ButtonsPlace/LoadingRound");
    gmOverParticlesParent = ObjectAt(root + "GameOver/ParticlesParent");

    const std::string box = root + "MessageBox/Box/";
    msgBoxMessageText = ComponentAt<engine::Text>(box + "Message");
    msgBoxBtnTexts[0] = ComponentAt<engine::Text>(box + "Buttons/Btn1/Text");
    msgBoxBtnTexts[1] = ComponentAt<engine::Text>(box + "Buttons/Btn2/Text");
    msgBoxBtnObjs[0] = ObjectAt(box + "Buttons/Btn1");
    msgBoxBtnObjs[1] = ObjectAt(box + "Buttons/Btn2");

    // The ball-selection objects come last: the carousel lives in the 3D scene,
    // and a gap there should not leave the message box and results unfound.
    ballSelectLeftArrow = ObjectAt(root + "BallSelect/ArrowsParent/LeftArrow");
    ballSelectRightArrow = ObjectAt(root + "BallSelect/ArrowsParent/RightArrow");
    ballSelectOkBtnText = ComponentAt<engine::Text>(root + "BallSelect/OkBtn/Text");
    ballSelectSetTitleText = ComponentAt<engine::Text>(root + "BallSelect/SetTitle");
    ballsLockedObj = ObjectAt("BallSelectionParent/ballsLocked");
    ballsSelHelpHandObj = ObjectAt(root + "BallSelect/HelpHand");
    ballSelRawImgRectTrans = RectAt(root + "BallSelect/BallsParent/BallsRawImage");
}

}  // namespace game
