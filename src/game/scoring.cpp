// MainScript: scoring. The basket's trigger volumes report each ball's
// passage; a ball that enters the lower volume after the upper one has
// scored, without a ring touch it is a perfect dunk and the ball catches
// fire; a burning ball's next basket scores triple and sets the basket on
// fire for ten seconds, raising every basket's multiplier by one meanwhile.
// The ground volume closes a throw: a ball still marked as thrown is a miss.
// Depends on: engine/core, engine/ui (Text), engine/render (ParticleSystem), game/PlayRules, ui/TermScript.
#include "engine/core/random.h"
#include "engine/render/particle_system.h"
#include "engine/ui/text.h"
#include "src/game/main_script.h"
#include "src/game/play_rules.h"
#include "src/ui/components/term_script.h"

namespace game {

namespace {

void Play(engine::ParticleSystem* p) {
    if (p) p->Play();
}
void Stop(engine::ParticleSystem* p) {
    if (p) p->Stop();
}
void Show(engine::Text* t, const std::string& s) {
    if (t) t->SetText(s);
}

}  // namespace

void MainScript::DunkTriggerOnEnter(int ballNum, DUNK_TRIGGER triggerNum) {
    if (bGameComplete) return;
    if (ballNum < 0 || ballNum >= TOTAL_INGAME_BALLS) {
        DebugLog("trigger entry of ball slot " + std::to_string(ballNum) + " ignored", "error");
        return;
    }
    const auto b = static_cast<size_t>(ballNum);
    switch (triggerNum) {
        case DUNK_TRIGGER::UPPER:
            ballEnteredUpperDunkTrigger[b] = 1;
            return;
        case DUNK_TRIGGER::GROUND:
            ballEnteredUpperDunkTrigger[b] = 0;
            ballCollidedBasketRing[b] = 0;
            if (gameMode == GAME_MODE::PRACTICE) return;
            if (ballMissedCheckArray[b] == 1) {
                ballFireActive[b] = 0;
                Stop(ballFireParticles[b]);
                if (gameMode == GAME_MODE::ENDLESS) {
                    endlessLives -= 1;
                    Show(igScoreTextArray[1], std::to_string(endlessLives));
                    if (endlessLives <= 0) {
                        bGameComplete = true;
                        GameCompleteEvent();
                    }
                }
                ballMissedCheckArray[b] = 0;
                saveData.totalMissed += 1;
                basketStreak = 0;
            }
            if (basketMoveScheduled) {
                StartStopMoveBasket(!bMoveBasket);
                basketMoveScheduled = false;
            }
            return;
        case DUNK_TRIGGER::LOWER:
            break;
    }
    if (ballEnteredUpperDunkTrigger[b] != 1) return;
    const auto basketPass = [this] {
        if (!basketPassSounds.empty()) {
            PlaySoundFX(basketPassSounds[static_cast<size_t>(
                            engine::Random::Range(0, static_cast<int>(basketPassSounds.size())))],
                        1.0f);
        }
    };

    if (gameMode == GAME_MODE::PRACTICE) {
        playerScoresArray[0] += 1;
        Show(igScoreTextArray[2], std::to_string(playerScoresArray[0]));
        basketPass();
        if (ballCollidedBasketRing[b] == 1) return;
        playerScoresArray[1] += 1;
        Show(igScoreTextArray[0], std::to_string(playerScoresArray[1]));
        Play(basketPerfectParticle);
        PlaySoundFX(perfectBasketSound, 1.0f);
        Show(igScoreTextArray[3], "PERFECT DUNK");
        CancelInvoke("HidePracticePerfectDunkInvoke");
        Invoke("HidePracticePerfectDunkInvoke", 1.1f);
        return;
    }

    const bool ballWasOnFire = ballFireActive[b] == 1;
    playerScoresArray[0] += PlayRules::DunkPoints(ballWasOnFire, scoreMultiplier, scoreFireMultiplier);
    Show(igScoreTextArray[2], std::to_string(playerScoresArray[0]));
    basketPass();

    basketStreak += 1;
    if (gameMode == GAME_MODE::ENDLESS && basketStreak % 15 == 0) {
        endlessLives += 1;
        Show(igScoreTextArray[1], std::to_string(endlessLives));
        if (termsScriptComp) termsScriptComp->showTerm("Life +1");
    }
    saveData.totalDunks += 1;

    if (ballWasOnFire) {
        Play(basketFireParticle);
        basketFireTimer = BASKET_FIRE_TIMER;
        basketFireActive = true;
        CancelInvoke("StopBasketFireInvoke");
        InvokeRepeating("StopBasketFireInvoke", 1.0f, 1.0f);
        Show(igScoreTitleArray[3], "FIRE TIMER");
        Show(igScoreTextArray[3], std::to_string(basketFireTimer) + "s");
        ballFireActive[b] = 0;
        Stop(ballFireParticles[b]);
        scoreFireMultiplier += 1;
        Show(igScoreTextArray[0], "x" + std::to_string(scoreMultiplier + scoreFireMultiplier));
    }

    if (ballCollidedBasketRing[b] == 0) {
        saveData.perfectDunks += 1;
        ballFireActive[b] = 1;
        Play(ballFireParticles[b]);
        Play(basketPerfectParticle);
        PlaySoundFX(perfectBasketSound, 1.0f);
        if (gameMode == GAME_MODE::TIME_TRIAL) {
            const int bonus = PlayRules::TimeBonus(basketFireActive);
            if (termsScriptComp) termsScriptComp->showTerm("+" + std::to_string(bonus) + " sec");
            CancelInvoke("TTTimerInvoke");
            InvokeRepeating("TTTimerInvoke", 1.0f, 1.0f);
            ttCurrentTime += bonus;
            Show(igScoreTextArray[1], std::to_string(ttCurrentTime) + "s");
        }
    }
    ballMissedCheckArray[b] = 0;
}

void MainScript::StopBasketFireInvoke() {
    if (bGamePaused || bBallSelectionActive) return;
    basketFireTimer -= 1;
    Show(igScoreTextArray[3], std::to_string(basketFireTimer) + "s");
    if (basketFireTimer <= 0) {
        Stop(basketFireParticle);
        basketFireActive = false;
        Show(igScoreTitleArray[3], "");
        Show(igScoreTextArray[3], "");
        scoreFireMultiplier = 0;
        Show(igScoreTextArray[0], "x" + std::to_string(scoreMultiplier));
        CancelInvoke("StopBasketFireInvoke");
    }
}

void MainScript::HidePracticePerfectDunkInvoke() {
    Show(igScoreTextArray[3], "");
}

}  // namespace game
