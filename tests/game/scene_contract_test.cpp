// The main scene's contract: assets/scenes/main.json loads without errors and
// holds every object the game looks up by path, with the kind of component the
// code expects there, active as built (the controller deactivates panels
// itself). Also the shape of the on-screen keyboard, and the touch targets:
// every control is at least 110 canvas units on each side and lies on screen
// at the 720 x 1280 reference and on a tall 1080 x 2160 phone.
// Depends on: the engine's type registries, the generated assets, the game's types.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/engine_types.h"
#include "engine/assets/sound_builder.h"
#include "engine/assets/texture_builder.h"
#include "engine/core/asset.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "src/controller/game_types.h"
#include "src/game/game_enums.h"
#include "tests/game/main_scene_assets.h"

namespace {

using namespace engine;

const std::string kAssets = std::string(SWISHLINE_SOURCE_DIR) + "/assets";

/// What the code expects at a path: a component class by its registered name,
/// "RectTransform" for a UI rectangle, or "" for a plain object.
struct Expect {
    // Resolved with Scene::FindByPath, so the first segment names a root object and the rest its
    // descendants, separated by slashes. A path may appear in more than one row when the object
    // needs several components, as with MainScriptObj, which is checked once for MainScript and
    // once for AudioSource.
    const char* path;
    // HasKind takes this as a std::string, so it must not be null; an object with no required
    // component is written as "". The text has to match the name passed to GetComponentByTypeName
    // exactly.
    const char* kind;
};

// Paths from a root, as the controller and the behaviours look them up.
const Expect kContract[] = {
    // controller, audio, cameras
    {"MainScriptObj", "MainScript"},
    {"MainScriptObj", "AudioSource"},
    {"Music", "AudioSource"},
    {"HighScoresScriptObj", ""},
    {"UICamera", "Camera"},
    {"Canvas", "Canvas"},
    {"Canvas/AllParent", "RectTransform"},
    // main menu
    {"Canvas/AllParent/MainMenu/TimeTrialBtn", "Button"},
    {"Canvas/AllParent/MainMenu/EndlessBtn", "Button"},
    {"Canvas/AllParent/MainMenu/PracticeBtn", "Button"},
    {"Canvas/AllParent/MainMenu/HighScoresBtn", "Button"},
    {"Canvas/AllParent/MainMenu/HighScoresBtn/Badge", ""},
    {"Canvas/AllParent/MainMenu/ButtonsParent/Group/AboutBtn", "Button"},
    {"Canvas/AllParent/MainMenu/ButtonsParent/Group/StatsBtn", "Button"},
    {"Canvas/AllParent/MainMenu/ButtonsParent/Group/SettingsBtn", "Button"},
    {"Canvas/AllParent/MainMenu/ButtonsParent/Group/GMGBtn", "Button"},
    {"Canvas/AllParent/MainMenu/LevelUpParent/LevelText", "Text"},
    {"Canvas/AllParent/MainMenu/LevelUpParent/MultiplierText", "Text"},
    {"Canvas/AllParent/MainMenu/LevelUpParent/ProgressBar", "Image"},
    // name entry
    {"Canvas/AllParent/EnterName/NamePlayerBtn0", "Button"},
    {"Canvas/AllParent/EnterName/NamePlayerBtn1", "Button"},
    {"Canvas/AllParent/EnterName/NamePlayerBtn2", "Button"},
    {"Canvas/AllParent/EnterName/NamePlayerBtn3", "Button"},
    {"Canvas/AllParent/EnterName/NamePlayerBtn0/Text", "Text"},
    {"Canvas/AllParent/EnterName/NamePlayerBtn1/Text", "Text"},
    {"Canvas/AllParent/EnterName/NamePlayerBtn2/Text", "Text"},
    {"Canvas/AllParent/EnterName/NamePlayerBtn3/Text", "Text"},
    {"Canvas/AllParent/EnterName/NamePlayerBtn0/Error", ""},
    {"Canvas/AllParent/EnterName/NamePlayerBtn1/Error", ""},
    {"Canvas/AllParent/EnterName/NamePlayerBtn2/Error", ""},
    {"Canvas/AllParent/EnterName/NamePlayerBtn3/Error", ""},
    {"Canvas/AllParent/EnterName/StartGameBtn", "Button"},
    {"Canvas/AllParent/EnterName/StartGameBtn/NameError", ""},
    {"Canvas/AllParent/EnterName/RulesBtn", "Button"},
    {"Canvas/AllParent/EnterName/BackBtn", "Button"},
    // about
    {"Canvas/AllParent/About/RateThisGame", "Button"},
    {"Canvas/AllParent/About/BG/TextGroup/Version", "Button"},
    {"Canvas/AllParent/About/BG/TextGroup/Version", "Text"},
    {"Canvas/AllParent/About/BG/TextGroup/YWWebsite", "Button"},
    {"Canvas/AllParent/About/BG/TextGroup/PrivacyPolicy", "Button"},
    {"Canvas/AllParent/About/BG/FacebookBtn", "Button"},
    {"Canvas/AllParent/About/BG/TwitterBtn", "Button"},
    {"Canvas/AllParent/About/BG/YouTubeBtn", "Button"},
    {"Canvas/AllParent/About/BackBtn", "Button"},
    // statistics
    {"Canvas/AllParent/Stats/BackBtn", "Button"},
    {"Canvas/AllParent/Stats/BG/Group/Content", "RectTransform"},
    {"Canvas/AllParent/Stats/BG/Group/Content/Title0", "Text"},
    {"Canvas/AllParent/Stats/BG/Group/Content/Title0/Value", "Text"},
    // in game
    {"Canvas/AllParent/InGame/ScorecardParent", "RectTransform"},
    {"Canvas/AllParent/InGame/ScorecardParent/Arrow", "Button"},
    {"Canvas/AllParent/InGame/ScorecardParent/Scorecard", ""},
    {"Canvas/AllParent/InGame/SelectBallBtn", "Button"},
    {"Canvas/AllParent/InGame/MoveBasketToggle", "Toggle"},
    {"Canvas/AllParent/InGame/PauseBtn", "Button"},
    {"Canvas/AllParent/InGame/TermDisplayParent/TermDisplay", "TermScript"},
    {"Canvas/AllParent/InGame/TermDisplayParent/TermDisplay", "Text"},
    {"Canvas/AllParent/InGame/TermDisplayParent/ParticleParent/Particle", "ParticleSystem"},
    {"CanvasScore", "Canvas"},
    {"CanvasScore/Group/Place0", ""},
    {"CanvasScore/Group/Place1", ""},
    {"CanvasScore/Group/Place2", ""},
    {"CanvasScore/Group/Place3", ""},
    {"CanvasScore/Group/Place0/Title", "Text"},
    {"CanvasScore/Group/Place1/Title", "Text"},
    {"CanvasScore/Group/Place2/Title", "Text"},
    {"CanvasScore/Group/Place3/Title", "Text"},
    {"CanvasScore/Group/Place0/Text", "Text"},
    {"CanvasScore/Group/Place1/Text", "Text"},
    {"CanvasScore/Group/Place2/Text", "Text"},
    {"CanvasScore/Group/Place3/Text", "Text"},
    // ball selection
    {"Canvas/AllParent/BallSelect/BallsParent/BallsRawImage", "RawImage"},
    {"Canvas/AllParent/BallSelect/BallsParent/Selected", ""},
    {"Canvas/AllParent/BallSelect/OkBtn", "Button"},
    {"Canvas/AllParent/BallSelect/OkBtn/Text", "Text"},
    {"Canvas/AllParent/BallSelect/RandomToggle", "Toggle"},
    {"Canvas/AllParent/BallSelect/ArrowsParent/LeftArrow", "Button"},
    {"Canvas/AllParent/BallSelect/ArrowsParent/RightArrow", "Button"},
    {"Canvas/AllParent/BallSelect/SetTitle", "Text"},
    {"Canvas/AllParent/BallSelect/HelpHand", ""},
    // pause
    {"Canvas/AllParent/Pause/ResumeBtn", "Button"},
    {"Canvas/AllParent/Pause/SettingsBtn", "Button"},
    {"Canvas/AllParent/Pause/HelpBtn", "Button"},
    {"Canvas/AllParent/Pause/MainMenuBtn", "Button"},
    // settings
    {"Canvas/AllParent/Settings/SoundEnabled", "Toggle"},
    {"Canvas/AllParent/Settings/MusicSlider", "Slider"},
    {"Canvas/AllParent/Settings/SpinTooltipBtn1", "Button"},
    {"Canvas/AllParent/Settings/SpinTooltipBtn2", "Button"},
    {"Canvas/AllParent/Settings/SpinTooltip1", "TooltipScript"},
    {"Canvas/AllParent/Settings/SpinTooltip2", "TooltipScript"},
    {"Canvas/AllParent/Settings/BackBtn", "Button"},
    {"Canvas/AllParent/Rules/BackBtn", "Button"},
    // results
    {"Canvas/AllParent/GameOver/ButtonsPlace/Buttons/PlayAgainBtn", "Button"},
    {"Canvas/AllParent/GameOver/ButtonsPlace/Buttons/MainMenuBtn", "Button"},
    {"Canvas/AllParent/GameOver/ButtonsPlace/Buttons", ""},
    {"Canvas/AllParent/GameOver/ButtonsPlace/LoadingRound", ""},
    {"Canvas/AllParent/GameOver/ParticlesParent", ""},
    {"Canvas/AllParent/GameOver/Panels/Draw", ""},
    {"Canvas/AllParent/GameOver/Panels/SinglePlayer", ""},
    {"Canvas/AllParent/GameOver/Panels/VsCPU", ""},
    {"Canvas/AllParent/GameOver/Panels/PassNPlay", ""},
    {"Canvas/AllParent/GameOver/Panels/SinglePlayer/Title", "Text"},
    {"Canvas/AllParent/GameOver/Panels/SinglePlayer/ScoreText", "Text"},
    {"Canvas/AllParent/GameOver/Panels/SinglePlayer/ScoreBestText", "Text"},
    {"Canvas/AllParent/GameOver/Panels/SinglePlayer/NewBestScore", ""},
    {"Canvas/AllParent/GameOver/Panels/SinglePlayer/LevelProgressParent/LevelText", "Text"},
    {"Canvas/AllParent/GameOver/Panels/SinglePlayer/LevelProgressParent/LevelText/Particle",
     "ParticleSystem"},
    {"Canvas/AllParent/GameOver/Panels/SinglePlayer/LevelProgressParent/ProgressBar", "Image"},
    {"Canvas/AllParent/GameOver/Panels/SinglePlayer/LevelProgressParent/ProgressParticleGroup",
     "RectTransform"},
    {"Canvas/AllParent/GameOver/Panels/SinglePlayer/LevelProgressParent/ProgressParticleGroup/Parent",
     "RectTransform"},
    {"Canvas/AllParent/GameOver/Panels/SinglePlayer/LevelProgressParent/ProgressParticleGroup/Parent/"
     "Particle",
     "ParticleSystem"},
    {"Canvas/AllParent/GameOver/Panels/SinglePlayer/XPTextParent/Text", "Text"},
    {"Canvas/AllParent/GameOver/Panels/SinglePlayer/XPTextParent/Text", "CanvasGroup"},
    // message box
    {"Canvas/AllParent/MessageBox/Box/Message", "Text"},
    {"Canvas/AllParent/MessageBox/Box/Buttons/Btn1", "Button"},
    {"Canvas/AllParent/MessageBox/Box/Buttons/Btn2", "Button"},
    {"Canvas/AllParent/MessageBox/Box/Buttons/Btn1/Text", "Text"},
    {"Canvas/AllParent/MessageBox/Box/Buttons/Btn2/Text", "Text"},
    // online table
    {"Canvas/AllParent/HighScores/BackBtn", "Button"},
    {"Canvas/AllParent/HighScores/HighScoresParent/Panel", "RectTransform"},
    {"Canvas/AllParent/HighScores/HighScoresParent/Panel/ScrollArea", ""},
    {"Canvas/AllParent/HighScores/HighScoresParent/Panel/ScrollArea/Contents", "RectTransform"},
    {"Canvas/AllParent/HighScores/HighScoresParent/Panel/ErrorText", "Text"},
    {"Canvas/AllParent/HighScores/HighScoresParent/LoadingRound", ""},
    {"Canvas/AllParent/HighScores/HighScoresParent/Panel/ScrollArea/Contents/Row0", "Image"},
    {"Canvas/AllParent/HighScores/HighScoresParent/Panel/ScrollArea/Contents/Row0/Rank/Text", "Text"},
    {"Canvas/AllParent/HighScores/HighScoresParent/Panel/ScrollArea/Contents/Row0/Rank/Medal", "Image"},
    {"Canvas/AllParent/HighScores/HighScoresParent/Panel/ScrollArea/Contents/Row0/Rank/Medal/Particle",
     "ParticleSystem"},
    {"Canvas/AllParent/HighScores/HighScoresParent/Panel/ScrollArea/Contents/Row0/Name", "Text"},
    {"Canvas/AllParent/HighScores/HighScoresParent/Panel/ScrollArea/Contents/Row0/Score", "Text"},
    {"Canvas/AllParent/HighScores/HighScoresParent/Panel/ScrollArea/Contents/YouLabel", ""},
    {"Canvas/AllParent/HighScores/HighScoresParent/Panel/OutPlace", ""},
    {"Canvas/AllParent/HighScores/HighScoresParent/Panel/OutPlace/Row/Rank/Text", "Text"},
    {"Canvas/AllParent/HighScores/HighScoresParent/Panel/OutPlace/Row/Name", "Text"},
    {"Canvas/AllParent/HighScores/HighScoresParent/Panel/OutPlace/Row/Score", "Text"},
    // rating prompt, more games, console, frame-rate counter, keyboard
    {"Canvas/AllParent/RateGameMsg/BG/Box/Message", "Text"},
    {"Canvas/AllParent/RateGameMsg/BG/Box/Later", "Button"},
    {"Canvas/AllParent/RateGameMsg/BG/Box/RateNow", "Button"},
    {"Canvas/AllParent/MoreGames", "NewGamePromo"},
    {"Canvas/AllParent/MoreGames/Loading", ""},
    {"Canvas/AllParent/MoreGames/Loading/TimeoutAbortBtn", "Button"},
    {"Canvas/AllParent/MoreGames/Loading/ErrorText", "Text"},
    {"Canvas/AllParent/MoreGames/BGBlack", ""},
    {"Canvas/AllParent/MoreGames/GoToMoreGamesStore", "Button"},
    {"Canvas/AllParent/Console/BG/Group/InputCmdField", "InputField"},
    {"Canvas/AllParent/Console/BG/Group/DebugDataField", "InputField"},
    {"Canvas/AllParent/Console/BG/Group/EnterBtn", "Button"},
    {"Canvas/AllParent/Console/BG/BackBtn", "Button"},
    {"Canvas/AllParent/FPS", "FPS"},
    {"Canvas/AllParent/FPS", "Text"},
    {"Canvas/AllParent/Keyboard", "KeyboardScript"},
    {"Canvas/AllParent/Keyboard/BG", "RectTransform"},
    {"Canvas/AllParent/Keyboard/Caret", "RectTransform"},
    {"Canvas/AllParent/Keyboard/OutTapCloseBtn", "Button"},
    {"Canvas/AllParent/Keyboard/BG/Parent/0/Btn5/TypedPop", "RectTransform"},
    {"Canvas/AllParent/Keyboard/BG/Parent/0/Btn5/TypedPop/Text", "Text"},
    {"Canvas/AllParent/Keyboard/BG/Parent/2/BtnCaps", ""},
    {"Canvas/AllParent/Keyboard/BG/Parent/2/BtnCaps/On", "Image"},
    {"Canvas/AllParent/Keyboard/BG/Parent/2/BtnBackspace", ""},
    {"Canvas/AllParent/Keyboard/BG/Parent/3/BtnNum", ""},
    {"Canvas/AllParent/Keyboard/BG/Parent/3/BtnNum/On", "Image"},
    {"Canvas/AllParent/Keyboard/BG/Parent/3/BtnSpace", ""},
    {"Canvas/AllParent/Keyboard/BG/Parent/3/BtnDone", "Button"},
    // first-launch overlay
    {"FirstLoadingParent", ""},
    {"FirstLoadingParent/CanvasFirstLoading", "Canvas"},
    {"FirstLoadingParent/CanvasFirstLoading/LoadingGroup", ""},
    {"FirstLoadingParent/CanvasFirstLoading/ConsentGroup", ""},
    {"FirstLoadingParent/CanvasFirstLoading/Name", "CanvasGroup"},
    {"FirstLoadingParent/CanvasFirstLoading/ConsentGroup/StartBtn", "Button"},
    {"FirstLoadingParent/CanvasFirstLoading/ConsentGroup/PrivacyPolicyBtn", "Button"},
    // the 3D world the controller finds (the arena's own files fill them in)
    {"LevelParent", ""},
    {"BasketRingJoint", ""},
    {"BallsParent", ""},
    {"Camera", ""},
    {"cameraParentMainMenu", ""},
    {"cameraParentInGame", ""},
    {"BallSelectionParent", ""},
};

/// True when `go` and every ancestor are active as built.
bool ActiveAsBuilt(const GameObject* go) {
    // The walk starts at the object's own transform and ends after the root, whose parent is null.
    // For Canvas/AllParent/Stats/BackBtn it tests BackBtn, Stats, AllParent and Canvas in that
    // order.
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        // activeSelf is each object's own flag, so a button whose own flag is on still fails here
        // when a panel above it was saved inactive.
        if (!t->gameObject->activeSelf()) return false;
    }
    return true;
}

