// Scorecard: the in-game display (four labelled places: multiplier or
// perfect dunks, time or lives, score, and a message place), the scorecard
// panel that slides open from its arrow button and closes on a tap in the
// lower 60 % of the screen once fully open, and the pop-up term display.
// Depends on: engine/core, engine/input, engine/math (SmoothDamp), engine/ui
// (Text, RectTransform), ui/TermScript, game/GameContext.
#pragma once

#include <array>
#include <string>

#include "src/game/game_constants.h"
#include "src/game/game_context.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

class TermScript;

class Scorecard {
public:
    /// The scorecard is open.
    bool Active() const { return scorecardActive; }

    void Wire(GameContext& context) { ctx = &context; }
    /// Start-up (with the UI lookups): the scorecard, the four places ("--", first titles), the term display.
    void Init();
    void InitTermDisplay();
    void ShowScorecard();
    void HideScorecard();
    void OnClickScorecardArrow();
    /// The slide step, every frame while the scorecard is active; `gameComplete` keeps it open.
    void ScorecardStep(bool gameComplete);
    /// A new game: closed at once, arrow at 0.
    void ResetScorecard();
    /// A new game: what the four places show for the mode, with the starting
    /// multiplier; the display comes into view.
    void SetInGameDisplayForMode(int multiplier);
    /// Back in the menus, which do not show the in-game display.
    void HideInGameDisplay();
    /// Place `place`'s value and title; a place the scene lacks is skipped.
    void SetValue(int place, const std::string& text);
    void SetTitle(int place, const std::string& text);
    /// Every place's value emptied.
    void ClearValues();
    /// A term pops up ("Life +1", "+2 sec").
    void ShowTerm(const std::string& text);
    void HideTermDisplay();

    /// Calls `visit(name, field)` for every field this subsystem publishes on
    /// the controller, under the names scenes and scripts use.
    template <class Visit>
    static void EachField(Visit&& visit) {
        visit("igScorePlaceArray", &Scorecard::igScorePlaceArray);
        visit("igScoreTitleArray", &Scorecard::igScoreTitleArray);
        visit("igScoreTextArray", &Scorecard::igScoreTextArray);
        visit("scorecardObj", &Scorecard::scorecardObj);
        visit("scorecardParentRectTransform", &Scorecard::scorecardParentRectTransform);
        visit("scorecardArrowTransform", &Scorecard::scorecardArrowTransform);
        visit("scorecardTargetPosY", &Scorecard::scorecardTargetPosY);
        visit("scorecardActive", &Scorecard::scorecardActive);
        visit("scorecardAnimValue", &Scorecard::scorecardAnimValue);
        visit("scorecardAnimTarget", &Scorecard::scorecardAnimTarget);
        visit("scorecardAnimVel", &Scorecard::scorecardAnimVel);
        visit("termDisplayObj", &Scorecard::termDisplayObj);
        visit("termsScriptComp", &Scorecard::termsScriptComp);
    }

private:
    std::array<engine::GameObject*, 4> igScorePlaceArray{};
    /// The row of the four places, shown only while a game runs.
    engine::GameObject* igScoreGroupObj = nullptr;
    std::array<engine::Text*, 4> igScoreTitleArray{}, igScoreTextArray{};
    engine::GameObject* scorecardObj = nullptr;
    engine::RectTransform* scorecardParentRectTransform = nullptr;
    engine::Transform* scorecardArrowTransform = nullptr;
    float scorecardTargetPosY = 0;
    bool scorecardActive = false;
    float scorecardAnimValue = 1, scorecardAnimTarget = 1, scorecardAnimVel = 0;
    engine::GameObject* termDisplayObj = nullptr;
    TermScript* termsScriptComp = nullptr;
    /// An object of the display was missing at start-up.
    bool off = false;

    Peer<GameContext> ctx;
};

}  // namespace game
