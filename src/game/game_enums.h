// The game's enumerations: game modes, screens and the roles of the
// basket's trigger volumes. Values are part of saved and scripted state.
#pragma once

#include <array>

#include "engine/core/field_codec.h"

namespace game {

/// The three ways to play.
enum class GAME_MODE { TIME_TRIAL = 0, ENDLESS = 1, PRACTICE = 2 };

/// Every screen panel under "Canvas/AllParent", by index; Null means no switch pending.
enum class SCREENS {
    MainMenu = 0,
    ModeSelect = 1,
    EnterName = 2,
    About = 3,
    BallSelect = 4,
    Stats = 5,
    InGame = 6,
    Pause = 7,
    GameOver = 8,
    MessageBox = 9,
    Help = 10,
    Rules = 11,
    Settings = 12,
    HighScores = 13,
    RateGameMsg = 14,
    Console = 15,
    Null = 16
};

/// The role of a basket trigger volume.
enum class DUNK_TRIGGER { UPPER = 0, LOWER = 1, GROUND = 2 };

}  // namespace game

template <>
struct engine::EnumNames<game::GAME_MODE> {
    static constexpr std::array<const char*, 3> names{"TIME_TRIAL", "ENDLESS", "PRACTICE"};
};
template <>
struct engine::EnumNames<game::SCREENS> {
    static constexpr std::array<const char*, 17> names{"MainMenu", "ModeSelect", "EnterName", "About", "BallSelect",
                                                       "Stats",    "InGame",     "Pause",     "GameOver", "MessageBox",
                                                       "Help",     "Rules",      "Settings",  "HighScores",
                                                       "RateGameMsg", "Console", "Null"};
};
template <>
struct engine::EnumNames<game::DUNK_TRIGGER> {
    static constexpr std::array<const char*, 3> names{"UPPER", "LOWER", "GROUND"};
};