// The order of the tests matters: the empty kind and "RectTransform" are settled first, and
// whatever is left is treated as a component name. A misspelt kind in the table therefore ends in
// the last lookup and shows up as a missing component on that path.
bool HasKind(const GameObject* go, const std::string& kind) {
    if (kind.empty()) return true;
    // A UI rectangle is the object's transform itself, in a derived class, so the question is
    // answered by a cast of transform() and not by a component lookup. An object with a plain
    // Transform gives null and fails.
    if (kind == "RectTransform") return dynamic_cast<const RectTransform*>(go->transform()) != nullptr;
    return go->GetComponentByTypeName(kind) != nullptr;
}

/// The scene as built (not activated: no behaviour has run, so it is exactly what the files say).
class SceneContract : public ::testing::Test {
protected:
    // GoogleTest runs this once before the first test of the suite, so the tests share one loaded
    // scene. They may change its layout but should not add, remove or deactivate objects, since a
    // later test would see the change.
    static void SetUpTestSuite() {
        // The assets have to be in place before the load on the lines below, which reads the scene
        // named "main".
        gametest::PrepareMainSceneAssets();
        // The list must exist before the load because the loader is handed the pointer.
        // LoadsWithoutErrors later reads what was put there, which keeps a load problem a reported
        // test failure instead of a stop in the suite's setup.
        errors = new std::vector<std::string>();
        // release() takes the scene out of its smart pointer, so from here the static raw pointer
        // owns it and TearDownTestSuite has to delete it.
        scene = SceneLoader::Load("main", errors).release();
    }
    static void TearDownTestSuite() {
        delete scene;
        delete errors;
        // Both pointers go back to null so that a repeated run in the same process starts from the
        // same state as the first and cannot reach the deleted scene.
        scene = nullptr;
        errors = nullptr;
    }

