// GameAudio: effects on one source, the random playlist, the game-over tune.
// Depends on: engine/audio, engine/core (Random, GameObject), game/scene_lookup.
#include "src/game/game_audio.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "src/game/scene_lookup.h"

namespace game {

// The effects source is looked up first, so a missing "Music" object still leaves it set, with
// musicAudioSource null.
void GameAudio::Init(engine::GameObject* self) {
    off = !RunStartStep("GameAudio", [&] {
        thisAudioSource =
            engine::Require(self->GetComponent<engine::AudioSource>(), "AudioSource on MainScriptObj");
        musicAudioSource = ComponentAt<engine::AudioSource>("Music");
    });
}

void GameAudio::PlaySoundFX(const std::shared_ptr<engine::AudioClip>& sClip, float vol) {
    if (!ctx->saveData.soundEnabled || !thisAudioSource || !sClip) return;
    // The volume belongs to the shared source and not to the clip, so it is set again before each
    // effect.
    thisAudioSource->SetVolume(vol);
    thisAudioSource->PlayOneShot(sClip);
}

void GameAudio::PlayAnyOf(const std::vector<std::shared_ptr<engine::AudioClip>>& clips, float vol) {
    if (clips.empty()) return;
    PlaySoundFX(clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))], vol);
}

void GameAudio::PlayBallCollideSound(float vol) {
    // Collisions can come in quick bursts; dropping them while the source is busy keeps a rattling
    // ball from piling up sounds. Other effects go straight to PlaySoundFX and may overlap.
    if (!ctx->levelLoadingDone || !thisAudioSource || thisAudioSource->isPlaying()) return;
    PlayAnyOf(ballCollideSounds, vol);
}

void GameAudio::PlayBasketCollideSound() {
    if (!ctx->levelLoadingDone || !thisAudioSource || thisAudioSource->isPlaying()) return;
    PlayAnyOf(basketCollideSounds, 1.0f);
}

void GameAudio::MusicStep() {
    if (off || !musicAudioSource) return;
    // `playNextTrack` separates a track that ran out, which is followed by another, from the end
    // of the game-over tune, after which silence holds until the flag is set again.
    if (ctx->saveData.musicVolVal > 0 && !musicAudioSource->isPlaying() && playNextTrack &&
        !musicArray.empty()) {
        musicAudioSource->clip =
            musicArray[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(musicArray.size())))];
        musicAudioSource->Play();
    }
}

void GameAudio::SetMenuMusicVol(float val) {
    if (off || !musicAudioSource) return;
    // With a stored volume of 1, the in-game factor 0.9 gives 0.9; a stored 0 stays 0 whatever the
    // factor.
    musicAudioSource->SetVolume(ctx->saveData.musicVolVal * val);
    if (ctx->saveData.musicVolVal > 0 && !musicAudioSource->isPlaying()) playNextTrack = true;
}

void GameAudio::PlayGameCompleteTune() {
    if (!off && musicAudioSource && ctx->saveData.musicVolVal > 0) {
        // The fade has to be requested before the clip is replaced, so that it applies to the
        // outgoing track.
        musicAudioSource->FadeOut(MUSIC_CHANGE_FADE_SECONDS);
        playNextTrack = false;
        musicAudioSource->SetVolume(ctx->saveData.musicVolVal);
        musicAudioSource->clip = gameCompleteMusic;
        musicAudioSource->loop = false;
        if (gameCompleteMusic) musicAudioSource->Play();
    }
    // Outside the music test, since effects follow their own sound setting.
    PlaySoundFX(gameCompleteSound, 1.0f);
}

// Starts no track itself: it raises the flag, and MusicStep picks one when it finds the source not
// playing.
void GameAudio::RestartPlaylist() {
    if (off || !musicAudioSource) return;
    musicAudioSource->FadeOut(MUSIC_CHANGE_FADE_SECONDS);
    playNextTrack = true;
}

}  // namespace game
