// Levels: the experience bar, the level-ups and the displays.
// Depends on: engine/core, engine/ui (Text, UiImage, RectTransform, CanvasGroup),
// engine/render (ParticleSystem), game/PlayRules.
#include "src/progress/levels.h"

#include <algorithm>

#include "engine/core/checked_number.h"
#include "engine/core/content_error.h"
#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "src/game/play_rules.h"
#include "src/game/scene_lookup.h"

namespace game {

namespace {

// Turns a finished game's score into experience and shows it on the main menu and the result
// screen. Start-up looks the display objects up once and keeps pointers to them. StartLevelUp then
// adds to the pending experience and starts two repeating calls, one that moves it into the save
// record step by step and one that floats the "+XP" text upwards. Level, progress and threshold
// live in the save record, so both screens draw from the same numbers. If start-up failed, the
// displays stay untouched while the experience still counts.
const std::string kMenu = "Canvas/AllParent/MainMenu/LevelUpParent/";
const std::string kOver = "Canvas/AllParent/GameOver/Panels/SinglePlayer/";

/// The bar's fill: progress over the threshold, in 32-bit floating point.
float Fill(const SaveSystem& s) {
    // Both numbers become floats before the division, since whole-number division would give 0 for
    // any partly filled bar: 30 of 120 gives 0.25. A threshold of 0 or less gives an empty bar
    // instead of a division by zero.
    return s.lusXpToLevelUp > 0
               ? static_cast<float>(s.lusXpForProgress) / static_cast<float>(s.lusXpToLevelUp)
               : 0.0f;
}

}  // namespace

void Levels::LevelUpSystemInit() {
    off = !RunStartStep("Levels", [&] {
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
        levelUpProgParticleGroupWidth =
            RectAt(kOver + "LevelProgressParent/ProgressParticleGroup")->rect().width;
        // One object supplies all three parts: the rectangle is moved, the canvas group faded and
        // the text filled in.
        gmOverXPTextTrans = RectAt(kOver + "XPTextParent/Text");
        gmOverXPTextCanvasGrp = ComponentAt<engine::CanvasGroup>(kOver + "XPTextParent/Text");
        gmOverXPTextText = ComponentAt<engine::Text>(kOver + "XPTextParent/Text");
    });
    SetLevelUpAndMultiplierMainMenu();
}

void Levels::SetLevelUpAndMultiplierMainMenu() {
    // After a failed start-up some of these pointers may still be null, so nothing below may run.
    if (off) return;
    const SaveSystem& saveData = ctx->saveData;
    multiplierMainMenuText->SetText("MULTIPLIER: x" +
                                    std::to_string(PlayRules::LevelMultiplier(saveData.lusCurLevel)));
    levelMainMenuText->SetText("LEVEL: " + std::to_string(saveData.lusCurLevel));
    levelUpMainMenuImageComp->SetFillAmount(Fill(saveData));
}

void Levels::SetLevelUpAndMultiplierGameOver() {
    if (off) return;
    levelGameOverText->SetText("LEVEL " + std::to_string(ctx->saveData.lusCurLevel));
    ShowGameOverBar();
}

void Levels::ShowGameOverBar() {
    if (off) return;
    levelUpGameOverImageComp->SetFillAmount(Fill(ctx->saveData));
    engine::Vector2 p = levelUpProgParticleParentTrans->anchoredPosition();
    // The spark sits at the end of the fill: a fill of 0.25 in a group 400 wide puts it at x =
    // 100. The fill must be set first, because it is read back from the image here.
    p.x = levelUpGameOverImageComp->fillAmount() * levelUpProgParticleGroupWidth;
    levelUpProgParticleParentTrans->SetAnchoredPosition(p);
}

void Levels::StartLevelUp(int score) {
    lusCurXp += PlayRules::XpGained(score);
    lusProgSpeed = PlayRules::XpProgressSpeed(score);
    SetLevelUpAndMultiplierGameOver();
    // Scheduled before the check of `off`, so the experience reaches the record even without
    // displays.
    ctx->InvokeRepeating("LevelProgressGameOverInvoke", 1.0f, 0.03f);
    if (off) return;
    gmOverXPTextText->SetText("+" + std::to_string(lusCurXp) + " XP");
    // An earlier float leaves the text raised and faded, so height and alpha are reset before it
    // starts again.
    engine::Vector2 p = gmOverXPTextTrans->anchoredPosition();
    p.y = 0;
    gmOverXPTextTrans->SetAnchoredPosition(p);
    gmOverXPTextCanvasGrp->SetAlpha(1);
    // Stops a float that is still running; two at once would move and fade the text at double
    // speed.
    ctx->CancelInvoke("LevelUpXPInvoke");
    ctx->InvokeRepeating("LevelUpXPInvoke", 1.0f, 0.03f);
}

void Levels::LevelProgressGameOverInvoke() {
    SaveSystem& saveData = ctx->saveData;
    lusCurXp -= lusProgSpeed;
    saveData.lusXpForProgress = engine::SaturatingAdd(saveData.lusXpForProgress, lusProgSpeed);
    // Progress restarts at 0 after a level-up and the surplus is dropped: 98 + 5 against a
    // threshold of 100 raises the level and leaves 0, not 3.
    if (saveData.lusXpForProgress >= saveData.lusXpToLevelUp) {
        saveData.lusCurLevel = engine::SaturatingAdd(saveData.lusCurLevel, 1);
        SetLevelUpAndMultiplierGameOver();
        // This tick also runs when `off` is set, so the pointer is tested here.
        if (levelGameOverParticle) levelGameOverParticle->Play();
        saveData.lusXpForProgress = 0;
        saveData.lusXpToLevelUp = PlayRules::NextXpToLevelUp(saveData.lusXpToLevelUp);
    }
    if (lusCurXp <= 0) {
        lusCurXp = 0;
        if (levelUpProgParticleSystem) levelUpProgParticleSystem->Stop();
        // The record is written once, when the pending experience is used up; until then the new
        // level and progress exist in memory alone.
        ctx->Save();
        ctx->CancelInvoke("LevelProgressGameOverInvoke");
    }
    ShowGameOverBar();
}

void Levels::LevelUpXPInvoke() {
    if (off) return;
    engine::Vector2 p = gmOverXPTextTrans->anchoredPosition();
    p.y += 0.7f;
    gmOverXPTextTrans->SetAnchoredPosition(p);
    // At 0.7 per tick the text passes 40 on the 58th tick (40.6), then loses 0.05 alpha per tick
    // and is gone after about 20 more.
    if (p.y > 40) {
        gmOverXPTextCanvasGrp->SetAlpha(gmOverXPTextCanvasGrp->alpha() - 0.05f);
        if (gmOverXPTextCanvasGrp->alpha() <= 0) ctx->CancelInvoke("LevelUpXPInvoke");
    }
}

}  // namespace game