    /// The root canvas's corners and every Selectable rectangle's corners, laid out for a screen of w × h
    /// pixels.
    static void CheckControlsAt(int w, int h) {
        // The fatal assertions in this helper return from the helper alone, and they need it to
        // return void. The calling test goes on with its next statement after such a failure.
        auto* canvasObj = scene->FindByPath("Canvas");
        ASSERT_NE(canvasObj, nullptr);
        auto* canvas = canvasObj->GetComponent<Canvas>();
        ASSERT_NE(canvas, nullptr);
        // Layout has to run before any corner is read, as the rectangles depend on the screen
        // size. Each measuring helper does this itself, so the result does not depend on which
        // size an earlier test left in the shared scene.
        canvas->UpdateLayout(w, h);
        auto* root = dynamic_cast<RectTransform*>(canvasObj->transform());
        ASSERT_NE(root, nullptr);
        // Corner 0 is used as the one with the smallest x and y and corner 2 as the opposite one,
        // here and for every control. Their difference gives width and height, which holds for
        // rectangles that are not rotated.
        const auto rc = root->GetWorldCorners();
        // Corners are in world units while the touch size is set in canvas units, so sizes are
        // divided by this factor. At a factor of 1.5 a control 165 world units wide counts as 110.
        // The fallback to 1 prevents a division by zero when the canvas reports no positive scale.
        const float scale = canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
        // The search covers controls below the root named Canvas. Buttons under FirstLoadingParent
        // belong to another root and another Canvas, so they are not measured by this loop.
        for (Selectable* s : canvasObj->GetComponentsInChildren<Selectable>(true)) {
            auto* rt = dynamic_cast<RectTransform*>(s->gameObject->transform());
            ASSERT_NE(rt, nullptr) << s->gameObject->transform()->GetPath();
            const std::string path = rt->GetPath();
            const auto c = rt->GetWorldCorners();
            const float width = (c[2].x - c[0].x) / scale, height = (c[2].y - c[0].y) / scale;
            // The limit is half a unit under the required 110 to absorb float rounding in the
            // layout and the division: 109.6 passes and 109.4 fails. A non-fatal check is used so
            // that one run lists every control that is too small.
            EXPECT_GE(width, 109.5f) << path << " is too narrow to tap at " << w << "x" << h;
            EXPECT_GE(height, 109.5f) << path << " is too low to tap at " << w << "x" << h;
            // This comparison stays in world units on both sides, so nothing is divided by the
            // scale. Each edge may pass the root canvas by at most half a unit: with a right edge
            // at 720, a control ending at 720.4 passes and one ending at 720.6 fails.
            EXPECT_TRUE(c[0].x >= rc[0].x - 0.5f && c[0].y >= rc[0].y - 0.5f && c[2].x <= rc[2].x + 0.5f &&
                        c[2].y <= rc[2].y + 0.5f)
                << path << " lies off the screen at " << w << "x" << h;
        }
    }

