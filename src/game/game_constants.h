// GameConstants: the numbers the game is tuned by, fixed at build time and
// shared by the controller's subsystems and the rules of play.
// Depends on: nothing (the build gives SWISHLINE_VERSION).
#pragma once

#ifndef SWISHLINE_VERSION
#error "SWISHLINE_VERSION comes from the project's VERSION in CMakeLists.txt"
#endif

namespace game {

struct GameConstants {
    /// The project's version, written once in CMakeLists.txt.
    static constexpr const char* APP_VERSION = SWISHLINE_VERSION;
    /// This game's id on the high-score server.
    static constexpr int THIS_GAME_ID = 12;
    /// Reference screen width: screenMul = screen width / 320.
    static constexpr float screenRefWidth = 320.0f;
    /// Field of view on the menus, and the horizontal one kept on long screens (degrees).
    static constexpr float FIXED_VERTICAL_FOV = 45.0f;
    static constexpr float FIXED_HORIZONTAL_FOV = 26.232f;
    /// Throw force limits.
    static constexpr float FORCE_MIN = 15, FORCE_MID_GATE = 18, FORCE_MAX = 35;
    /// World limits of a dragged ball.
    static constexpr float BALL_GRABBED_LIMIT_LEFT = -3.5f, BALL_GRABBED_LIMIT_RIGHT = 3.5f;
    static constexpr float BALL_GRABBED_LIMIT_TOP = 6.0f, BALL_GRABBED_LIMIT_BOTTOM = -2.5f;
    /// Lives at the start of an endless game, seconds at the start of a time trial.
    static constexpr int ENDLESS_LIVES = 3;
    static constexpr int TIME_TRIAL_TOTAL_TIME = 30;
    static constexpr int TOTAL_INGAME_BALLS = 5;
    static constexpr int IG_SCORE_PLACES_COUNT = 4;
    /// Seconds the basket burns.
    static constexpr int BASKET_FIRE_TIMER = 10;
    /// Music volume factors in the menus and in a game.
    static constexpr float MUSIC_VOL_MULTIPLIER_MENU = 1.0f, MUSIC_VOL_MULTIPLIER_INGAME = 0.9f;
    /// Ball designs, and designs shown at once by the selection.
    static constexpr int TOTAL_SELECTION_BALLS = 16, TOTAL_SEL_BALLS_IN_SCENE = 8;
    /// Experience growth per level.
    static constexpr float LEVEL_UP_INCREASE = 1.22f;
};

}  // namespace game
