// The animation behaviours' closed formulas (a table per behaviour), the
// tooltip on real time (also under time scale 0), the toggle and label bound
// to published fields, and the frame-rate counter.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/core_types.h"
#include "engine/core/engine_context.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_types.h"
#include "src/controller/game_types.h"
#include "src/controller/main_script.h"
#include "src/ui/components/fps.h"
#include "src/ui/components/keyboard_script.h"
#include "src/ui/components/rotate_object.h"
#include "src/ui/components/set_text_from_variable.h"
#include "src/ui/components/toggle_on_enabled.h"
#include "src/ui/components/tooltip_script.h"
#include "src/ui/components/ui_animator.h"
#include "src/ui/components/ui_blinking_text.h"
#include "src/ui/components/ui_bob_anim.h"
#include "src/ui/components/ui_ping_pong_anim.h"

namespace {

using namespace engine;
using game::MainScript;

// Runs small UI behaviours in a small scene and compares the results with numbers worked out by
// hand. A rectangle starts inactive, gets its components and fields, and is then activated,
// because activation is when the animator places itself and the bound components read their
// source. After that, time moves in one of two ways: the test writes a clock or phase value and
// calls Update directly, or Frame steps the scene and its clocks. The screen phases are statics
// shared with the behaviours, so SetUp and TearDown both put them at their resting values.
class AnimTest : public ::testing::Test {
protected:
    Scene* scene = nullptr;
    // The reset comes first and the scene last, so components are added to a scene whose types are
    // registered and whose phases are known. With the phase at 1, an animator activated without
    // further setup starts fully shifted.
    void SetUp() override {
        EngineContext::Reset();
        RegisterCoreTypes();
        RegisterUiTypes();
        game::RegisterUiComponentTypes();
        game::ScreenSystem::btnAnimValue = 1;
        game::ScreenSystem::bAnimateGui = true;
        game::ScreenSystem::gameNamePos = 1;
        SceneManager::SetActiveScene(std::make_unique<Scene>("anim-test"));
        scene = SceneManager::ActiveScene();
    }
    void TearDown() override {
        EngineContext::Reset();
        game::ScreenSystem::btnAnimValue = 1;
        game::ScreenSystem::bAnimateGui = true;
        game::ScreenSystem::gameNamePos = 1;
    }
    /// An inactive rectangle at `pos`, so a test can set fields before Awake.
    RectTransform* Rect(Vector2 pos, const std::string& name = "E") {
        GameObject* go = GameObject::Create(name, nullptr, scene, std::make_unique<RectTransform>());
        go->SetActive(false);
        // The downcast holds because Create was handed a RectTransform as the object's transform.
        auto* r = static_cast<RectTransform*>(go->transform());
        r->SetAnchoredPosition(pos);
        return r;
    }
    // Steps the scene by real seconds. With Time::timeScale at 0 the real and unscaled clocks
    // still advance, which the paused tests below depend on.
    void Frame(double seconds = 1.0 / 60) { scene->Frame(seconds); }
};

// Two formulas apply to the designed y of 100. Activation gives 100 · (1 − phase), so phase 1
// lands on 0. Update gives 100 · (1 − 1.1 · phase), so phase 1 lands on −10, 0.5 on 45 and 0 on
// 100.
TEST_F(AnimTest, AnimatorFollowsThePhaseAndCreationUsesFactorOne) {
    RectTransform* r = Rect({40, 100});
    auto* a = r->gameObject->AddComponent<game::UIAnimator>();
    a->animY = true;
    game::ScreenSystem::btnAnimValue = 1;
    r->gameObject->SetActive(true);  // created while the phase is 1
    EXPECT_FLOAT_EQ(r->anchoredPosition().y, 0);
    EXPECT_FLOAT_EQ(r->anchoredPosition().x, 40) << "x is not animated";

    struct Case {
        float phase, y;
    } cases[] = {{1, -10}, {0.5f, 45}, {0, 100}};
    for (const Case& c : cases) {
        game::ScreenSystem::btnAnimValue = c.phase;
        a->Update();
        EXPECT_NEAR(r->anchoredPosition().y, c.y, 1e-4f) << "phase " << c.phase;
    }
    // The last case left y at 100. With the flag off and the phase back at 1, an Update that still
    // applied the phase would write −10.
    game::ScreenSystem::bAnimateGui = false;
    game::ScreenSystem::btnAnimValue = 1;
    a->Update();
    EXPECT_NEAR(r->anchoredPosition().y, 100, 1e-4f) << "no phase running: nothing moves";
}

// Scale and alpha follow 1 − phase, without the 1.1 overshoot of the position: phase 0.25 gives
// 0.75 for both.
TEST_F(AnimTest, AnimatorScalesAndFadesAndTheTitleUsesItsOwnPhase) {
    RectTransform* r = Rect({0, 0});
    auto* group = r->gameObject->AddComponent<CanvasGroup>();
    auto* a = r->gameObject->AddComponent<game::UIAnimator>();
    a->animScaleX = true;
    a->animAlpha = true;
    r->gameObject->SetActive(true);
    game::ScreenSystem::btnAnimValue = 0.25f;
    a->Update();
    EXPECT_FLOAT_EQ(r->localScale.x, 0.75f);
    EXPECT_FLOAT_EQ(r->localScale.y, 1);
    EXPECT_FLOAT_EQ(group->alpha(), 0.75f);

    RectTransform* title = Rect({0, 200}, "Title");
    auto* t = title->gameObject->AddComponent<game::UIAnimator>();
    t->isGameName = true;
    t->animY = true;  // ignored for the title
    // btnAnimValue is still 0.25 here, so a title following the buttons' phase would start at 200
    // · 0.75 = 150. The expected 100 is 200 · (1 − 0.5), taken from gameNamePos.
    game::ScreenSystem::gameNamePos = 0.5f;
    title->gameObject->SetActive(true);
    EXPECT_FLOAT_EQ(title->anchoredPosition().y, 100);
    game::ScreenSystem::btnAnimValue = 1;
    game::ScreenSystem::gameNamePos = 1;
    t->Update();
    // The title's Update has the same 1.1 factor: 200 · (1 − 1.1) = −20.
    EXPECT_NEAR(title->anchoredPosition().y, -20, 1e-4f);
}

// The samples span one half-second pulse: alpha starts at 0.5, peaks at 1 after 0.25 s and is back
// at 0.5 after 0.5 s.
TEST_F(AnimTest, BlinkingTextPulsesOnRealTime) {
    RectTransform* r = Rect({0, 0});
    auto* group = r->gameObject->AddComponent<CanvasGroup>();
    auto* b = r->gameObject->AddComponent<game::UIBlinkingText>();
    r->gameObject->SetActive(true);
    struct Case {
        double real;
        float alpha;
    } cases[] = {{0, 0.5f}, {0.125, 0.75f}, {0.25, 1}, {0.375, 0.75f}, {0.5, 0.5f}};
    for (const Case& c : cases) {
        // Writing the clock and calling Update by hand samples exactly the table's time; a Frame
        // call would add its own step first.
        Time::realtimeSinceStartup = c.real;
        b->Update();
        EXPECT_NEAR(group->alpha(), c.alpha, 1e-4f) << "at " << c.real << " s";
    }
}

TEST_F(AnimTest, BobAnimBreathesAndRocksOnGameTime) {
    RectTransform* r = Rect({0, 0});
    auto* b = r->gameObject->AddComponent<game::UIBobAnim>();
    b->animScale = true;
    b->animRotate = true;
    r->gameObject->SetActive(true);
    Frame();                                              // Start takes the rectangle
    // At t = π/10 the argument t · 5 is π/2, the sine's peak, and three times that is 3π/2, its
    // trough. Hence scale 1 ± 0.2 and angle ±10 degrees, where −10 reads back as 350.
    const float quarter = static_cast<float>(M_PI / 10);  // sin(t·5) = 1
    struct Case {
        double t;
        float scale, angle;
    } cases[] = {{0, 1, 0}, {quarter, 1.2f, 10}, {3 * quarter, 0.8f, 350}};
    for (const Case& c : cases) {
        Time::time = c.t;
        b->Update();
        EXPECT_NEAR(r->localScale.x, c.scale, 1e-4f) << "t " << c.t;
        EXPECT_NEAR(r->localScale.y, c.scale, 1e-4f);
        EXPECT_FLOAT_EQ(r->localScale.z, 0) << "depth is written as 0";
        EXPECT_NEAR(r->localEulerAngles().z, c.angle, 1e-2f);
    }
}

// The swing reaches 5 units to either side of the designed x of 0. Unflipped it starts at +5,
// passes 0 after 1/6 s and reaches −5 after 1/3 s; flipping mirrors the sign.
TEST_F(AnimTest, PingPongSwingsAboutTheDesignedPlace) {
    struct Case {
        bool flipped;
        double real;
        float x;
    } cases[] = {{false, 0, 5}, {true, 0, -5}, {false, 1.0 / 6, 0}, {false, 1.0 / 3, -5}, {true, 1.0 / 3, 5}};
    for (const Case& c : cases) {
        // A new rectangle per case gives the behaviour an unmoved x of 0 to swing about, instead
        // of the place where the previous case left off.
        RectTransform* r = Rect({0, 20});
        auto* p = r->gameObject->AddComponent<game::UIPingPongAnim>();
        p->dirX = true;
        p->isFlipped = c.flipped;
        r->gameObject->SetActive(true);
        Time::realtimeSinceStartup = c.real;
        p->Update();
        EXPECT_NEAR(r->anchoredPosition().x, c.x, 1e-3f) << "flipped " << c.flipped << " at " << c.real;
        EXPECT_FLOAT_EQ(r->anchoredPosition().y, 20) << "y not animated";
    }
}

TEST_F(AnimTest, RotateObjectTurnsOnUnscaledTimeAndPulses) {
    GameObject* go = GameObject::Create("Spinner", nullptr, scene);
    auto* rot = go->AddComponent<game::RotateObject>();
    rot->rotationDir = {0, 0, -90};
    rot->bAnimScale = true;
    go->transform()->localScale = {1, 1, 3};
    Time::timeScale = 0;
    for (int i = 0; i < 30; ++i) Frame();  // half a second of wall-clock time
    // Thirty frames of 1/60 s make 0.5 s, and −90 degrees per second turns that into −45, read
    // back as 315.
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 360 - 45, 0.05f) << "turns while paused";
    // Taken from the clock as the last frame left it, so it matches the time the component saw. At
    // 0.5 s it comes to 1 + sin(2) · 0.2, about 1.18.
    const float s = 1 + std::sin(4 * static_cast<float>(Time::realtimeSinceStartup)) * 0.2f;
    EXPECT_NEAR(go->transform()->localScale.x, s, 1e-4f);
    EXPECT_FLOAT_EQ(go->transform()->localScale.z, 3) << "depth scale kept";
}

