// MainScript: the game controller on "MainScriptObj". It owns the game
// state, the save record, references to every scene object it drives (found
// once by path at start-up) and the current screen. Its methods are defined
// in the folder of the subsystem that owns them:
//   game/main_script.cpp        lifecycle, frame step, shared services, registration
//   game/game_flow.cpp          modes, name entry, new game, clock, pause, quit
//   game/throw_input.cpp        the swipe throw
//   game/ball_events.cpp        ball and ring sounds and contacts
//   game/scoring.cpp            dunks, streaks, lives, bonus time, fire
//   game/game_complete.cpp      the end of a game and its results
//   game/camera_rig.cpp         camera mounts, field of view, swaying basket
//   game/scorecard.cpp          the in-game display and the sliding scorecard
//   progress/load_saved_data.cpp, progress/levels.cpp, progress/stats.cpp
//   ui/screens/screen_system.cpp, back_button.cpp, menu_wiring.cpp, settings_screen.cpp
//   online/first_launch.cpp, online/leaderboard.cpp, online/rating.cpp
//   console/console.cpp
#pragma once

#include <array>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/math/math_types.h"
#include "src/game/game_enums.h"
#include "src/progress/save_system.h"

namespace engine {
class AudioClip;
class AudioSource;
class BlurEffect;
class Camera;
class CanvasGroup;
class UiImage;
class InputField;
class MeshRenderer;
class ParticleSystem;
class RectTransform;
class Rigidbody;
class SystemKeyboard;
class Text;
class Texture;
class Toggle;
}  // namespace engine

namespace game {

class HighScoresScript;
class KeyboardScript;
class TermScript;

class MainScript : public engine::Behaviour {
    ENGINE_COMPONENT(MainScript, engine::Behaviour)
public:
    MainScript();
    MainScript(const MainScript&) = default;

    // ---- Constants ----
    static constexpr const char* APP_VERSION = "1.51";
    static constexpr int THIS_GAME_ID = 12;
    static constexpr float screenRefWidth = 320.0f;
    static constexpr float FIXED_VERTICAL_FOV = 45.0f;
    static constexpr float FIXED_HORIZONTAL_FOV = 26.232f;
    static constexpr float FORCE_MIN = 15, FORCE_MID_GATE = 18, FORCE_MAX = 35;
    static constexpr float BALL_GRABBED_LIMIT_LEFT = -3.5f, BALL_GRABBED_LIMIT_RIGHT = 3.5f;
    static constexpr float BALL_GRABBED_LIMIT_TOP = 6.0f, BALL_GRABBED_LIMIT_BOTTOM = -2.5f;
    static constexpr int ENDLESS_LIVES = 3;
    static constexpr int TIME_TRIAL_TOTAL_TIME = 30;
    static constexpr int TOTAL_INGAME_BALLS = 5;
    static constexpr int IG_SCORE_PLACES_COUNT = 4;
    static constexpr int BASKET_FIRE_TIMER = 10;
    static constexpr float MUSIC_VOL_MULTIPLIER_MENU = 1.0f, MUSIC_VOL_MULTIPLIER_INGAME = 0.9f;
    static constexpr int TOTAL_SELECTION_BALLS = 16, TOTAL_SEL_BALLS_IN_SCENE = 8;
    static constexpr float LEVEL_UP_INCREASE = 1.22f;

    // ---- Lifecycle (game/main_script.cpp) ----
    /// The creation step: the save record and the first-launch overlay.
    void Awake() override;
    /// The start-up sequence, once before the first frame.
    void Start() override;
    /// The frame step.
    void Update() override;
    void FindSceneObjectsAndComponents();
    void EnableBallsInvoke();
    /// The start-up sequence ran to its end.
    bool startupComplete = false;
    /// "YW Error: " + value when typeVal is exactly "error", else "YW Debug: " + value.
    template <class T>
    static void DebugLog(const T& value, const std::string& typeVal) {
        std::ostringstream s;
        s << value;
        DebugLogText(s.str(), typeVal);
    }
    static void DebugLogText(const std::string& value, const std::string& typeVal);
    /// Plays an effect once on the one effects source, unless sound is off.
    void PlaySoundFX(const std::shared_ptr<engine::AudioClip>& sClip, float vol);

    // ---- Screen metrics (shared) ----
    static inline float screenWidth = 0, screenHeight = 0;
    float screenMul = 1;
    bool bIsLongDevice = false;

    // ---- Launch data and save record ----
    static inline int startupCounter = 0;
    static inline std::string ywPlayerStaticID;
    SaveSystem saveData;
    int timeAlreadySaved = 0;
    void LoadSavedData();  // progress/load_saved_data.cpp

