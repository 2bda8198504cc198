// Scoring: the score of a game and its rules. The basket's trigger volumes
// report each ball's passage; a ball that enters the lower volume after the
// upper one scores, and without a ring touch it is a perfect dunk and the
// ball catches fire; a burning ball's next basket scores triple and sets the
// basket on fire for ten seconds, raising every basket's multiplier by one
// meanwhile. The ground volumes close a throw where the ball comes down
// (not in the hand, not on its way up): a ball still marked as thrown is a miss (in an endless game, a life). Every fifteenth basket in a row of
// an endless game gives a life back; a perfect dunk adds seconds to a time trial.
//
// Score, FireTick and ClockTick are the rules alone: they change this
// class's values and nothing else, so a test drives them without a scene.
// DunkTriggerOnEnter and StopBasketFireInvoke apply them to the game.
// Depends on: game/GameContext, game/PlayRules; for applying: the display,
// the court, the camera rig and the audio (headers below); the end of
// lives and added seconds go out as game events.
#pragma once

#include <array>

#include "src/game/game_constants.h"
#include "src/game/game_context.h"
#include "src/game/game_enums.h"

namespace game {

class CameraRig;
class Court;
class GameAudio;
class Scorecard;

class Scoring {
public:
    /// Score (practice: dunks) and, in practice, perfect dunks, per player.
    const std::array<int, 4>& PlayerScores() const { return playerScoresArray; }
    /// The multiplier a basket scores with: the level's and the burning basket's.
    int Multiplier() const { return scoreMultiplier + scoreFireMultiplier; }
    /// Seconds left in a time trial.
    int SecondsLeft() const { return ttCurrentTime; }
    /// A thrown ball has not landed yet.
    bool BallInFlight() const;

    /// What one entry into a basket volume did.
    struct Outcome {
        bool counted = false;           ///< a basket (practice: a dunk)
        bool perfect = false;           ///< no ring touch: the ball caught fire (practice: a perfect dunk)
        bool basketCaughtFire = false;  ///< a burning ball scored
        bool lifeGained = false;        ///< endless: the fifteenth basket in a row
        int bonusSeconds = 0;           ///< time trial: seconds a perfect dunk added
        bool missed = false;            ///< the ground closed a throw that scored nothing
        bool lifeLost = false;          ///< endless: that miss cost a life
        bool livesOut = false;          ///< ... and it was the last
        bool landed = false;            ///< the ground closed a throw (not in practice)
    };

    /// The rules of one entry of ball `ball` (0..4) into volume `trigger` in mode `mode`.
    Outcome Score(int ball, DUNK_TRIGGER trigger, GAME_MODE mode);
    /// One second of basket fire: true when the fire has just gone out.
    bool FireTick();
    /// One second of the time-trial clock: true when the time is up.
    bool ClockTick();
    /// A new game: no score, streak, fire or open throw; the level's multiplier; the mode's lives or time.
    void ResetForNewGame(int levelMultiplier, GAME_MODE mode);
    /// A ball touched the ring (before it dropped through).
    void BasketRingOnCollision(int ballNum);
    /// A valid throw of ball `ball` outside practice: a miss until it scores.
    void MarkThrown(int ball);

    void Wire(GameContext& context, GameAudio& audio, Court& court, Scorecard& display, CameraRig& camera);
    /// A ball entered a basket volume: the rules, then the display, effects, sounds and the game's end.
    void DunkTriggerOnEnter(int ballNum, DUNK_TRIGGER triggerNum);
    void StopBasketFireInvoke();
    void HidePracticePerfectDunkInvoke();

    /// Calls `visit(name, field)` for every field this subsystem publishes on
    /// the controller, under the names scenes and scripts use.
    template <class Visit>
    static void EachField(Visit&& visit) {
        visit("playerScoresArray", &Scoring::playerScoresArray);
        visit("endlessLives", &Scoring::endlessLives);
        visit("ttCurrentTime", &Scoring::ttCurrentTime);
        visit("ballFireActive", &Scoring::ballFireActive);
        visit("ballEnteredUpperDunkTrigger", &Scoring::ballEnteredUpperDunkTrigger);
        visit("ballCollidedBasketRing", &Scoring::ballCollidedBasketRing);
        visit("ballMissedCheckArray", &Scoring::ballMissedCheckArray);
        visit("basketStreak", &Scoring::basketStreak);
        visit("scoreMultiplier", &Scoring::scoreMultiplier);
        visit("scoreFireMultiplier", &Scoring::scoreFireMultiplier);
        visit("basketFireActive", &Scoring::basketFireActive);
        visit("basketFireTimer", &Scoring::basketFireTimer);
    }
    /// Calls `visit(name, method)` for every method of this subsystem that
    /// scheduled calls and screen transitions name.
    template <class Visit>
    static void EachMethod(Visit&& visit) {
        visit("StopBasketFireInvoke", &Scoring::StopBasketFireInvoke);
        visit("HidePracticePerfectDunkInvoke", &Scoring::HidePracticePerfectDunkInvoke);
    }

private:
    /// Per ball, 0 or 1: on fire, seen by the upper volume, touched the ring, thrown and not yet landed.
    std::array<int, 5> ballFireActive{}, ballEnteredUpperDunkTrigger{}, ballCollidedBasketRing{},
        ballMissedCheckArray{};
    int basketStreak = 0;
    int scoreMultiplier = 1;
    int scoreFireMultiplier = 0;
    bool basketFireActive = false;
    int basketFireTimer = 10;
    /// Score (practice: dunks) and, in practice, perfect dunks.
    std::array<int, 4> playerScoresArray{};
    int endlessLives = 3;
    /// Seconds left in a time trial.
    int ttCurrentTime = 0;

    Peer<GameContext> ctx;
    Peer<GameAudio> audio;
    Peer<Court> court;
    Peer<Scorecard> display;
    Peer<CameraRig> camera;
};

}  // namespace game
