// The term display's spring timeline and the experience animation of the
// result screen (the level-up worked example).
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/render/particle_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_image.h"
#include "play_fixture.h"
#include "src/game/play_rules.h"

namespace playtest {

class TermTest : public PlayTest {};

TEST_F(TermTest, SpringTimeline) {
    game::TermScript* term = MakeTermDisplay();
    GameObject* display = term->gameObject;
    // Switched off first, so the check below proves that showTerm turns the display on itself.
    display->SetActive(false);
    term->showTerm("Life +1");
    EXPECT_TRUE(display->activeSelf());
    EXPECT_EQ(display->GetComponent<Text>()->text, "Life +1");

    // Sizes after each spring step, sampled between steps (steps at 0.2 + 0.025 k s).
    const float want[] = {0.406f, 0.887f, 1.221f, 1.333f, 1.267f, 1.121f, 0.984f, 0.909f, 0.900f, 0.935f};
    // Stops 0.01 s before the first spring step. Each 0.025 s run after that ends about 0.015 s
    // past one step and 0.01 s before the next, so a sample never falls on a step.
    Run(0.19, 0.005);
    EXPECT_FLOAT_EQ(term->actualSize(), 0);
    for (size_t k = 0; k < std::size(want); ++k) {
        Run(0.025, 0.005);
        // The spring overshoots to 1.333 at the fourth step and swings back to 0.900 at the ninth
        // before it settles at 1.
        EXPECT_NEAR(term->actualSize(), want[k], 0.0015f) << "step " << k + 1;
    }
    // The drawn scale only follows the spring's size loosely, hence a tolerance a hundred times
    // wider than the one above.
    EXPECT_NEAR(display->transform()->localScale.x, term->actualSize(), 0.15f);
    EXPECT_FLOAT_EQ(display->transform()->localScale.z, 1);  // depth scale never changes
    Run(0.7, 0.005);  // t = 1.14: the spring has settled (32nd step, ~0.98 s) and holds
    EXPECT_NEAR(term->actualSize(), 1.0f, 0.001f);
    EXPECT_FALSE(term->IsInvoking("bounceInvoke"));
    // The spring's repeating call has ended and the shrinking is scheduled; the two phases hand
    // over instead of running together.
    EXPECT_TRUE(term->IsInvoking("zoomOutInvoke"));
    Run(0.95, 0.005);  // t = 2.09
    EXPECT_TRUE(display->activeSelf());
    Run(0.06, 0.005);  // t = 2.15: the seventh shrink step went below 0
    EXPECT_FALSE(display->activeSelf());
    // The size is held at 0 although the last step went below it, so the next term starts from a
    // clean value.
    EXPECT_FLOAT_EQ(term->actualSize(), 0);
    EXPECT_FALSE(term->IsInvoking("zoomOutInvoke"));
}

TEST_F(TermTest, ANewTermRestartsTheSpring) {
    game::TermScript* term = MakeTermDisplay();
    term->showTerm("+2 sec");
    // Half a second in, the first term is still in its spring phase, with its calls pending.
    Run(0.5, 0.005);
    EXPECT_GT(term->actualSize(), 0.5f);
    term->showTerm("+3 sec");
    // Back to 0 at once, so the new term grows from nothing instead of going on from the size of
    // the old one.
    EXPECT_FLOAT_EQ(term->actualSize(), 0);
    EXPECT_EQ(term->gameObject->GetComponent<Text>()->text, "+3 sec");
    // 2.55 s after the first term, which alone would have been gone by 2.15 s. The display is
    // still on, so none of the first term's timing is left to switch it off.
    Run(2.05, 0.005);
    EXPECT_TRUE(term->gameObject->activeSelf());
    Run(0.1, 0.005);
    EXPECT_FALSE(term->gameObject->activeSelf());
}

class LevelsTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        const std::string menu = "Canvas/AllParent/MainMenu/LevelUpParent/";
        const std::string over = "Canvas/AllParent/GameOver/Panels/SinglePlayer/";
        Add<Text>(menu + "MultiplierText");
        Add<Text>(menu + "LevelText");
        Add<UiImage>(menu + "ProgressBar");
        Add<Text>(over + "LevelProgressParent/LevelText");
        Add<ParticleSystem>(over + "LevelProgressParent/LevelText/Particle");
        Add<UiImage>(over + "LevelProgressParent/ProgressBar");
        // The width of 400 is the full travel of the progress particle; the tests below expect it
        // back from the level system.
        static_cast<RectTransform*>(At(over + "LevelProgressParent/ProgressParticleGroup")->transform())
            ->SetSizeDelta({400, 20});
        At(over + "LevelProgressParent/ProgressParticleGroup/Parent");
        Add<ParticleSystem>(over + "LevelProgressParent/ProgressParticleGroup/Parent/Particle");
        Add<Text>(over + "XPTextParent/Text");
        Add<CanvasGroup>(over + "XPTextParent/Text");
        // Has to come last: it picks up the objects made above and reads the width of the particle
        // group.
        main->levels.LevelUpSystemInit();
    }
};