    /// Every text the scene files write shows whole in its rectangle on a w × h screen: no line
    /// cut off below, no word broken inside or running out at the side.
    static void CheckTextsFitAt(int w, int h) {
        // These are three separate Canvas components, and each must be laid out for the size
        // before its own texts are measured. If one of them cannot be found the helper returns at
        // once, leaving the later ones unchecked for that size.
        for (const char* root : {"Canvas", "CanvasScore", "FirstLoadingParent/CanvasFirstLoading"}) {
            auto* rootObj = scene->FindByPath(root);
            ASSERT_NE(rootObj, nullptr) << root;
            auto* canvas = rootObj->GetComponent<Canvas>();
            ASSERT_NE(canvas, nullptr) << root;
            canvas->UpdateLayout(w, h);
            for (Text* t : rootObj->GetComponentsInChildren<Text>(true)) {
                // Whether a text fits depends on its rectangle, so this must follow the
                // UpdateLayout call above. The message carries both path and wording, since either
                // a smaller rectangle or a longer string can cause the failure.
                EXPECT_TRUE(t->ShowsWhole()) << t->transform()->GetPath() << ": \"" << t->text
                                             << "\" does not show whole at " << w << "x" << h;
            }
        }
    }

    // Static because SetUpTestSuite and TearDownTestSuite are static and GoogleTest builds a new
    // fixture object for each test. Owned by the suite; null before setup and after teardown.
    static Scene* scene;
    static std::vector<std::string>* errors;
};
Scene* SceneContract::scene = nullptr;
std::vector<std::string>* SceneContract::errors = nullptr;