// Toggling flips animTarget, and the following frames ease the scale and, with animAlpha set, the
// group's alpha towards it. Two frames run first to confirm that an untouched tooltip rests at
// scale 0.
TEST_F(AnimTest, TooltipOpensUnderTimeScaleZero) {
    RectTransform* r = Rect({0, 0});
    auto* group = r->gameObject->AddComponent<CanvasGroup>();
    auto* tip = r->gameObject->AddComponent<game::TooltipScript>();
    tip->animAlpha = true;
    r->gameObject->SetActive(true);
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(r->localScale.x, 0);
    Time::timeScale = 0;
    tip->toggleTooltip();
    EXPECT_FLOAT_EQ(tip->animTarget, 1);
    for (int i = 0; i < 20; ++i) Frame();  // 0.33 s
    EXPECT_NEAR(r->localScale.x, 1, 0.01f);
    EXPECT_NEAR(r->localScale.y, 1, 0.01f);
    EXPECT_NEAR(group->alpha(), 1, 0.01f);
    tip->toggleTooltip();
    EXPECT_FLOAT_EQ(tip->animTarget, 0);
    // A target between open and closed has no opposite to flip to, so the call leaves it as it is.
    tip->animTarget = 0.5f;
    tip->toggleTooltip();
    EXPECT_FLOAT_EQ(tip->animTarget, 0.5f) << "only 0 and 1 flip";
}

