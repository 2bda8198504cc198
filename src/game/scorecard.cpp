// Scorecard: the in-game display, the sliding scorecard and the term display.
// Depends on: engine/input, engine/math (SmoothDamp), engine/ui (Text, RectTransform), ui/TermScript.
#include "src/game/scorecard.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/math/smooth_damp.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "src/game/game_constants.h"
#include "src/game/game_enums.h"
#include "src/game/scene_lookup.h"
#include "src/ui/components/term_script.h"

namespace game {

namespace {

// Drives the score display and the sliding scorecard panel from objects looked up once at
// start-up. Init and InitTermDisplay fill the pointers, and the later methods check them for null,
// so a missing object is skipped. The panel's state is one number, scorecardAnimValue, where 1 is
// closed and 0 is open: showing and hiding set its target, and ScorecardStep eases towards that
// and places panel and arrow. Wire must come before SetInGameDisplayForMode, which reads the game
// mode through ctx.
void Place(engine::GameObject* place, bool shown) {
    if (place) place->SetActive(shown);
}
void Set(engine::Text* t, const std::string& s) {
    if (t) t->SetText(s);
}

}  // namespace

void Scorecard::Init() {
    const std::string root = "Canvas/AllParent/";
    off = !RunStartStep("Scorecard", [&] {
        scorecardObj = ObjectAt(root + "InGame/ScorecardParent/Scorecard");
        scorecardObj->SetActive(false);
        scorecardParentRectTransform = RectAt(root + "InGame/ScorecardParent");
        {
            engine::Vector2 p = scorecardParentRectTransform->anchoredPosition();
            // The scene's own y is the open position and has to be saved before the panel is
            // moved. With the value at its initial 1 the panel then goes to y 0, the closed
            // position.
            scorecardTargetPosY = p.y;
            p.y = p.y - p.y * scorecardAnimValue;
            scorecardParentRectTransform->SetAnchoredPosition(p);
        }
        scorecardArrowTransform = ObjectAt(root + "InGame/ScorecardParent/Arrow")->transform();

        igScoreGroupObj = ObjectAt("CanvasScore/Group");
        for (int i = 0; i < GameConstants::IG_SCORE_PLACES_COUNT; ++i) {
            const std::string place = "CanvasScore/Group/Place" + std::to_string(i);
            igScorePlaceArray[i] = ObjectAt(place);
            igScoreTitleArray[i] = ComponentAt<engine::Text>(place + "/Title");
            igScoreTextArray[i] = ComponentAt<engine::Text>(place + "/Text");
            igScoreTextArray[i]->SetText("--");
        }
        igScoreTitleArray[0]->SetText("HIGHEST");
        igScoreTitleArray[1]->SetText("TIME");
        igScoreTitleArray[2]->SetText("SCORE");
        igScoreTitleArray[3]->SetText("");
        // The menus do not show the in-game display: it comes with the first game.
        igScoreGroupObj->SetActive(false);
    });
}

void Scorecard::InitTermDisplay() {
    const std::string path = "Canvas/AllParent/InGame/TermDisplayParent/TermDisplay";
    if (!RunStartStep("Scorecard", [&] {
            termDisplayObj = ObjectAt(path);
            termsScriptComp =
                engine::Require(termDisplayObj->GetComponent<TermScript>(), "TermScript on " + path);
            termDisplayObj->SetActive(false);
        })) {
        // Set only on failure, so success here does not wipe out a failure noted by Init. Init
        // assigns the flag outright and therefore has to run first.
        off = true;
    }
}

// The range is checked while the index is still signed; once cast to size_t, -1 would be a huge
// index.
void Scorecard::SetValue(int place, const std::string& text) {
    if (place >= 0 && place < GameConstants::IG_SCORE_PLACES_COUNT)
        Set(igScoreTextArray[static_cast<size_t>(place)], text);
}

void Scorecard::SetTitle(int place, const std::string& text) {
    if (place >= 0 && place < GameConstants::IG_SCORE_PLACES_COUNT)
        Set(igScoreTitleArray[static_cast<size_t>(place)], text);
}

// Titles stay as they are; only the value texts are emptied.
void Scorecard::ClearValues() {
    for (engine::Text* t : igScoreTextArray) Set(t, "");
}

void Scorecard::ShowTerm(const std::string& text) {
    if (termsScriptComp) termsScriptComp->showTerm(text);
}

void Scorecard::HideTermDisplay() {
    if (termDisplayObj) termDisplayObj->SetActive(false);
}

// The context's gameMode must already hold the new game's mode. Place 3 gets an empty title here,
// but its value text is left alone.
void Scorecard::SetInGameDisplayForMode(int multiplierValue) {
    const GAME_MODE gameMode = ctx->gameMode;
    const std::string multiplier = "x" + std::to_string(multiplierValue);
    switch (gameMode) {
        case GAME_MODE::TIME_TRIAL:
        case GAME_MODE::ENDLESS: {
            const bool timed = gameMode == GAME_MODE::TIME_TRIAL;
            Place(igScorePlaceArray[0], true);
            Set(igScoreTitleArray[0], "MULTIPLIER");
            Set(igScoreTextArray[0], multiplier);
            // Shown explicitly because an earlier practice game may have hidden it.
            Place(igScorePlaceArray[1], true);
            Set(igScoreTitleArray[1], timed ? "TIME" : "LIVES");
            Set(igScoreTextArray[1], timed ? std::to_string(GameConstants::TIME_TRIAL_TOTAL_TIME) + "s"
                                           : std::to_string(GameConstants::ENDLESS_LIVES));
            break;
        }
        case GAME_MODE::PRACTICE:
            Place(igScorePlaceArray[0], true);
            Set(igScoreTitleArray[0], "PERFECT DUNKS");
            Set(igScoreTextArray[0], "0");
            Place(igScorePlaceArray[1], false);
            break;
    }
    Place(igScorePlaceArray[2], true);
    Set(igScoreTitleArray[2], gameMode == GAME_MODE::PRACTICE ? "DUNKS" : "SCORE");
    Set(igScoreTextArray[2], "0");
    Set(igScoreTitleArray[3], "");
    Place(igScoreGroupObj, true);
}

void Scorecard::HideInGameDisplay() {
    Place(igScoreGroupObj, false);
}

// The slide starts from the current value, so reopening during a close turns back without a jump.
void Scorecard::ShowScorecard() {
    if (scorecardObj) scorecardObj->SetActive(true);
    scorecardAnimTarget = 0;
    scorecardActive = true;
}

// Only the target changes. scorecardActive stays true because ScorecardStep still has to run to
// carry the panel back, and it clears the flag itself near 1.
void Scorecard::HideScorecard() {
    scorecardAnimTarget = 1;
}

void Scorecard::OnClickScorecardArrow() {
    // The arrow does nothing while the panel is open or still sliding shut.
    if (!scorecardActive) ShowScorecard();
}

namespace {

void PlaceScorecard(engine::RectTransform* frame, engine::Transform* arrow, float targetY, float v) {
    if (frame) {
        engine::Vector2 p = frame->anchoredPosition();
        p.y = targetY - v * targetY;
        frame->SetAnchoredPosition(p);
    }
    if (arrow) {
        engine::Vector3 e = arrow->localEulerAngles();
        e.z = (1 - v) * -180.0f;
        arrow->SetLocalEulerAngles(e);
    }
}

}  // namespace

void Scorecard::ScorecardStep(bool gameComplete) {
    // scorecardAnimVel carries the speed from one frame to the next, which keeps the motion smooth
    // when the target changes midway.
    scorecardAnimValue = engine::SmoothDamp(scorecardAnimValue, scorecardAnimTarget, scorecardAnimVel, 0.2f,
                                            engine::kUnlimitedSpeed, engine::Time::deltaTime);
    const float v = scorecardAnimValue;
    PlaceScorecard(scorecardParentRectTransform, scorecardArrowTransform, scorecardTargetPosY, v);
    if (v > 0.998f) {
        scorecardActive = false;
        if (scorecardObj) scorecardObj->SetActive(false);
    }
    // Waiting for v below 0.02 keeps the tap that opened the panel from closing it at once. On a
    // screen 1000 high, the touch's y must be under 600.
    if (engine::Input::touchBegan() && v < 0.02f && !gameComplete &&
        engine::Input::touchPosition().y < GameContext::screenHeight * 0.6f) {
        HideScorecard();
    }
}

void Scorecard::ResetScorecard() {
    scorecardActive = false;
    if (scorecardObj) scorecardObj->SetActive(false);
    scorecardAnimValue = 1;
    scorecardAnimTarget = 1;
    // Placed directly, since with scorecardActive false no later step would move the panel; value
    // and target are both 1, so nothing is left to slide.
    PlaceScorecard(scorecardParentRectTransform, scorecardArrowTransform, scorecardTargetPosY, 1);
}

}  // namespace game