    // ---- Game and players (game/game_flow.cpp) ----
    GAME_MODE gameMode = GAME_MODE::TIME_TRIAL;
    int playerCount = 1;
    int currentTurn = 0;
    std::array<int, 4> playerScoresArray{};
    int throwCount = 0;
    bool bGamePaused = false;
    bool bGameComplete = false;
    bool playingFirstRound = true;
    int endlessLives = 3;
    int ttCurrentTime = 0;
    void SetGameMode(GAME_MODE val);
    void SetPlayerCount(int val);
    void ApplyPlayerNamesInputData();
    void OnClickStartGameBtn();
    void StartNewGame();
    void SetBallForPlayer();
    void TTTimerInvoke();
    void OnTimerEnd();
    void PauseGameFunction();
    void ResumeGameFunction();
    void QuitToMainMenu();
    void CallbackQuit();

    // ---- Throw (game/throw_input.cpp) ----
    int ballToThrow = 99;
    engine::Vector3 prevBallPos{0}, endBallPos{0};
    float pauseBtnSize = 0;
    int layerMaskBalls = 0;
    /// The touch handling of the throw, one step per frame while a game is on screen.
    void ThrowTouchStep();
    void ThrowTheBall();

    // ---- Ball, ring and trigger events (game/ball_events.cpp) ----
    void PlayBallCollideSound(float vol);
    void PlayBasketCollideSound();
    void BasketRingOnCollision(int ballNum);

    // ---- Scoring (game/scoring.cpp) ----
    std::array<int, 5> ballFireActive{}, ballEnteredUpperDunkTrigger{}, ballCollidedBasketRing{}, ballMissedCheckArray{};
    int basketStreak = 0;
    int scoreMultiplier = 1;
    int scoreFireMultiplier = 0;
    bool basketFireActive = false;
    int basketFireTimer = 10;
    void DunkTriggerOnEnter(int ballNum, DUNK_TRIGGER triggerNum);
    void StopBasketFireInvoke();
    void HidePracticePerfectDunkInvoke();

    // ---- Results (game/game_complete.cpp) ----
    engine::GameObject *gmOverPanelDraw = nullptr, *gmOverPanelSinglePlayer = nullptr, *gmOverPanelVsCPU = nullptr,
                       *gmOverPanelPassNPlay = nullptr;
    engine::Text *gmOverSinglePlayerTitleText = nullptr, *gmOverSinglePlayerScoreText = nullptr,
                 *gmOverSinglePlayerScoreBestText = nullptr;
    engine::GameObject *gmOverSPNewBestScore = nullptr, *gmOverButtonsParent = nullptr, *gmOverLoadingRound = nullptr,
                       *gmOverParticlesParent = nullptr;
    void GameCompleteEvent();
    void ShowGameOverBtnsInvoke();

    // ---- Camera and basket (game/camera_rig.cpp) ----
    engine::Camera *cameraObjCamera = nullptr, *cameraFXCamera = nullptr, *cameraUICamera = nullptr,
                   *cameraBallSelectCamera = nullptr;
    engine::Transform *cameraObjTransform = nullptr, *camParentObjMainMenuTransform = nullptr,
                      *camParentObjInGameTransform = nullptr;
    engine::Vector3 camLocalPosVel{0}, camLocalRotVel{0};
    float cameraAnimSpeed = 0;
    engine::Vector3 CAM_MENU_PARENT_DEFAULT_POS{0}, CAM_MENU_PARENT_DEFAULT_ROT{0};
    float calculatedFovForLongDevices = 45, targetCameraFOV = 45, camFovAnimVel = 0;
    engine::Transform* basketParentTrans = nullptr;
    bool bMoveBasket = false;
    float moveBasketSpeed = 0, moveBasketVel = 0;
    bool basketMoveScheduled = false;
    engine::Transform *rotateRingTrans1 = nullptr, *rotateRingTrans2 = nullptr;
    engine::Toggle* igMoveBasketToggle = nullptr;
    /// Start-up: sets bIsLongDevice from the screen's proportions.
    void LongScreenTest();
    /// Start-up on long screens: the field of view that keeps the horizontal view.
    void CalculateFovForLongDevices();
    /// Frame step part A: field of view, basket sway, decorative rings.
    void CameraFovBasketAndRingsStep();
    /// Frame step part B: camera glide into its mount and the menu drift.
    void CameraGlideStep();
    void StartStopMoveBasket(bool val);
    void SetCameraLocalRotSmooth(float timeVal);
    void OnMoveBasketToggle(bool val);

