// SettingsScreen: the sound switch, the music volume and the tooltips.
#include "src/ui/screens/settings_screen.h"

#include "engine/core/content_error.h"
#include "engine/core/game_object.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "src/game/game_audio.h"
#include "src/game/game_constants.h"
#include "src/game/scene_lookup.h"
#include "src/ui/components/tooltip_script.h"

namespace game {

void SettingsScreen::Wire(GameContext& context, GameAudio& a) {
    ctx = &context;
    audio = &a;
}

void SettingsScreen::InitControls() {
    RunStartStep("SettingsScreen", [&] {
        ComponentAt<engine::Toggle>("Canvas/AllParent/Settings/SoundEnabled")
            ->SetIsOn(ctx->saveData.soundEnabled);
        ComponentAt<engine::Slider>("Canvas/AllParent/Settings/MusicSlider")
            ->SetValue(ctx->saveData.musicVolVal);
    });
    audio->SetMenuMusicVol(GameConstants::MUSIC_VOL_MULTIPLIER_MENU);
}

void SettingsScreen::GoToSettings() {
    ctx->SwitchScreen(SCREENS::Settings);
}

void SettingsScreen::OnSoundEnabledToggle(bool val) {
    ctx->saveData.soundEnabled = val;
    // A tooltip has said what it had to once the player uses the controls
    // (the start-up's setting of the toggle finds the screen closed).
    if (ctx->curScreen != SCREENS::Settings) return;
    for (int i = 1; i <= 2; ++i) Tooltip(i)->hideTooltip();
}

void SettingsScreen::OnMusicSliderValueChange(float val) {
    ctx->saveData.musicVolVal = val;
    audio->SetMenuMusicVol(ctx->bGamePaused ? GameConstants::MUSIC_VOL_MULTIPLIER_INGAME
                                            : GameConstants::MUSIC_VOL_MULTIPLIER_MENU);
}

TooltipScript* SettingsScreen::Tooltip(int index) {
    return ComponentAt<TooltipScript>("Canvas/AllParent/Settings/SpinTooltip" + std::to_string(index));
}

void SettingsScreen::OnClickTooltipBtn(int index) {
    // Looked up at each press; at most one tooltip is open afterwards.
    Tooltip(index)->toggleTooltip();
    Tooltip(index == 1 ? 2 : 1)->hideTooltip();
}

}  // namespace game
