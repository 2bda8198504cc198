// SettingsScreen: sound effects on or off, the music volume (full in menus,
// 0.9 of it during a game), and the two information tooltips. The values go
// into the save record, which is written when the screen is left.
// Depends on: engine/ui (Toggle, Slider), ui/TooltipScript, game/GameContext,
// game/GameAudio.
#pragma once

#include "src/game/game_context.h"

namespace game {

class GameAudio;
class TooltipScript;

class SettingsScreen {
public:
    void Wire(GameContext& context, GameAudio& audio);
    /// Start-up: the controls show the saved values; the menu's music volume.
    void InitControls();
    void GoToSettings();
    /// The sound switch; on the open screen it also closes the tooltips.
    void OnSoundEnabledToggle(bool val);
    void OnMusicSliderValueChange(float val);
    /// An information button: toggles tooltip `index` (1 or 2) and hides the other.
    void OnClickTooltipBtn(int index);

private:
    /// Tooltip `index` (1 or 2), looked up at each use.
    static TooltipScript* Tooltip(int index);

    Peer<GameContext> ctx;
    Peer<GameAudio> audio;
};

}  // namespace game