TEST_F(AnimTest, TooltipClosedMidwayTurnsBackWithoutReachingOpen) {
    RectTransform* r = Rect({0, 0});
    auto* tip = r->gameObject->AddComponent<game::TooltipScript>();
    r->gameObject->SetActive(true);
    Frame();
    tip->showTooltip();
    for (int i = 0; i < 6; ++i) Frame();  // 0.1 s
    const float mid = tip->animValue;
    EXPECT_GT(mid, 0.1f);
    EXPECT_LT(mid, 0.95f);
    EXPECT_GT(tip->animVel, 0);
    tip->hideTooltip();
    // The velocity still points upwards when hideTooltip is called, so the value may rise past mid
    // before it turns. The peak over the next half second records how far it gets.
    float peak = mid;
    for (int i = 0; i < 30; ++i) {
        Frame();
        peak = std::max(peak, tip->animValue);
    }
    EXPECT_LT(peak, 0.99f) << "never reaches open";
    EXPECT_NEAR(r->localScale.x, 0, 1e-3f);
}

// The component measures its step as real time since its own last Update. Sixty frames pass while
// it is inactive, so the first Update afterwards sees 60 + 1 frames, 61/60 s, and has to reach the
// open state in that single step without shooting past it.
TEST_F(AnimTest, TooltipAfterAGapLandsOnItsTarget) {
    RectTransform* r = Rect({0, 0});
    auto* tip = r->gameObject->AddComponent<game::TooltipScript>();
    r->gameObject->SetActive(true);
    Frame();
    r->gameObject->SetActive(false);
    tip->showTooltip();
    for (int i = 0; i < 60; ++i) Frame();
    r->gameObject->SetActive(true);
    Frame();
    EXPECT_NEAR(tip->deltaTimeCustom, 61.0f / 60, 1e-4f);
    EXPECT_NEAR(r->localScale.x, 1, 0.01f);
}

