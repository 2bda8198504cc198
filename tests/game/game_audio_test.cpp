// GameAudio: the changes of music as the player hears them through the real
// mixer — the game-over tune starts at once while the track it replaces fades
// out under it, and the playlist's next track does the same to the tune.
#include "src/game/game_audio.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_types.h"
#include "engine/core/core_types.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "tests/audio/mixer_probe.h"

using namespace engine;

namespace {

std::shared_ptr<AudioClip> Level(const char* name, float value) {
    return std::make_shared<AudioClip>(name, std::vector<float>(48000 * 20, value), 1, 48000);
}

class GameAudioTest : public ::testing::Test {
protected:
    AudioMixer mixer;
    game::GameContext ctx;
    game::GameAudio audio;

    void SetUp() override {
        RegisterCoreTypes();
        RegisterAudioTypes();
        SceneManager::SetActiveScene(std::make_unique<Scene>("audio"));
        audio.Wire(ctx);
        audio.musicAudioSource = GameObject::Create("Music")->AddComponent<AudioSource>();
        audio.thisAudioSource = GameObject::Create("MainScriptObj")->AddComponent<AudioSource>();
        audio.musicAudioSource->UseMixer(mixer);
        audio.thisAudioSource->UseMixer(mixer);
        audio.musicArray = {Level("track", 0.5f)};
        audio.gameCompleteMusic = Level("tune", 0.25f);
        ctx.saveData.musicVolVal = 1.0f;
        ctx.saveData.soundEnabled = false;  // the music alone in the output
        ctx.levelLoadingDone = true;
    }
    void TearDown() override { SceneManager::Unload(); }

    float SampleAfter(double seconds) { return audiotest::SampleAfter(mixer, seconds); }
};

}  // namespace

TEST_F(GameAudioTest, TheGameOverTuneStartsAtOnceWhileTheTrackFadesUnderIt) {
    audio.MusicStep();
    SampleAfter(1.0);
    audio.PlayGameCompleteTune();
    EXPECT_NEAR(SampleAfter(0.0), 0.75f, 0.01f);  // the tune is in from the first frame
    EXPECT_NEAR(SampleAfter(0.15), 0.5f, 0.01f);  // the track at half its level
    EXPECT_NEAR(SampleAfter(0.16), 0.25f, 1e-4f);  // gone after 0.3 s
    audio.MusicStep();  // the playlist stays quiet while the tune plays
    EXPECT_NEAR(SampleAfter(0.5), 0.25f, 1e-4f);

    // Play again: the tune gives way to a new track, which starts the next frame under it.
    audio.RestartPlaylist();
    audio.MusicStep();
    EXPECT_NEAR(SampleAfter(0.0), 0.75f, 0.01f);
    EXPECT_NEAR(SampleAfter(0.31), 0.5f, 1e-4f);
}
