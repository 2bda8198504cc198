// Scoring: the rules of a basket, a miss, the fire and the clock, and how
// each outcome shows: the display's places, the effects, the sounds, the
// terms, the restarted timers and the end of an endless game.
// Depends on: game/PlayRules, game/GameFlow, game/Scorecard, game/Court,
// game/CameraRig, game/GameAudio.
#include "src/game/scoring.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/core/checked_number.h"
#include "src/game/camera_rig.h"
#include "src/game/court.h"
#include "src/game/game_audio.h"
#include "src/game/play_rules.h"
#include "src/game/scorecard.h"

namespace game {

// The caller must pass a slot from 0 to 4, since the index is used unchecked; DunkTriggerOnEnter
// filters it first. The per-ball flags carry a throw from one volume to the next: UPPER arms the
// ball, LOWER scores it only if armed, and GROUND clears the flags for the next throw.
Scoring::Outcome Scoring::Score(int ball, DUNK_TRIGGER trigger, GAME_MODE mode) {
    Outcome o;
    const auto b = static_cast<size_t>(ball);
    switch (trigger) {
        case DUNK_TRIGGER::UPPER:
            ballEnteredUpperDunkTrigger[b] = 1;
            return o;
        case DUNK_TRIGGER::GROUND:
            ballEnteredUpperDunkTrigger[b] = 0;
            ballCollidedBasketRing[b] = 0;
            // Practice leaves after the flags are cleared but before landed is set, so a practice
            // landing costs nothing and does not reach the camera.
            if (mode == GAME_MODE::PRACTICE) return o;
            o.landed = true;
            // The mark is set by MarkThrown and cleared by a basket, so finding it here means the
            // throw came down without scoring.
            if (ballMissedCheckArray[b] == 1) {
                o.missed = true;
                ballFireActive[b] = 0;
                if (mode == GAME_MODE::ENDLESS) {
                    endlessLives -= 1;
                    o.lifeLost = true;
                    // With one life left, a miss takes endlessLives to 0 and sets livesOut; with
                    // two left it sets only lifeLost.
                    o.livesOut = endlessLives <= 0;
                }
                ballMissedCheckArray[b] = 0;
                basketStreak = 0;
            }
            return o;
        case DUNK_TRIGGER::LOWER:
            break;
    }
    // A ball that reaches the lower volume without having passed the upper one came in from below
    // or the side and scores nothing.
    if (ballEnteredUpperDunkTrigger[b] != 1) return o;
    o.counted = true;
    if (mode == GAME_MODE::PRACTICE) {
        playerScoresArray[0] += 1;
        if (ballCollidedBasketRing[b] == 1) return o;
        o.perfect = true;
        playerScoresArray[1] += 1;
        return o;
    }
    // Read before the flag changes below, because the points, the basket's fire and the ball's own
    // flame all depend on the state the ball arrived with.
    const bool ballWasOnFire = ballFireActive[b] == 1;
    // The points use scoreFireMultiplier as it stood before this basket; the increase a burning
    // ball brings further down counts from the next basket on.
    playerScoresArray[0] += PlayRules::DunkPoints(ballWasOnFire, scoreMultiplier, scoreFireMultiplier);
    basketStreak += 1;
    // The streak has already been raised, so it is at least 1 here and zero cannot grant a life.
    // Baskets 15, 30, 45 and so on do, until a miss sets the streak back to 0.
    if (mode == GAME_MODE::ENDLESS && basketStreak % 15 == 0) {
        endlessLives += 1;
        o.lifeGained = true;
    }
    if (ballWasOnFire) {
        o.basketCaughtFire = true;
        // Each burning basket refills the timer and adds one more to the multiplier, so fires in
        // succession stack: two of them before the timer runs out give +2.
        basketFireTimer = GameConstants::BASKET_FIRE_TIMER;
        basketFireActive = true;
        ballFireActive[b] = 0;
        scoreFireMultiplier += 1;
    }
    if (ballCollidedBasketRing[b] == 0) {
        o.perfect = true;
        // This must follow the burning branch, which puts the ball out; a burning ball that scores
        // cleanly is therefore alight again for its next throw.
        ballFireActive[b] = 1;
        if (mode == GAME_MODE::TIME_TRIAL) {
            // basketFireActive may have been set a few lines above, so the basket that lights the
            // fire already gets the bonus of a burning one.
            o.bonusSeconds = PlayRules::TimeBonus(basketFireActive);
            ttCurrentTime += o.bonusSeconds;
        }
    }
    // Closes the throw as a success, so the coming GROUND entry reports a landing but no miss.
    ballMissedCheckArray[b] = 0;
    return o;
}

// The fire goes out on the tick that reaches zero: from 2, the first call leaves 1 and returns
// false, the second leaves 0 and returns true. All stacked fire multipliers are dropped together.
bool Scoring::FireTick() {
    basketFireTimer -= 1;
    if (basketFireTimer > 0) return false;
    basketFireActive = false;
    scoreFireMultiplier = 0;
    return true;
}

// Works on the same counter that perfect dunks add to, so a bonus earned before the last tick
// postpones the end.
bool Scoring::ClockTick() {
    ttCurrentTime -= 1;
    return ttCurrentTime <= 0;
}

void Scoring::ResetForNewGame(int levelMultiplier, GAME_MODE mode) {
    basketFireActive = false;
    basketStreak = 0;
    playerScoresArray = {};
    scoreMultiplier = levelMultiplier;
    scoreFireMultiplier = 0;
    ballFireActive = {};
    ballEnteredUpperDunkTrigger = {};
    ballCollidedBasketRing = {};
    ballMissedCheckArray = {};
    // Lives and time are set only for the mode that uses them; in other modes the old values stay.
    if (mode == GAME_MODE::ENDLESS) endlessLives = GameConstants::ENDLESS_LIVES;
    if (mode == GAME_MODE::TIME_TRIAL) ttCurrentTime = GameConstants::TIME_TRIAL_TOTAL_TIME;
}

// The flag stays up until the ball's next GROUND entry in Score, so one touch at any point of the
// throw rules out a perfect dunk.
void Scoring::BasketRingOnCollision(int ballNum) {
    if (ballNum < 0 || ballNum >= GameConstants::TOTAL_INGAME_BALLS) return;
    ballCollidedBasketRing[static_cast<size_t>(ballNum)] = 1;
}

void Scoring::MarkThrown(int ball) {
    if (ball < 0 || ball >= GameConstants::TOTAL_INGAME_BALLS) return;
    ballMissedCheckArray[static_cast<size_t>(ball)] = 1;
}

// Must run before the trigger and timer handlers, which use these peers without checking them.
// Score and the two tick methods do not need it.
void Scoring::Wire(GameContext& context, GameAudio& a, Court& c, Scorecard& d, CameraRig& cam) {
    ctx = &context;
    audio = &a;
    court = &c;
    display = &d;
    camera = &cam;
}

void Scoring::DunkTriggerOnEnter(int ballNum, DUNK_TRIGGER triggerNum) {
    if (ctx->bGameComplete) return;
    if (ballNum < 0 || ballNum >= GameConstants::TOTAL_INGAME_BALLS) {
        DebugLog("trigger entry of ball slot " + std::to_string(ballNum) + " ignored", "error");
        return;
    }
    // The floor volume closes a throw only where the ball comes down: a ball
    // in the hand or leaving it upwards is not landing, and a flat roll that
    // never leaves the volume is closed by the tray's volume when it comes back.
    if (triggerNum == DUNK_TRIGGER::GROUND && !court->BallComesDown(ballNum)) return;
    const GAME_MODE mode = ctx->gameMode;
    const Outcome o = Score(ballNum, triggerNum, mode);
    SaveSystem& saveData = ctx->saveData;

    if (o.landed) {
        if (o.missed) {
            court->SetBallFire(ballNum, false);
            if (o.lifeLost) display->SetValue(1, std::to_string(endlessLives));
            if (o.livesOut) ctx->events.livesOut.Emit();
            saveData.totalMissed = engine::SaturatingAdd(saveData.totalMissed, 1);
        }
        camera->OnBallLanded();
        return;
    }
    if (!o.counted) return;

    if (mode == GAME_MODE::PRACTICE) {
        display->SetValue(2, std::to_string(playerScoresArray[0]));
        audio->PlayBasketPass();
        if (!o.perfect) return;
        display->SetValue(0, std::to_string(playerScoresArray[1]));
        court->PlayBasketPerfect();
        audio->PlayPerfectBasket();
        display->SetValue(3, "PERFECT DUNK");
        // A second perfect dunk restarts the delay. Without the cancel, dunks at 0 and 0.8 seconds
        // would have the first call blank the text at 1.1 instead of 1.9.
        ctx->CancelInvoke("HidePracticePerfectDunkInvoke");
        ctx->Invoke("HidePracticePerfectDunkInvoke", 1.1f);
        return;
    }

    display->SetValue(2, std::to_string(playerScoresArray[0]));
    audio->PlayBasketPass();
    if (o.lifeGained) {
        display->SetValue(1, std::to_string(endlessLives));
        display->ShowTerm("Life +1");
    }
    saveData.totalDunks = engine::SaturatingAdd(saveData.totalDunks, 1);

    if (o.basketCaughtFire) {
        court->PlayBasketFire(true);
        // Only one repeating call may run, or a second burning basket would make the fire lose two
        // seconds per second.
        ctx->CancelInvoke("StopBasketFireInvoke");
        ctx->InvokeRepeating("StopBasketFireInvoke", 1.0f, 1.0f);
        display->SetTitle(3, "FIRE TIMER");
        display->SetValue(3, std::to_string(basketFireTimer) + "s");
        // Comes before the perfect branch, which lights the ball again; the other order would
        // leave a clean burning basket without its flame.
        court->SetBallFire(ballNum, false);
        display->SetValue(0, "x" + std::to_string(scoreMultiplier + scoreFireMultiplier));
    }

    if (o.perfect) {
        saveData.perfectDunks = engine::SaturatingAdd(saveData.perfectDunks, 1);
        court->SetBallFire(ballNum, true);
        court->PlayBasketPerfect();
        audio->PlayPerfectBasket();
        if (mode == GAME_MODE::TIME_TRIAL) {
            display->ShowTerm("+" + std::to_string(o.bonusSeconds) + " sec");
            ctx->events.timeAdded.Emit(o.bonusSeconds);
            display->SetValue(1, std::to_string(ttCurrentTime) + "s");
        }
    }
}

void Scoring::StopBasketFireInvoke() {
    // The repeating call goes on during a pause or ball selection but skips the tick, so the fire
    // keeps its remaining seconds.
    if (ctx->bGamePaused || ctx->bBallSelectionActive) return;
    const bool out = FireTick();
    display->SetValue(3, std::to_string(basketFireTimer) + "s");
    if (out) {
        court->PlayBasketFire(false);
        display->SetTitle(3, "");
        display->SetValue(3, "");
        // FireTick has already zeroed the fire multiplier, so the level's own multiplier is the
        // whole value again.
        display->SetValue(0, "x" + std::to_string(scoreMultiplier));
        ctx->CancelInvoke("StopBasketFireInvoke");
    }
}

void Scoring::HidePracticePerfectDunkInvoke() {
    display->SetValue(3, "");
}

bool Scoring::BallInFlight() const {
    // A basket clears the mark too, so a ball that has scored no longer counts as in flight even
    // before it reaches the floor.
    return std::any_of(std::begin(ballMissedCheckArray), std::end(ballMissedCheckArray), [](int b) { return b != 0; });
}

}  // namespace game