class BoundFieldTest : public AnimTest {
protected:
    game::KeyboardScript* source = nullptr;
    // The base SetUp goes first because it makes the scene that Source is created in. The
    // KeyboardScript gets no Init call and no key layout; it serves here as an object whose fields
    // are read by name.
    void SetUp() override {
        AnimTest::SetUp();
        source = GameObject::Create("Source", nullptr, scene)->AddComponent<game::KeyboardScript>();
    }
};

TEST_F(BoundFieldTest, ToggleTakesItsStateAndHidesItsBackgroundWhileOn) {
    RectTransform* r = Rect({0, 0}, "Toggle");
    auto* toggle = r->gameObject->AddComponent<Toggle>();
    GameObject* bg = GameObject::Create("Background", r, scene, std::make_unique<RectTransform>());
    bg->AddComponent<UiImage>();
    auto* bound = r->gameObject->AddComponent<game::ToggleOnEnabled>();
    bound->targetSceneObject = source->gameObject;
    bound->targetScript = "KeyboardScript";
    bound->targetVariable = "bCapsOn";
    // Set without an event, so the toggle starts off and whatever changes next comes from enabling
    // the object.
    toggle->SetIsOnWithoutNotify(false);
    source->bCapsOn = true;
    r->gameObject->SetActive(true);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_FALSE(bg->activeSelf());
    // While the object is shown, the background follows the toggle's change event, so switching
    // off by hand brings it back.
    toggle->SetIsOn(false);
    EXPECT_TRUE(bg->activeSelf());

    // Shown again: the state follows the source field afresh.
    r->gameObject->SetActive(false);
    // The toggle was just switched off by hand, so enabling has to overwrite its own state with
    // the source's true.
    source->bCapsOn = true;
    r->gameObject->SetActive(true);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_FALSE(bg->activeSelf());

    // Already in the source's state: no change event, the background still follows.
    r->gameObject->SetActive(false);
    bg->SetActive(true);
    r->gameObject->SetActive(true);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_FALSE(bg->activeSelf());
}

TEST_F(BoundFieldTest, ToggleRefusesANonBooleanSource) {
    RectTransform* r = Rect({0, 0}, "Toggle");
    auto* toggle = r->gameObject->AddComponent<Toggle>();
    auto* bound = r->gameObject->AddComponent<game::ToggleOnEnabled>();
    bound->targetSceneObject = source->gameObject;
    bound->targetScript = "KeyboardScript";
    bound->targetVariable = "typedText";
    toggle->SetIsOnWithoutNotify(false);
    // Capturing starts before activation because the source is looked up during enabling. A string
    // offers no state to take, so the toggle stays off and a message is logged.
    LogCapture log;
    r->gameObject->SetActive(true);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_TRUE(log.Contains("is not a boolean"));
}