TEST_F(SceneContract, LoadsWithoutErrors) {
    ASSERT_NE(scene, nullptr);
    // Each loader message becomes a failure of its own, so a single run shows the whole list. An
    // empty list passes.
    for (const std::string& e : *errors) ADD_FAILURE() << e;
}

TEST_F(SceneContract, EveryLookedUpObjectIsThereWithItsKindAndActive) {
    ASSERT_NE(scene, nullptr);
    for (const Expect& e : kContract) {
        GameObject* go = scene->FindByPath(e.path);
        if (!go) {
            ADD_FAILURE() << "no object at " << e.path;
            // Skipping to the next row avoids using the null object below and still lets the
            // remaining paths be checked, so one missing object does not hide others.
            continue;
        }
        EXPECT_TRUE(HasKind(go, e.kind)) << e.path << " has no " << e.kind;
        EXPECT_TRUE(ActiveAsBuilt(go)) << e.path << " is inactive in the scene file";
    }
}

TEST_F(SceneContract, AllParentHoldsTheSixteenScreenPanelsByName) {
    ASSERT_NE(scene, nullptr);
    const auto& names = EnumNames<game::SCREENS>::names;
    // Null has to stay the last enumerator, because the loop leaves out the last name whatever it
    // is. With 17 names, i runs from 0 to 15. Writing the bound as i + 1 < size() also avoids the
    // unsigned wrap that size() - 1 would give on an empty list.
    for (size_t i = 0; i + 1 < names.size(); ++i) {  // every value but Null has a panel
        // The panel's object name must equal the enumerator's name letter for letter, so renaming
        // either one alone breaks this lookup.
        const std::string path = std::string("Canvas/AllParent/") + names[i];
        GameObject* panel = scene->FindByPath(path);
        ASSERT_NE(panel, nullptr) << path;
        EXPECT_TRUE(ActiveAsBuilt(panel)) << path;
    }
    // The counterpart of the skipped last name: Null stands for no screen, so an object of that
    // name under AllParent would be a mistake in the scene.
    EXPECT_EQ(scene->FindByPath("Canvas/AllParent/Null"), nullptr);
}