    // ---- In-game display and scorecard (game/scorecard.cpp) ----
    std::array<engine::GameObject*, 4> igScorePlaceArray{};
    std::array<engine::Text*, 4> igScoreTitleArray{}, igScoreTextArray{};
    engine::GameObject* scorecardObj = nullptr;
    engine::RectTransform* scorecardParentRectTransform = nullptr;
    engine::Transform* scorecardArrowTransform = nullptr;
    float scorecardTargetPosY = 0;
    bool scorecardActive = false;
    float scorecardAnimValue = 1, scorecardAnimTarget = 1, scorecardAnimVel = 0;
    engine::GameObject* termDisplayObj = nullptr;
    TermScript* termsScriptComp = nullptr;
    void ShowScorecard();
    void HideScorecard();
    /// The slide step, every frame while the scorecard is active.
    void ScorecardStep();
    /// A new game: closed at once, arrow at 0.
    void ResetScorecard();
    /// A new game: what the four places show for the mode.
    void SetInGameDisplayForMode();
    void OnClickScorecardArrow();

    // ---- Balls in the scene ----
    engine::MeshRenderer* ballsSharedMaterialRenderer = nullptr;
    std::array<engine::Rigidbody*, 5> ballsRigidbodyArray{};
    std::array<engine::Transform*, 5> ballsTransformArray{};
    std::array<engine::ParticleSystem*, 5> ballFireParticles{};
    std::vector<std::shared_ptr<engine::Texture>> ballsTextures;

    // ---- Scene effects ----
    engine::GameObject* levelParentObj = nullptr;
    engine::ParticleSystem *basketFireParticle = nullptr, *basketPerfectParticle = nullptr,
                           *chainLightsFullParticle = nullptr, *chainLightsOnlyLeftParticle = nullptr;

    // ---- Audio ----
    engine::AudioSource *thisAudioSource = nullptr, *musicAudioSource = nullptr;
    std::vector<std::shared_ptr<engine::AudioClip>> musicArray;
    bool playNextTrack = true;
    std::shared_ptr<engine::AudioClip> perfectBasketSound;
    std::vector<std::shared_ptr<engine::AudioClip>> basketCollideSounds, basketPassSounds, ballCollideSounds;
    std::shared_ptr<engine::AudioClip> gameCompleteSound, gameCompleteMusic;

    // ---- Screens (ui/screens/screen_system.cpp) ----
    std::vector<engine::GameObject*> screensObjArray;
    SCREENS curScreen = SCREENS::MainMenu, prevScreen = SCREENS::MainMenu, screenToGoAfterMenuAnim = SCREENS::Null;
    float btnAnimVel = 0, btnAnimTarget = 0;
    std::string whatToDoAfterMenuAnim;
    float gameNameTargetPos = 0, gameNameVel = 0;
    static inline bool bAnimateGui = true;
    static inline float btnAnimValue = 1;
    static inline float gameNamePos = 1;
    void MenuSystemInit();
    void UpdateMenuSystem();
    void SwitchScreen(SCREENS targetScreen);
    void DoThisAfterAnim(const std::string& action);
    void SwitchToPrevScreen();
    void BlurGameView(bool val);

    // ---- Back button and message box (ui/screens/back_button.cpp) ----
    engine::Text* msgBoxMessageText = nullptr;
    std::array<engine::GameObject*, 2> msgBoxBtnObjs{};
    std::array<engine::Text*, 2> msgBoxBtnTexts{};
    std::array<std::string, 2> msgConfirmCallbacks{};
    void BackButtonFunctions();
    void MessageBoxShow(int btnCount, const std::string& msg, const std::array<std::string, 2>* callbacks = nullptr,
                        const std::array<std::string, 2>* btnsText = nullptr);
    void MessageBoxOnClickBtn(int id);
    void AskQuitGame();
    void OnClickHelp();

    // ---- Menu wiring and name entry (ui/screens/menu_wiring.cpp) ----
    std::array<engine::Text*, 4> enterNamePlayerBtnTexts{};
    std::array<engine::GameObject*, 4> enterNamePlayerErrObjs{};
    engine::GameObject* enterNameErrorObj = nullptr;
    KeyboardScript* keyboardScrptComp = nullptr;
    void SetupUIFunctions();
    void FindUIObjectsAndComponents();

    // ---- Settings (ui/screens/settings_screen.cpp) ----
    void GoToSettings();
    void OnSoundEnabledToggle(bool val);
    void OnMusicSliderValueChange(float val);
    void SetMenuMusicVol(float val);
    /// An information button: toggles tooltip `index` (1 or 2) and hides the other.
    void OnClickTooltipBtn(int index);