TEST_F(BoundFieldTest, LabelShowsTheFieldEachTimeItIsShown) {
    RectTransform* r = Rect({0, 0}, "Label");
    auto* label = r->gameObject->AddComponent<Text>();
    auto* bound = r->gameObject->AddComponent<game::SetTextFromVariable>();
    bound->targetSceneObject = source->gameObject;
    bound->targetScript = "KeyboardScript";
    bound->targetVariable = "typedText";
    source->typedText = "Anna";
    r->gameObject->SetActive(true);
    EXPECT_EQ(label->text, "Anna");
    r->gameObject->SetActive(false);
    source->typedText = "Bo";
    r->gameObject->SetActive(true);
    EXPECT_EQ(label->text, "Bo");

    // These are the source's untouched defaults. Whole values print without decimals, flags print
    // as lower-case words, a static such as isActive is found like a member, and a bracketed index
    // picks one component of a colour.
    struct Case {
        const char* variable;
        const char* shown;
    } cases[] = {{"maxLength", "100"}, {"animValue", "1"},    {"caretTimer", "0"},
                 {"bNumOn", "false"},  {"isActive", "false"}, {"indicatorOnColor[0]", "0.335"}};
    for (const Case& c : cases) {
        // The field is read on enabling, so the label is hidden before the variable changes and
        // shown afterwards.
        r->gameObject->SetActive(false);
        bound->targetVariable = c.variable;
        r->gameObject->SetActive(true);
        EXPECT_EQ(label->text, c.shown) << c.variable;
    }
}

TEST_F(BoundFieldTest, MissingSourceLeavesTheLabelAndLogsWhatIsMissing) {
    RectTransform* r = Rect({0, 0}, "Label");
    auto* label = r->gameObject->AddComponent<Text>();
    label->SetText("before");
    auto* bound = r->gameObject->AddComponent<game::SetTextFromVariable>();
    bound->targetSceneObject = source->gameObject;
    struct Case {
        const char* script;
        const char* variable;
        const char* logged;
    } cases[] = {{"NoSuchScript", "typedText", "NoSuchScript on Source not found"},
                 {"KeyboardScript", "noSuchField", "KeyboardScript.noSuchField not found"}};
    for (const Case& c : cases) {
        bound->targetScript = c.script;
        bound->targetVariable = c.variable;
        // A new capture per case keeps the first case's message from satisfying the second.
        LogCapture log;
        r->gameObject->SetActive(false);
        r->gameObject->SetActive(true);
        EXPECT_EQ(label->text, "before");
        EXPECT_TRUE(log.Contains(c.logged));
    }
}

TEST_F(AnimTest, FpsShowsTheMeanRateEveryHalfSecond) {
    RectTransform* r = Rect({0, 0}, "FPS");
    auto* label = r->gameObject->AddComponent<Text>();
    r->gameObject->AddComponent<game::FPS>();
    r->gameObject->SetActive(true);
    Frame(1.0 / 30);  // Start, then the first counted frame
    // Fourteen frames of 1/30 s come to 0.467 s and sixteen to 0.533 s. The checks sit on either
    // side of the fifteenth, which falls on 0.5 s, where rounding decides.
    for (int i = 0; i < 13; ++i) Frame(1.0 / 30);
    EXPECT_EQ(label->text, "") << "not before half a second";
    for (int i = 0; i < 2; ++i) Frame(1.0 / 30);
    EXPECT_EQ(label->text, "  30.00");
    // Cleared so that the next text has to come from a new write rather than the old one.
    label->SetText("");
    for (int i = 0; i < 14; ++i) Frame(1.0 / 30);
    EXPECT_EQ(label->text, "");
    for (int i = 0; i < 2; ++i) Frame(1.0 / 30);
    EXPECT_EQ(label->text, "  30.00") << "renewed every 0.5 s";
    Time::timeScale = 0;
    label->SetText("");
    // Forty frames are 1.33 s of real time, enough for two more writes if paused frames counted.
    for (int i = 0; i < 40; ++i) Frame(1.0 / 30);
    EXPECT_EQ(label->text, "") << "frames without game time are not counted";
}

}  // namespace