TEST_F(SceneContract, KeyboardHasItsKeyRowsWithLabels) {
    ASSERT_NE(scene, nullptr);
    // row object, first key index, key count
    const struct { int row, first, count; } rows[] = {{0, 0, 10}, {1, 10, 9}, {2, 19, 7}};
    for (const auto& r : rows) {
        // Key numbers run on across the rows instead of restarting. Row 1 starts at 10 with 9
        // keys, giving Btn10 to Btn18, and row 2 continues with Btn19 to Btn25, 26 keys in total.
        for (int i = r.first; i < r.first + r.count; ++i) {
            const std::string key =
                "Canvas/AllParent/Keyboard/BG/Parent/" + std::to_string(r.row) + "/Btn" + std::to_string(i);
            GameObject* go = scene->FindByPath(key);
            ASSERT_NE(go, nullptr) << key;
            EXPECT_NE(go->GetComponentByTypeName("Image"), nullptr)
                << key << " cannot be pressed without a graphic";
            GameObject* label = scene->FindByPath(key + "/kbtxt");
            ASSERT_NE(label, nullptr) << key << "/kbtxt";
            EXPECT_NE(label->GetComponentByTypeName("Text"), nullptr) << key << "/kbtxt";
        }
    }
    // Finding the expected keys does not rule out an extra one, so this checks that row 0 ends at
    // Btn9. Btn10 must be found under row object 1, as the loop above requires.
    EXPECT_EQ(scene->FindByPath("Canvas/AllParent/Keyboard/BG/Parent/0/Btn10"), nullptr)
        << "key 10 opens the second row";
}

