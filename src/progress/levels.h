// Levels: experience, levels and the score multiplier. A finished game's
// score becomes experience that fills the level bar on the result screen
// tick by tick; each full bar raises the level (at most one per tick) and
// the bar's next threshold by 22 %. The new state is saved when the
// animation has used up the pending experience.
// Depends on: engine/ui (Text, UiImage, RectTransform, CanvasGroup),
// engine/render (ParticleSystem), game/PlayRules, game/GameContext.
#pragma once

#include "src/game/game_context.h"

namespace engine {
class CanvasGroup;
class ParticleSystem;
class RectTransform;
class Text;
class UiImage;
}  // namespace engine

namespace game {

class Levels {
public:
    /// Experience still to move into the bar, and how much per tick.
    void Wire(GameContext& context) { ctx = &context; }
    /// Start-up: the level displays of the main menu and the result screen.
    void LevelUpSystemInit();
    void SetLevelUpAndMultiplierMainMenu();
    void SetLevelUpAndMultiplierGameOver();
    /// The end of a game: `score` becomes experience that fills the bar from 1 s on.
    void StartLevelUp(int score);
    void LevelProgressGameOverInvoke();
    void LevelUpXPInvoke();

    /// Calls `visit(name, field)` for every field this subsystem publishes on
    /// the controller, under the names scenes and scripts use.
    template <class Visit>
    static void EachField(Visit&& visit) {
        visit("lusCurXp", &Levels::lusCurXp);
        visit("lusProgSpeed", &Levels::lusProgSpeed);
        visit("multiplierMainMenuText", &Levels::multiplierMainMenuText);
        visit("levelMainMenuText", &Levels::levelMainMenuText);
        visit("levelUpMainMenuImageComp", &Levels::levelUpMainMenuImageComp);
        visit("levelGameOverText", &Levels::levelGameOverText);
        visit("levelGameOverParticle", &Levels::levelGameOverParticle);
        visit("levelUpGameOverImageComp", &Levels::levelUpGameOverImageComp);
        visit("levelUpProgParticleParentTrans", &Levels::levelUpProgParticleParentTrans);
        visit("levelUpProgParticleSystem", &Levels::levelUpProgParticleSystem);
        visit("levelUpProgParticleGroupWidth", &Levels::levelUpProgParticleGroupWidth);
        visit("gmOverXPTextTrans", &Levels::gmOverXPTextTrans);
        visit("gmOverXPTextCanvasGrp", &Levels::gmOverXPTextCanvasGrp);
        visit("gmOverXPTextText", &Levels::gmOverXPTextText);
    }
    /// Calls `visit(name, method)` for every method of this subsystem that
    /// scheduled calls and screen transitions name.
    template <class Visit>
    static void EachMethod(Visit&& visit) {
        visit("LevelProgressGameOverInvoke", &Levels::LevelProgressGameOverInvoke);
        visit("LevelUpXPInvoke", &Levels::LevelUpXPInvoke);
    }

private:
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
    /// A level display object was missing at start-up: experience is still earned and saved.
    bool off = false;

    /// The result screen's bar and the spark at its end.
    void ShowGameOverBar();

    Peer<GameContext> ctx;
};

}  // namespace game
