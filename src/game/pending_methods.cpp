// Placeholders that keep the game linking while its subsystems are being
// written: every controller method whose file does not exist yet logs that it
// is not built. Each real definition replaces its placeholder at link time;
// this file goes once every subsystem is in.
#include "engine/core/log.h"

#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "src/game/main_script.h"

namespace game {
namespace {
// Each body here is a weak definition that passes its own name to NotBuilt, which writes one error
// line, and then returns without touching the controller. An ordinary strong definition of the
// same method takes over the symbol at link time with no duplicate-symbol error, and the weak body
// is then out of use. The name in each call is a hand-written literal, so it has to be changed
// along with the method. The Register functions at the end use the same linkage but log nothing.
void NotBuilt(const char* method) { engine::Log::Error(std::string("MainScript::") + method + " is not built yet"); }
}  // namespace

// The choice between weak and strong is made when the program is linked, not when it runs. If the
// strong definition sits in a static library, a typical Unix linker does not pull that archive
// member in merely to replace a weak symbol it already has, so the object file must be linked
// directly or be needed for another reason.
__attribute__((weak)) void MainScript::LoadSavedData() { NotBuilt("LoadSavedData"); }
// The argument is dropped and the mode stays as it was, so code that sets a mode through this body
// and reads it back sees the old value.
__attribute__((weak)) void MainScript::SetGameMode(GAME_MODE val) { NotBuilt("SetGameMode"); }
__attribute__((weak)) void MainScript::SetPlayerCount(int val) { NotBuilt("SetPlayerCount"); }
__attribute__((weak)) void MainScript::ApplyPlayerNamesInputData() { NotBuilt("ApplyPlayerNamesInputData"); }
__attribute__((weak)) void MainScript::OnClickStartGameBtn() { NotBuilt("OnClickStartGameBtn"); }
__attribute__((weak)) void MainScript::StartNewGame() { NotBuilt("StartNewGame"); }
__attribute__((weak)) void MainScript::SetBallForPlayer() { NotBuilt("SetBallForPlayer"); }
// Scoring restarts a repeating one-second call under the string "TTTimerInvoke". The compiler
// cannot connect that string with this name, so a rename has to cover both.
__attribute__((weak)) void MainScript::TTTimerInvoke() { NotBuilt("TTTimerInvoke"); }
__attribute__((weak)) void MainScript::OnTimerEnd() { NotBuilt("OnTimerEnd"); }
__attribute__((weak)) void MainScript::PauseGameFunction() { NotBuilt("PauseGameFunction"); }
__attribute__((weak)) void MainScript::ResumeGameFunction() { NotBuilt("ResumeGameFunction"); }
__attribute__((weak)) void MainScript::QuitToMainMenu() { NotBuilt("QuitToMainMenu"); }
__attribute__((weak)) void MainScript::CallbackQuit() { NotBuilt("CallbackQuit"); }
// NotBuilt has no once-only guard, so a step method that is called every frame writes an error
// line every frame.
__attribute__((weak)) void MainScript::ThrowTouchStep() { NotBuilt("ThrowTouchStep"); }
__attribute__((weak)) void MainScript::ThrowTheBall() { NotBuilt("ThrowTheBall"); }
__attribute__((weak)) void MainScript::PlayBallCollideSound(float vol) { NotBuilt("PlayBallCollideSound"); }
__attribute__((weak)) void MainScript::PlayBasketCollideSound() { NotBuilt("PlayBasketCollideSound"); }
// Scoring::BasketRingOnCollision is not called from here, so a ring hit that ends in this body
// leaves the ball's ring flag unset and the basket can still count as perfect.
__attribute__((weak)) void MainScript::BasketRingOnCollision(int ballNum) { NotBuilt("BasketRingOnCollision"); }
// The event is not handed on to Scoring::DunkTriggerOnEnter, so an entry that ends here changes no
// score, life or miss flag.
__attribute__((weak)) void MainScript::DunkTriggerOnEnter(int ballNum, DUNK_TRIGGER triggerNum) { NotBuilt("DunkTriggerOnEnter"); }
// Scoring::StopBasketFireInvoke cancels its own repeating call once the fire is out. This body
// cancels nothing, so a repeating call that reaches it keeps logging until something else stops
// it.
__attribute__((weak)) void MainScript::StopBasketFireInvoke() { NotBuilt("StopBasketFireInvoke"); }
__attribute__((weak)) void MainScript::HidePracticePerfectDunkInvoke() { NotBuilt("HidePracticePerfectDunkInvoke"); }
__attribute__((weak)) void MainScript::GameCompleteEvent() { NotBuilt("GameCompleteEvent"); }
__attribute__((weak)) void MainScript::ShowGameOverBtnsInvoke() { NotBuilt("ShowGameOverBtnsInvoke"); }
__attribute__((weak)) void MainScript::LongScreenTest() { NotBuilt("LongScreenTest"); }
__attribute__((weak)) void MainScript::CalculateFovForLongDevices() { NotBuilt("CalculateFovForLongDevices"); }
__attribute__((weak)) void MainScript::CameraFovBasketAndRingsStep() { NotBuilt("CameraFovBasketAndRingsStep"); }
__attribute__((weak)) void MainScript::CameraGlideStep() { NotBuilt("CameraGlideStep"); }
__attribute__((weak)) void MainScript::StartStopMoveBasket(bool val) { NotBuilt("StartStopMoveBasket"); }
__attribute__((weak)) void MainScript::SetCameraLocalRotSmooth(float timeVal) { NotBuilt("SetCameraLocalRotSmooth"); }
__attribute__((weak)) void MainScript::OnMoveBasketToggle(bool val) { NotBuilt("OnMoveBasketToggle"); }
__attribute__((weak)) void MainScript::ShowScorecard() { NotBuilt("ShowScorecard"); }
__attribute__((weak)) void MainScript::HideScorecard() { NotBuilt("HideScorecard"); }
// Scorecard::ScorecardStep has to be told whether the game is complete, and this signature carries
// no such argument, so a definition that forwards to it must take that from the controller's
// state.
__attribute__((weak)) void MainScript::ScorecardStep() { NotBuilt("ScorecardStep"); }
__attribute__((weak)) void MainScript::ResetScorecard() { NotBuilt("ResetScorecard"); }
// Unlike Scorecard::SetInGameDisplayForMode this takes no multiplier, so a definition that
// forwards to the scorecard has to supply the starting multiplier itself.
__attribute__((weak)) void MainScript::SetInGameDisplayForMode() { NotBuilt("SetInGameDisplayForMode"); }
__attribute__((weak)) void MainScript::OnClickScorecardArrow() { NotBuilt("OnClickScorecardArrow"); }
__attribute__((weak)) void MainScript::MenuSystemInit() { NotBuilt("MenuSystemInit"); }
__attribute__((weak)) void MainScript::UpdateMenuSystem() { NotBuilt("UpdateMenuSystem"); }
__attribute__((weak)) void MainScript::SwitchScreen(SCREENS targetScreen) { NotBuilt("SwitchScreen"); }
// The action is neither stored nor run, so work that a caller leaves for the end of an animation
// does not happen through this body.
__attribute__((weak)) void MainScript::DoThisAfterAnim(const std::string& action) { NotBuilt("DoThisAfterAnim"); }
__attribute__((weak)) void MainScript::SwitchToPrevScreen() { NotBuilt("SwitchToPrevScreen"); }
__attribute__((weak)) void MainScript::BlurGameView(bool val) { NotBuilt("BlurGameView"); }
__attribute__((weak)) void MainScript::BackButtonFunctions() { NotBuilt("BackButtonFunctions"); }
// Both array pointers are ignored, so null does no harm here. That says nothing about a strong
// definition, which has to settle the null case before it reads them.
__attribute__((weak)) void MainScript::MessageBoxShow(int btnCount, const std::string& msg, const std::array<std::string, 2>* callbacks,
                        const std::array<std::string, 2>* btnsText) { NotBuilt("MessageBoxShow"); }
__attribute__((weak)) void MainScript::MessageBoxOnClickBtn(int id) { NotBuilt("MessageBoxOnClickBtn"); }
__attribute__((weak)) void MainScript::AskQuitGame() { NotBuilt("AskQuitGame"); }
__attribute__((weak)) void MainScript::OnClickHelp() { NotBuilt("OnClickHelp"); }
__attribute__((weak)) void MainScript::SetupUIFunctions() { NotBuilt("SetupUIFunctions"); }
__attribute__((weak)) void MainScript::FindUIObjectsAndComponents() { NotBuilt("FindUIObjectsAndComponents"); }
__attribute__((weak)) void MainScript::GoToSettings() { NotBuilt("GoToSettings"); }
__attribute__((weak)) void MainScript::OnSoundEnabledToggle(bool val) { NotBuilt("OnSoundEnabledToggle"); }
__attribute__((weak)) void MainScript::OnMusicSliderValueChange(float val) { NotBuilt("OnMusicSliderValueChange"); }
__attribute__((weak)) void MainScript::SetMenuMusicVol(float val) { NotBuilt("SetMenuMusicVol"); }
__attribute__((weak)) void MainScript::OnClickTooltipBtn(int index) { NotBuilt("OnClickTooltipBtn"); }
__attribute__((weak)) void MainScript::BallSelectionInit() { NotBuilt("BallSelectionInit"); }
__attribute__((weak)) void MainScript::OnClickSelectBall() { NotBuilt("OnClickSelectBall"); }
__attribute__((weak)) void MainScript::ShowBallSelection() { NotBuilt("ShowBallSelection"); }
__attribute__((weak)) void MainScript::OnBallSelectionActive() { NotBuilt("OnBallSelectionActive"); }
__attribute__((weak)) void MainScript::BallSelectionUpdate() { NotBuilt("BallSelectionUpdate"); }
__attribute__((weak)) void MainScript::BallSelBallsClick() { NotBuilt("BallSelBallsClick"); }
__attribute__((weak)) void MainScript::SwitchBallSelectSet(int val) { NotBuilt("SwitchBallSelectSet"); }
__attribute__((weak)) void MainScript::OnClickBallSelectArrow(int val) { NotBuilt("OnClickBallSelectArrow"); }
__attribute__((weak)) void MainScript::OnRandomBallToggle(bool val) { NotBuilt("OnRandomBallToggle"); }
__attribute__((weak)) void MainScript::OnClickBallSelectOk() { NotBuilt("OnClickBallSelectOk"); }
__attribute__((weak)) void MainScript::HideBallSelection() { NotBuilt("HideBallSelection"); }
__attribute__((weak)) void MainScript::LevelUpSystemInit() { NotBuilt("LevelUpSystemInit"); }
__attribute__((weak)) void MainScript::SetLevelUpAndMultiplierMainMenu() { NotBuilt("SetLevelUpAndMultiplierMainMenu"); }
__attribute__((weak)) void MainScript::SetLevelUpAndMultiplierGameOver() { NotBuilt("SetLevelUpAndMultiplierGameOver"); }
__attribute__((weak)) void MainScript::StartLevelUp() { NotBuilt("StartLevelUp"); }
__attribute__((weak)) void MainScript::LevelProgressGameOverInvoke() { NotBuilt("LevelProgressGameOverInvoke"); }
__attribute__((weak)) void MainScript::LevelUpXPInvoke() { NotBuilt("LevelUpXPInvoke"); }
__attribute__((weak)) void MainScript::StatsInit() { NotBuilt("StatsInit"); }
__attribute__((weak)) void MainScript::SetTextsInStatsScreen() { NotBuilt("SetTextsInStatsScreen"); }
__attribute__((weak)) void MainScript::GoToStats() { NotBuilt("GoToStats"); }
__attribute__((weak)) void MainScript::CalculateCommonStats() { NotBuilt("CalculateCommonStats"); }
// A non-void function must not run off its end, so this body needs a value to return. The braces
// build an empty string, and a caller that displays the time shows blank text.
__attribute__((weak)) std::string MainScript::FormatTime(int curTime) { NotBuilt("FormatTime"); return {}; }
__attribute__((weak)) void MainScript::GoToLeaderboard() { NotBuilt("GoToLeaderboard"); }
__attribute__((weak)) void MainScript::FirstLaunchCreationStep() { NotBuilt("FirstLaunchCreationStep"); }
// The co_return is what makes this body a coroutine; without a co_ keyword the function would have
// to build and return an engine::Coroutine itself. The log call is part of the coroutine body, so
// it is written when that body first runs, which is not necessarily at the moment of the call.
__attribute__((weak)) engine::Coroutine MainScript::GetGDPRApplicable() { NotBuilt("GetGDPRApplicable"); co_return; }
// Nothing is awaited between the log call and co_return, so once the body starts it runs straight
// to its end and no fade takes place.
__attribute__((weak)) engine::Coroutine MainScript::FadeInFirstLoadingName() { NotBuilt("FadeInFirstLoadingName"); co_return; }
__attribute__((weak)) void MainScript::LevelLoadingFinishedContinue() { NotBuilt("LevelLoadingFinishedContinue"); }
__attribute__((weak)) void MainScript::HideFirstLoadingParent() { NotBuilt("HideFirstLoadingParent"); }
__attribute__((weak)) void MainScript::OnClickGDPRStartBtn() { NotBuilt("OnClickGDPRStartBtn"); }
__attribute__((weak)) void MainScript::RateGameInit() { NotBuilt("RateGameInit"); }
__attribute__((weak)) void MainScript::AskToRate() { NotBuilt("AskToRate"); }
__attribute__((weak)) void MainScript::CallbackRateGame() { NotBuilt("CallbackRateGame"); }
__attribute__((weak)) void MainScript::GoToRateThisGame() { NotBuilt("GoToRateThisGame"); }
__attribute__((weak)) void MainScript::OpenLink(const std::string& name) { NotBuilt("OpenLink"); }
__attribute__((weak)) void MainScript::ConsoleInit() { NotBuilt("ConsoleInit"); }
__attribute__((weak)) void MainScript::OnClickConsoleBtn() { NotBuilt("OnClickConsoleBtn"); }
__attribute__((weak)) void MainScript::OnClickConsoleEnter() { NotBuilt("OnClickConsoleEnter"); }
// Only the method name reaches the log. The text in str is not passed on, so a debug message sent
// here is lost.
__attribute__((weak)) void MainScript::ConsoleDebugText(const std::string& str, bool replaceVal) { NotBuilt("ConsoleDebugText"); }
__attribute__((weak)) void MainScript::ConsoleOnInputEvent() { NotBuilt("ConsoleOnInputEvent"); }

}  // namespace game

namespace game {
// Areas that have no behaviours of their own yet register nothing.
__attribute__((weak)) void RegisterProgressTypes() {}
// These are free functions, so no class declaration checks a replacement against them. A
// definition in another namespace or with different parameters gets its own linker symbol, and
// this empty body stays in use without any message.
__attribute__((weak)) void RegisterScreenTypes() {}
__attribute__((weak)) void RegisterUiComponentTypes() {}
__attribute__((weak)) void RegisterGameplayTypes() {}
__attribute__((weak)) void RegisterOnlineTypes() {}
__attribute__((weak)) void RegisterConsoleTypes() {}
}  // namespace game