TEST_F(LevelsTest, FreshRecordOnTheMainMenu) {
    EXPECT_EQ(gametest::Published<engine::Text*>(main->levels, "multiplierMainMenuText")->text, "MULTIPLIER: x1");
    EXPECT_EQ(gametest::Published<engine::Text*>(main->levels, "levelMainMenuText")->text, "LEVEL: 1");
    EXPECT_FLOAT_EQ(gametest::Published<engine::UiImage*>(main->levels, "levelUpMainMenuImageComp")->fillAmount(), 0);
    EXPECT_FLOAT_EQ(gametest::Published<float>(main->levels, "levelUpProgParticleGroupWidth"), 400);
}

TEST_F(LevelsTest, LevelUpCrossesTheThresholdAndDropsTheOverflow) {
    // One point short of the threshold, so the first tick is sure to cross it.
    main->ctx.saveData.lusCurLevel = 2;
    main->ctx.saveData.lusXpToLevelUp = 122;
    main->ctx.saveData.lusXpForProgress = 121;
    PlayerScores()[0] = 100;
    main->levels.StartLevelUp(PlayerScores()[0]);
    // A score of 100 gives 110 experience, moved into the bar 2 points per tick.
    EXPECT_EQ(gametest::Published<int>(main->levels, "lusCurXp"), 110);
    EXPECT_EQ(gametest::Published<int>(main->levels, "lusProgSpeed"), 2);
    EXPECT_EQ(gametest::Published<engine::Text*>(main->levels, "gmOverXPTextText")->text, "+110 XP");
    EXPECT_EQ(gametest::Published<engine::Text*>(main->levels, "levelGameOverText")->text, "LEVEL 2");

    Run(1.01);  // the first tick: 123 of 122 — level 3, the bar restarts from 0 towards 148
    EXPECT_EQ(main->ctx.saveData.lusCurLevel, 3);
    // The tick brings 121 + 2 = 123, one more than the 122 needed. That extra point is dropped,
    // not carried into level 3. A second tick would already show 2 here, so exactly one has run.
    EXPECT_EQ(main->ctx.saveData.lusXpForProgress, 0);
    EXPECT_EQ(main->ctx.saveData.lusXpToLevelUp, 148);
    EXPECT_EQ(gametest::Published<engine::Text*>(main->levels, "levelGameOverText")->text, "LEVEL 3");

    Run(3);
    // 110 - 2 = 108 points were left after the level-up, and 54 ticks of 2 move them. As 108 is
    // below 148, no second level follows.
    EXPECT_EQ(main->ctx.saveData.lusXpForProgress, 108);
    EXPECT_EQ(gametest::Published<int>(main->levels, "lusCurXp"), 0);
    EXPECT_FALSE(main->IsInvoking("LevelProgressGameOverInvoke"));
    EXPECT_NEAR(gametest::Published<engine::UiImage*>(main->levels, "levelUpGameOverImageComp")->fillAmount(), 108.0f / 148, 1e-6f);
    // The particle sits at the end of the bar: the same share of 108 / 148, about 0.73, applied to
    // the width of 400 gives about 292.
    EXPECT_NEAR(gametest::Published<engine::RectTransform*>(main->levels, "levelUpProgParticleParentTrans")->anchoredPosition().x, 400 * 108.0f / 148, 1e-3f);
    EXPECT_TRUE(
        std::filesystem::exists(DataFolder::Path() + main->ctx.saveData.fileName));  // saved when the bar stopped
    EXPECT_EQ(game::PlayRules::LevelMultiplier(main->ctx.saveData.lusCurLevel), 2);
}

TEST_F(LevelsTest, ExperienceTextRisesThenFades) {
    PlayerScores()[0] = 0;
    // A score of 0 gains 0 experience at a speed of 0, so the bar has to stop by itself instead of
    // waiting for progress that never comes.
    main->levels.StartLevelUp(PlayerScores()[0]);
    EXPECT_EQ(gametest::Published<engine::Text*>(main->levels, "gmOverXPTextText")->text, "+0 XP");
    Run(1.5);
    EXPECT_FALSE(main->IsInvoking("LevelProgressGameOverInvoke"));  // nothing to move: the first tick ends it
    // After 1.5 s the text has moved up but is still fully opaque, so the rise comes before the
    // fade.
    EXPECT_GT(gametest::Published<engine::RectTransform*>(main->levels, "gmOverXPTextTrans")->anchoredPosition().y, 0);
    EXPECT_FLOAT_EQ(gametest::Published<engine::CanvasGroup*>(main->levels, "gmOverXPTextCanvasGrp")->alpha(), 1);
    Run(2);
    EXPECT_FLOAT_EQ(gametest::Published<engine::CanvasGroup*>(main->levels, "gmOverXPTextCanvasGrp")->alpha(), 0);
    // Once the text is invisible its repeating call is cancelled too, and nothing of the animation
    // keeps running.
    EXPECT_FALSE(main->IsInvoking("LevelUpXPInvoke"));
}

}  // namespace playtest