    // ---- Ball selection (its screen logic comes with the ball-selection work; other subsystems read these) ----
    bool bBallSelectionActive = false;
    engine::GameObject *ballSelectionParentObj = nullptr, *ballSelectionObj = nullptr, *ballSelectedObj = nullptr;
    std::array<engine::Transform*, 8> ballSelBallsTransArray{};
    std::array<engine::MeshRenderer*, 8> ballSelInnerBallsRend{};
    float ballSelRotationVel = 0, ballSelRotationTarget = 0;
    engine::Vector3 ballSelBallRotateSpeed{1};
    bool showBallSelectHelp = true;
    engine::Toggle* randomBallToggleComponent = nullptr;
    bool ballSelSwiped = false;
    float curX = 0, prevX = 0;
    engine::GameObject *ballSelectLeftArrow = nullptr, *ballSelectRightArrow = nullptr;
    engine::Text *ballSelectOkBtnText = nullptr, *ballSelectSetTitleText = nullptr;
    engine::GameObject *ballsLockedObj = nullptr, *ballsSelHelpHandObj = nullptr;
    engine::RectTransform* ballSelRawImgRectTrans = nullptr;

    // ---- Levels (progress/levels.cpp) ----
    int lusCurXp = 0, lusProgSpeed = 0;
    engine::Text *multiplierMainMenuText = nullptr, *levelMainMenuText = nullptr;
    engine::UiImage* levelUpMainMenuImageComp = nullptr;
    engine::Text* levelGameOverText = nullptr;
    engine::ParticleSystem* levelGameOverParticle = nullptr;
    engine::UiImage* levelUpGameOverImageComp = nullptr;
    engine::RectTransform* levelUpProgParticleParentTrans = nullptr;
    engine::ParticleSystem* levelUpProgParticleSystem = nullptr;
    float levelUpProgParticleGroupWidth = 0;
    engine::RectTransform* gmOverXPTextTrans = nullptr;
    engine::CanvasGroup* gmOverXPTextCanvasGrp = nullptr;
    engine::Text* gmOverXPTextText = nullptr;
    void LevelUpSystemInit();
    void SetLevelUpAndMultiplierMainMenu();
    void SetLevelUpAndMultiplierGameOver();
    void StartLevelUp();
    void LevelProgressGameOverInvoke();
    void LevelUpXPInvoke();

    // ---- Statistics (progress/stats.cpp) ----
    std::array<engine::Text*, 7> statsUITitlesArray{}, statsUIValuesArray{};
    void StatsInit();
    void SetTextsInStatsScreen();
    void GoToStats();
    void CalculateCommonStats();
    static std::string FormatTime(int curTime);

    // ---- Online and first launch (online/) ----
    HighScoresScript* ywHighScoresComp = nullptr;
    engine::GameObject* leaderboardBtnBadge = nullptr;
    engine::GameObject *firstLoadingParentObj = nullptr, *firstLoadingLoadingGroup = nullptr,
                       *firstLoadingConsentGroup = nullptr;
    bool levelLoadingDone = false;
    std::string isGDPRApplicable = "null";
    bool alreadyAskedToRate = false;
    /// The first-launch part of the creation step (after LoadSavedData).
    void FirstLaunchCreationStep();
    engine::Coroutine GetGDPRApplicable();
    engine::Coroutine FadeInFirstLoadingName();
    void LevelLoadingFinishedContinue();
    void HideFirstLoadingParent();
    void OnClickGDPRStartBtn();
    /// The main menu's TOP 25 button: the high-score screen and a new fetch.
    void GoToLeaderboard();
    void RateGameInit();
    void AskToRate();
    void CallbackRateGame();
    void GoToRateThisGame();
    /// Opens the address of the link setting `name` with the system.
    static void OpenLink(const std::string& name);

    // ---- Console (console/console.cpp) ----
    int consoleTapCount = 0;
    engine::InputField *consoleInputCmdField = nullptr, *consoleDebugDataField = nullptr;
    engine::SystemKeyboard* consoleMobileKeyboard = nullptr;
    std::string consoleOutputStr;
    void ConsoleInit();
    void OnClickConsoleBtn();
    void OnClickConsoleEnter();
    void ConsoleDebugText(const std::string& str, bool replaceVal);
    void ConsoleOnInputEvent();

    /// Publishes the fields (for scene files and scenario getters) and the
    /// methods that scheduled calls name.
    static void Reflect();
};

}  // namespace game
