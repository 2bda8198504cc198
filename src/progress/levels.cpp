// MainScript: experience, levels and the score multiplier. A finished game's
// score becomes experience that fills the level bar on the result screen
// tick by tick; each full bar raises the level (at most one per tick) and
// the bar's next threshold by 22 %. The new state is saved when the
// animation has used up the pending experience.
// Depends on: engine/core, engine/ui (Text, UiImage, RectTransform, CanvasGroup),
// engine/render (ParticleSystem), game/PlayRules.
#include <algorithm>

#include "engine/core/content_error.h"
#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "src/game/main_script.h"
#include "src/game/play_rules.h"
#include "src/game/scene_lookup.h"

namespace game {

namespace {

const std::string kMenu = "Canvas/AllParent/MainMenu/LevelUpParent/";
const std::string kOver = "Canvas/AllParent/GameOver/Panels/SinglePlayer/";

/// The bar's fill: progress over the threshold, in 32-bit floating point.
float Fill(const SaveSystem& s) {
    return s.lusXpToLevelUp > 0
               ? static_cast<float>(s.lusXpForProgress) / static_cast<float>(s.lusXpToLevelUp)
               : 0.0f;
}

}  // namespace

void MainScript::LevelUpSystemInit() {
    multiplierMainMenuText = ComponentAt<engine::Text>(kMenu + "MultiplierText");
    levelMainMenuText = ComponentAt<engine::Text>(kMenu + "LevelText");
    levelUpMainMenuImageComp = ComponentAt<engine::UiImage>(kMenu + "ProgressBar");
    levelGameOverText = ComponentAt<engine::Text>(kOver + "LevelProgressParent/LevelText");
    levelGameOverParticle =
        ComponentAt<engine::ParticleSystem>(kOver + "LevelProgressParent/LevelText/Particle");
    levelUpGameOverImageComp = ComponentAt<engine::UiImage>(kOver + "LevelProgressParent/ProgressBar");
    levelUpProgParticleParentTrans = RectAt(kOver + "LevelProgressParent/ProgressParticleGroup/Parent");
    levelUpProgParticleSystem = ComponentAt<engine::ParticleSystem>(
        kOver + "LevelProgressParent/ProgressParticleGroup/Parent/Particle");
    // The group is named with a trailing slash in the scene contract; the lookup takes the object itself.
    levelUpProgParticleGroupWidth = RectAt(kOver + "LevelProgressParent/ProgressParticleGroup")->rect().width;
    gmOverXPTextTrans = RectAt(kOver + "XPTextParent/Text");
    gmOverXPTextCanvasGrp = ComponentAt<engine::CanvasGroup>(kOver + "XPTextParent/Text");
    gmOverXPTextText = ComponentAt<engine::Text>(kOver + "XPTextParent/Text");
    SetLevelUpAndMultiplierMainMenu();
}

void MainScript::SetLevelUpAndMultiplierMainMenu() {
    multiplierMainMenuText->SetText("MULTIPLIER: x" +
                                    std::to_string(PlayRules::LevelMultiplier(saveData.lusCurLevel)));
    levelMainMenuText->SetText("LEVEL: " + std::to_string(saveData.lusCurLevel));
    levelUpMainMenuImageComp->SetFillAmount(Fill(saveData));
}

void MainScript::SetLevelUpAndMultiplierGameOver() {
    levelGameOverText->SetText("LEVEL " + std::to_string(saveData.lusCurLevel));
    levelUpGameOverImageComp->SetFillAmount(Fill(saveData));
    engine::Vector2 p = levelUpProgParticleParentTrans->anchoredPosition();
    p.x = levelUpGameOverImageComp->fillAmount() * levelUpProgParticleGroupWidth;
    levelUpProgParticleParentTrans->SetAnchoredPosition(p);
}

void MainScript::StartLevelUp() {
    const int score = playerScoresArray[0];
    lusCurXp += PlayRules::XpGained(score);
    lusProgSpeed = PlayRules::XpProgressSpeed(score);
    SetLevelUpAndMultiplierGameOver();
    InvokeRepeating("LevelProgressGameOverInvoke", 1.0f, 0.03f);
    gmOverXPTextText->SetText("+" + std::to_string(lusCurXp) + " XP");
    engine::Vector2 p = gmOverXPTextTrans->anchoredPosition();
    p.y = 0;
    gmOverXPTextTrans->SetAnchoredPosition(p);
    gmOverXPTextCanvasGrp->SetAlpha(1);
    CancelInvoke("LevelUpXPInvoke");
    InvokeRepeating("LevelUpXPInvoke", 1.0f, 0.03f);
}

void MainScript::LevelProgressGameOverInvoke() {
    lusCurXp -= lusProgSpeed;
    saveData.lusXpForProgress += lusProgSpeed;
    if (saveData.lusXpForProgress >= saveData.lusXpToLevelUp) {
        saveData.lusCurLevel += 1;
        SetLevelUpAndMultiplierGameOver();
        if (levelGameOverParticle) levelGameOverParticle->Play();
        saveData.lusXpForProgress = 0;
        saveData.lusXpToLevelUp = PlayRules::NextXpToLevelUp(saveData.lusXpToLevelUp);
    }
    if (lusCurXp <= 0) {
        lusCurXp = 0;
        if (levelUpProgParticleSystem) levelUpProgParticleSystem->Stop();
        saveData.Save(saveData);
        CancelInvoke("LevelProgressGameOverInvoke");
    }
    levelUpGameOverImageComp->SetFillAmount(Fill(saveData));
    engine::Vector2 p = levelUpProgParticleParentTrans->anchoredPosition();
    p.x = levelUpGameOverImageComp->fillAmount() * levelUpProgParticleGroupWidth;
    levelUpProgParticleParentTrans->SetAnchoredPosition(p);
}

void MainScript::LevelUpXPInvoke() {
    engine::Vector2 p = gmOverXPTextTrans->anchoredPosition();
    p.y += 0.7f;
    gmOverXPTextTrans->SetAnchoredPosition(p);
    if (p.y > 40) {
        gmOverXPTextCanvasGrp->SetAlpha(gmOverXPTextCanvasGrp->alpha() - 0.05f);
        if (gmOverXPTextCanvasGrp->alpha() <= 0) CancelInvoke("LevelUpXPInvoke");
    }
}

}  // namespace game
