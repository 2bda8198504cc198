// The settings screen: sound effects on or off, the music volume (full in
// menus, 0.9 of it during a game), and the two information tooltips.
#include "engine/audio/audio_source.h"
#include "engine/core/content_error.h"
#include "engine/core/game_object.h"
#include "src/game/main_script.h"
#include "src/game/scene_lookup.h"
#include "src/ui/components/tooltip_script.h"

namespace game {

using engine::GameObject;
using engine::Require;

void MainScript::GoToSettings() { SwitchScreen(SCREENS::Settings); }

void MainScript::OnSoundEnabledToggle(bool val) { saveData.soundEnabled = val; }

void MainScript::OnMusicSliderValueChange(float val) {
    saveData.musicVolVal = val;
    SetMenuMusicVol(bGamePaused ? MUSIC_VOL_MULTIPLIER_INGAME : MUSIC_VOL_MULTIPLIER_MENU);
}

void MainScript::SetMenuMusicVol(float val) {
    musicAudioSource->SetVolume(saveData.musicVolVal * val);
    if (saveData.musicVolVal > 0 && !musicAudioSource->isPlaying()) playNextTrack = true;
}

void MainScript::OnClickTooltipBtn(int index) {
    // Looked up at each press; at most one tooltip is open afterwards.
    auto tooltip = [](int i) {
        const std::string path = "Canvas/AllParent/Settings/SpinTooltip" + std::to_string(i);
        return ComponentAt<TooltipScript>(path);
    };
    tooltip(index)->toggleTooltip();
    tooltip(index == 1 ? 2 : 1)->hideTooltip();
}

}  // namespace game