// The throw ignores touches in the bottom-left square of side screen width / 6.4:
// the pause button must lie inside it, or a tap on its edge would grab a ball.
TEST_F(SceneContract, PauseButtonFitsTheSquareTheThrowIgnores) {
    ASSERT_NE(scene, nullptr);
    auto* canvasObj = scene->FindByPath("Canvas");
    ASSERT_NE(canvasObj, nullptr);
    // The square scales with the screen width, so the check is repeated at several sizes, among
    // them one narrower than the reference and one with a taller shape. The canvas is laid out
    // again for each.
    for (const auto& [w, h] : {std::pair{720, 1280}, std::pair{1080, 2160}, std::pair{540, 960}}) {
        canvasObj->GetComponent<Canvas>()->UpdateLayout(w, h);
        const auto rc = dynamic_cast<RectTransform*>(canvasObj->transform())->GetWorldCorners();
        auto* pause =
            dynamic_cast<RectTransform*>(scene->FindByPath("Canvas/AllParent/InGame/PauseBtn")->transform());
        ASSERT_NE(pause, nullptr);
        const auto c = pause->GetWorldCorners();
        // The root's width stands for the screen width, in the same world units as the button's
        // corners, so no scale is needed. A root 720 wide gives 112.5, and one 1080 wide gives
        // 168.75.
        const float side = (rc[2].x - rc[0].x) / 6.4f;
        // Measured from the screen's left edge to the button's right edge, so the margin counts as
        // well as the width. With a side of 112.5, a button 110 wide set 2 units in reaches 112
        // and passes; set 4 units in it reaches 114 and fails.
        EXPECT_LE(c[2].x - rc[0].x, side + 0.5f) << w << "x" << h;
        // The height is held to the same side, taken from the width, because the ignored area is a
        // square. A taller screen gives the button no more room upwards.
        EXPECT_LE(c[2].y - rc[0].y, side + 0.5f) << w << "x" << h;
    }
}

TEST_F(SceneContract, ControlsAreLargeEnoughAndOnScreenAtReferenceSize) {
    CheckControlsAt(720, 1280);
}

TEST_F(SceneContract, ControlsAreLargeEnoughAndOnScreenOnATallPhone) {
    // This shape is 2 times as high as wide, against about 1.78 at the reference, so it catches
    // controls whose anchors place them well on one shape and off the edge on the other.
    CheckControlsAt(1080, 2160);
}

TEST_F(SceneContract, TextsShowWholeAtReferenceSizeAndOnATallPhone) {
    // Text measurements depend on the font's glyph sizes, so without this font the result would
    // say nothing about the scene. The test is then marked skipped, and it returns here before
    // either size is checked.
    if (!Font::Get("DejaVuSans")) GTEST_SKIP() << "DejaVuSans.ttf not in " << Font::FontsFolder();
    CheckTextsFitAt(720, 1280);
    // Lays the same canvases out again for the second size; failures at the first size do not
    // prevent this call, so both sizes are reported in one run.
    CheckTextsFitAt(1080, 2160);
}

}  // namespace
