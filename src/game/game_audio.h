// GameAudio: the game's sound — one effects source that every effect plays
// on (so effects overlap and never need a source each), the music source
// with its random playlist, and the clips the scene sets on the controller.
// Depends on: engine/audio (AudioSource, AudioClip), game/GameContext.
#pragma once

#include <memory>
#include <vector>

#include "src/game/game_context.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
}  // namespace engine

namespace game {

class GameAudio {
public:
    /// Seconds over which the music playing fades out when the game-over tune
    /// takes its place, or the playlist the tune's: the next sound starts at
    /// once, under the fading one, so no change of music cuts hard.
    static constexpr float MUSIC_CHANGE_FADE_SECONDS = 0.3f;

    void Wire(GameContext& context) { ctx = &context; }
    /// Start-up: the effects source on the controller's object `self`, the music source on "Music".
    void Init(engine::GameObject* self);

    /// Plays an effect once on the one effects source, unless sound is off.
    void PlaySoundFX(const std::shared_ptr<engine::AudioClip>& sClip, float vol);
    /// One of `clips`, chosen uniformly, through PlaySoundFX; nothing when there is none.
    void PlayAnyOf(const std::vector<std::shared_ptr<engine::AudioClip>>& clips, float vol);
    /// A ball through the ring: one of the pass sounds; a perfect dunk adds its own.
    void PlayBasketPass() { PlayAnyOf(basketPassSounds, 1.0f); }
    void PlayPerfectBasket() { PlaySoundFX(perfectBasketSound, 1.0f); }
    /// A ball hitting something; silent before the game started or while an effect plays.
    void PlayBallCollideSound(float vol);
    /// A ball hitting the ring or the board, under the same rule.
    void PlayBasketCollideSound();

    /// Frame step: with music on and nothing playing, the next random track.
    void MusicStep();
    /// Music volume: the record's volume times `val` (1 in menus, 0.9 in a game).
    void SetMenuMusicVol(float val);
    /// The end of a game: the game-over tune in place of the playlist (with music on;
    /// the track playing fades out under it), and its sound.
    void PlayGameCompleteTune();
    /// After the game-over tune: it fades out and the playlist goes on with a new track.
    void RestartPlaylist();

    /// Calls `visit(name, field)` for every field this subsystem publishes on
    /// the controller, under the names scenes and scripts use.
    template <class Visit>
    static void EachField(Visit&& visit) {
        visit("thisAudioSource", &GameAudio::thisAudioSource);
        visit("musicAudioSource", &GameAudio::musicAudioSource);
        visit("musicArray", &GameAudio::musicArray);
        visit("playNextTrack", &GameAudio::playNextTrack);
        visit("perfectBasketSound", &GameAudio::perfectBasketSound);
        visit("basketCollideSounds", &GameAudio::basketCollideSounds);
        visit("basketPassSounds", &GameAudio::basketPassSounds);
        visit("ballCollideSounds", &GameAudio::ballCollideSounds);
        visit("gameCompleteSound", &GameAudio::gameCompleteSound);
        visit("gameCompleteMusic", &GameAudio::gameCompleteMusic);
    }

private:
    engine::AudioSource *thisAudioSource = nullptr, *musicAudioSource = nullptr;
    /// Set in the scene: the music tracks and the effects.
    std::vector<std::shared_ptr<engine::AudioClip>> musicArray;
    bool playNextTrack = true;
    std::shared_ptr<engine::AudioClip> perfectBasketSound;
    std::vector<std::shared_ptr<engine::AudioClip>> basketCollideSounds, basketPassSounds, ballCollideSounds;
    std::shared_ptr<engine::AudioClip> gameCompleteSound, gameCompleteMusic;
    /// A start-up lookup failed: no sound at all.
    bool off = false;

    Peer<GameContext> ctx;
};

}  // namespace game
