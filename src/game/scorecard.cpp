// MainScript: the in-game display (four labelled places) and the scorecard
// panel that slides open from its arrow button and closes on a tap in the
// lower 60 % of the screen once fully open.
// Depends on: engine/input, engine/math (SmoothDamp), engine/ui (Text, RectTransform).
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/math/smooth_damp.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "src/game/main_script.h"

namespace game {

namespace {

void Place(engine::GameObject* place, bool shown) {
    if (place) place->SetActive(shown);
}
void Set(engine::Text* t, const std::string& s) {
    if (t) t->SetText(s);
}

}  // namespace

void MainScript::SetInGameDisplayForMode() {
    const std::string multiplier = "x" + std::to_string(scoreMultiplier + scoreFireMultiplier);
    switch (gameMode) {
        case GAME_MODE::TIME_TRIAL:
        case GAME_MODE::ENDLESS: {
            const bool timed = gameMode == GAME_MODE::TIME_TRIAL;
            Place(igScorePlaceArray[0], true);
            Set(igScoreTitleArray[0], "MULTIPLIER");
            Set(igScoreTextArray[0], multiplier);
            Place(igScorePlaceArray[1], true);
            Set(igScoreTitleArray[1], timed ? "TIME" : "LIVES");
            Set(igScoreTextArray[1],
                timed ? std::to_string(TIME_TRIAL_TOTAL_TIME) + "s" : std::to_string(ENDLESS_LIVES));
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
}

void MainScript::ShowScorecard() {
    if (scorecardObj) scorecardObj->SetActive(true);
    scorecardAnimTarget = 0;
    scorecardActive = true;
}

void MainScript::HideScorecard() {
    scorecardAnimTarget = 1;
}

void MainScript::OnClickScorecardArrow() {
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

void MainScript::ScorecardStep() {
    scorecardAnimValue = engine::SmoothDamp(scorecardAnimValue, scorecardAnimTarget, scorecardAnimVel, 0.2f,
                                            engine::kUnlimitedSpeed, engine::Time::deltaTime);
    const float v = scorecardAnimValue;
    PlaceScorecard(scorecardParentRectTransform, scorecardArrowTransform, scorecardTargetPosY, v);
    if (v > 0.998f) {
        scorecardActive = false;
        if (scorecardObj) scorecardObj->SetActive(false);
    }
    if (engine::Input::touchBegan() && v < 0.02f && !bGameComplete &&
        engine::Input::touchPosition().y < screenHeight * 0.6f) {
        HideScorecard();
    }
}

void MainScript::ResetScorecard() {
    scorecardActive = false;
    if (scorecardObj) scorecardObj->SetActive(false);
    scorecardAnimValue = 1;
    scorecardAnimTarget = 1;
    PlaceScorecard(scorecardParentRectTransform, scorecardArrowTransform, scorecardTargetPosY, 1);
}

}  // namespace game
