// MainScript: ball and ring sounds and the ring contact record. Sounds never
// cut into an effect still playing, and none sound before the first-launch
// overlay is gone.
// Depends on: engine/audio, engine/core (Random), game/PlayRules.
#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "src/game/main_script.h"

namespace game {

namespace {

/// A clip chosen uniformly from `clips`, or null when there is none.
std::shared_ptr<engine::AudioClip> AnyOf(const std::vector<std::shared_ptr<engine::AudioClip>>& clips) {
    if (clips.empty()) return nullptr;
    return clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))];
}

}  // namespace

void MainScript::PlayBallCollideSound(float vol) {
    if (!levelLoadingDone || !thisAudioSource || thisAudioSource->isPlaying()) return;
    PlaySoundFX(AnyOf(ballCollideSounds), vol);
}

void MainScript::PlayBasketCollideSound() {
    if (!levelLoadingDone || !thisAudioSource || thisAudioSource->isPlaying()) return;
    PlaySoundFX(AnyOf(basketCollideSounds), 1.0f);
}

void MainScript::BasketRingOnCollision(int ballNum) {
    if (ballNum < 0 || ballNum >= TOTAL_INGAME_BALLS) return;
    ballCollidedBasketRing[static_cast<size_t>(ballNum)] = 1;
}

}  // namespace game
