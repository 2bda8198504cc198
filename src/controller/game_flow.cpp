// GameFlow: modes, the name check, a new game, the clock, pause, the end
// of a game and the way back to the main menu.
// Depends on: engine/core, engine/input, engine/ui (Text), game/PlayRules and the subsystems it drives.
#include "src/controller/game_flow.h"

#include <cctype>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "src/controller/game_complete.h"
#include "src/game/camera_rig.h"
#include "src/game/court.h"
#include "src/game/game_audio.h"
#include "src/game/play_rules.h"
#include "src/game/scene_lookup.h"
#include "src/game/scorecard.h"
#include "src/game/scoring.h"
#include "src/online/rating.h"
#include "src/progress/levels.h"
#include "src/progress/stats.h"
#include "src/ui/components/keyboard_script.h"

namespace game {

namespace {

// Text made only of whitespace gives an empty string, as the first loop moves begin up to end and
// the second then has nothing to do. The name checks below rely on that.
std::string Trimmed(const std::string& s) {
    size_t begin = 0, end = s.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(s[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(s[end - 1]))) --end;
    return s.substr(begin, end - begin);
}

/// The object of the name button that holds name text `t` (the text's parent).
engine::GameObject* NameButton(engine::Text* t) {
    // Gives null for a null label or one without a parent, so callers test the result before using
    // it.
    engine::Transform* parent = t ? t->transform()->parent() : nullptr;
    return parent ? parent->gameObject : nullptr;
}

}  // namespace

void GameFlow::Wire(const Peers& p) {
    ctx = &p.ctx;
    audio = &p.audio;
    camera = &p.camera;
    court = &p.court;
    display = &p.display;
    scoring = &p.scoring;
    results = &p.results;
    stats = &p.stats;
    levels = &p.levels;
    rating = &p.rating;
}

// A failure here is not recorded in a flag; the keyboard pointer is checked later, when a name
// button is pressed.
void GameFlow::InitKeyboard() {
    RunStartStep("GameFlow", [&] {
        keyboardScrptComp = ComponentAt<KeyboardScript>("Canvas/AllParent/Keyboard");
        keyboardScrptComp->Init();
    });
}

void GameFlow::OnClickNamePlayerBtn(int i) {
    // The length limit of a player name, in characters.
    constexpr int kNameMaxLength = 12;
    const auto slot = static_cast<size_t>(i);
    engine::Require(keyboardScrptComp, "KeyboardScript (keyboardScrptComp)")
        ->Show(enterNamePlayerBtnTexts[slot], enterNamePlayerErrObjs[slot], kNameMaxLength);
}

void GameFlow::InitNameEntry() {
    const std::string root = "Canvas/AllParent/";
    const SaveSystem& saveData = ctx->saveData;
    // If this step fails part way, later labels and marks can stay null, which is why the other
    // methods test them before use.
    RunStartStep("GameFlow", [&] {
        for (int i = 0; i < 4; ++i) {
            const std::string btn = root + "EnterName/NamePlayerBtn" + std::to_string(i);
            enterNamePlayerBtnTexts[i] = ComponentAt<engine::Text>(btn + "/Text");
            enterNamePlayerBtnTexts[i]->SetText(saveData.playerNames[i]);
            enterNamePlayerErrObjs[i] = ObjectAt(btn + "/Error");
            // An error mark is hidden only beside a saved name that is not empty; for an empty one
            // its state is left as the scene has it.
            if (!saveData.playerNames[i].empty()) enterNamePlayerErrObjs[i]->SetActive(false);
        }
        enterNameErrorObj = ObjectAt(root + "EnterName/StartGameBtn/NameError");
        enterNameErrorObj->SetActive(false);
    });
}

// Set the mode before calling SetPlayerCount, which reads it to decide how many name buttons to
// show.
void GameFlow::SetGameMode(GAME_MODE val) {
    ctx->gameMode = val;
}

void GameFlow::SetPlayerCount(int val) {
    playerCount = val;
    // Starts at 1 because the first player's button is needed for any count of one or more.
    for (size_t i = 1; i < 4; ++i) {
        engine::Text* t = enterNamePlayerBtnTexts[i];
        if (!t) continue;
        // A blank label gets its saved name back before its button is hidden. The start button
        // checks all four labels, so a hidden blank one would hold up the game.
        if (Trimmed(t->text).empty()) t->SetText(ctx->saveData.playerNames[i]);
        if (engine::GameObject* button = NameButton(t)) button->SetActive(false);
    }
    // A time trial shows one button whatever the count; in other modes a count of 3 shows buttons
    // 0 to 2.
    const int shown = ctx->gameMode == GAME_MODE::TIME_TRIAL ? 1 : playerCount;
    for (int i = 0; i < shown && i < 4; ++i) {
        if (engine::GameObject* button = NameButton(enterNamePlayerBtnTexts[static_cast<size_t>(i)]))
            button->SetActive(true);
    }
}

void GameFlow::ApplyPlayerNamesInputData() {
    for (size_t i = 0; i < 4; ++i) {
        // Names are stored trimmed, and a player whose label was not found keeps the saved name.
        if (enterNamePlayerBtnTexts[i])
            ctx->saveData.playerNames[i] = Trimmed(enterNamePlayerBtnTexts[i]->text);
    }
}

void GameFlow::OnClickStartGameBtn() {
    if (ctx->curScreen == SCREENS::EnterName) {
        // Looks at all four labels, hidden ones included, and leaves at the first blank one before
        // anything is stored or saved.
        for (engine::Text* t : enterNamePlayerBtnTexts) {
            if (t && Trimmed(t->text).empty()) {
                if (enterNameErrorObj) enterNameErrorObj->SetActive(true);
                return;
            }
        }
    }
    ApplyPlayerNamesInputData();
    ctx->Save();
    StartNewGame();
}

void GameFlow::StartNewGame() {
    // Must be read before the flag is cleared below: after a finished game the game-over tune has
    // taken the playlist's place.
    if (ctx->bGameComplete) audio->RestartPlaylist();
    audio->SetMenuMusicVol(GameConstants::MUSIC_VOL_MULTIPLIER_INGAME);

    ctx->bGamePaused = false;
    ctx->bGameComplete = false;
    camera->ResetForNewGame();
    court->PlayBasketFire(false);
    // A stop still scheduled from the previous game would otherwise fire during this one.
    ctx->CancelInvoke("StopBasketFireInvoke");

    // The clock's tick test receives this count, so a time trial does not run down before the
    // first valid throw.
    ctx->throwCount = 0;

    display->ResetScorecard();
    court->SetBallForPlayer();
    camera->MountInGame();
    display->HideTermDisplay();

    const GAME_MODE mode = ctx->gameMode;
    scoring->ResetForNewGame(PlayRules::LevelMultiplier(ctx->saveData.lusCurLevel), mode);
    display->ClearValues();
    court->PutOutFires();

    // Comes after the scoring reset, which sets the multiplier shown here from the saved level.
    display->SetInGameDisplayForMode(scoring->Multiplier());
    camera->ShowMoveBasketToggle(mode == GAME_MODE::PRACTICE);
    if (mode == GAME_MODE::TIME_TRIAL) RestartClock();

    camera->BlurGameView(false);
    court->SetGameLights(true);

    // Help appears only while no help screen has been closed in this run and the start-up counter
    // is at most 3; a counter of 4 goes straight to the game.
    ctx->SwitchScreen(playingFirstRound && GameContext::startupCounter <= 3 ? SCREENS::Help
                                                                                : SCREENS::InGame);
}

void GameFlow::TTTimerInvoke() {
    // A refused tick is skipped without cancelling the repeat, so the countdown carries on by
    // itself once the condition clears.
    if (!PlayRules::ClockMayTick(ctx->bGamePaused, ctx->bBallSelectionActive,
                                 ctx->curScreen == SCREENS::Help, ctx->throwCount))
        return;
    const bool timeUp = scoring->ClockTick();
    // The display is updated before the end is handled, so the last value is shown even on the
    // tick that ends the game.
    display->SetValue(1, std::to_string(scoring->SecondsLeft()) + "s");
    if (timeUp) {
        ctx->CancelInvoke("TTTimerInvoke");
        OnTimerEnd();
    }
}

void GameFlow::RestartClock() {
    // Cancelling first keeps a single repeat running; a second one would count two seconds down
    // for each real one.
    ctx->CancelInvoke("TTTimerInvoke");
    ctx->InvokeRepeating("TTTimerInvoke", 1.0f, 1.0f);
}

void GameFlow::OnTimerEnd() {
    EndGame();
}

void GameFlow::EndGame() {
    // Set before the results are shown. Pausing is refused from then on, and a new game or a
    // return to the menu uses the flag to restart the playlist.
    ctx->bGameComplete = true;
    results->GameCompleteEvent();
}

void GameFlow::PauseGameFunction() {
    // Refused during ball selection and after the end, so the pause screen cannot replace the
    // result screen.
    if (ctx->bBallSelectionActive || ctx->bGameComplete) return;
    camera->BlurGameView(true);
    ctx->SwitchScreen(SCREENS::Pause);
    ctx->bGamePaused = true;
}

void GameFlow::ResumeGameFunction() {
    ctx->bGamePaused = false;
    camera->BlurGameView(false);
}

void GameFlow::QuitToMainMenu() {
    // A finished game already had its statistics added and saved in GameCompleteEvent, so only an
    // abandoned one is counted here. The flag has to be tested before it is cleared below.
    if (!ctx->bGameComplete) {
        stats->CalculateCommonStats();
        ctx->Save();
    } else {
        audio->RestartPlaylist();
    }
    audio->SetMenuMusicVol(GameConstants::MUSIC_VOL_MULTIPLIER_MENU);
    ctx->bGamePaused = false;
    ctx->bGameComplete = false;
    camera->MountMainMenu();
    court->SetGameLights(false);
    camera->BlurGameView(false);
    // Both scheduled calls belong to the game being left and would otherwise still fire in the
    // menu.
    ctx->CancelInvoke("TTTimerInvoke");
    ctx->CancelInvoke("StopBasketFireInvoke");
    ctx->SwitchScreen(SCREENS::MainMenu);
    display->HideInGameDisplay();
    ctx->ShowTitle(true);
    levels->SetLevelUpAndMultiplierMainMenu();
    rating->AskToRate();
}

// Published by name in EachMethod, so scheduled calls and screen transitions can reach the quit
// path.
void GameFlow::CallbackQuit() {
    QuitToMainMenu();
}

void GameFlow::EnterNameStep() {
    if (ctx->curScreen == SCREENS::EnterName && engine::Input::touchBegan() && enterNameErrorObj) {
        enterNameErrorObj->SetActive(false);
    }
}

}  // namespace game
