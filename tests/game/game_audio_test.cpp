// GameAudio: the changes of music as the player hears them through the real
// mixer — the game-over tune starts at once while the track it replaces fades
// out under it, and the playlist's next track does the same to the tune — and
// through a real audio device (SDL's disk driver), whose output is read back.
#include "src/game/game_audio.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_types.h"
#include "engine/core/core_types.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "tests/audio/mixer_probe.h"
#include "tests/game/published_field.h"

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
        GameObject::Create("Music")->AddComponent<AudioSource>()->UseMixer(mixer);
        GameObject* self = GameObject::Create("MainScriptObj");
        self->AddComponent<AudioSource>()->UseMixer(mixer);
        audio.Init(self);
        Music() = {Level("track", 0.5f)};
        Tune() = Level("tune", 0.25f);
        ctx.saveData.musicVolVal = 1.0f;
        ctx.saveData.soundEnabled = false;  // the music alone in the output
        ctx.levelLoadingDone = true;
    }
    void TearDown() override { SceneManager::Unload(); }

    std::vector<std::shared_ptr<AudioClip>>& Music() {
        return gametest::Published<std::vector<std::shared_ptr<AudioClip>>>(audio, "musicArray");
    }
    std::shared_ptr<AudioClip>& Tune() { return gametest::Published<std::shared_ptr<AudioClip>>(audio, "gameCompleteMusic"); }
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

namespace {

std::shared_ptr<AudioClip> Tone(const char* name, double hz, float level, int rate) {
    std::vector<float> d(static_cast<size_t>(rate) * 20);
    for (size_t i = 0; i < d.size(); ++i) d[i] = level * static_cast<float>(std::sin(2 * M_PI * hz * i / rate));
    return std::make_shared<AudioClip>(name, std::move(d), 1, rate);
}

/// The amplitude of `hz` in `n` samples of `x` from `from` (Goertzel).
double ToneLevel(const std::vector<float>& x, size_t from, size_t n, double hz, int rate) {
    const double k = 2 * std::cos(2 * M_PI * hz / rate);
    double s1 = 0, s2 = 0;
    for (size_t i = from; i < from + n && i < x.size(); ++i) {
        const double s0 = x[i] + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return 2 * std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - k * s1 * s2)) / static_cast<double>(n);
}

}  // namespace

// What the device plays, read back from SDL's disk driver: the track (a 400 Hz
// tone) fades over 0.3 s under the game-over tune (a 1600 Hz tone), which is
// in at full level from its first 20 ms.
TEST_F(GameAudioTest, OnARealDeviceTheTrackFadesUnderTheTuneOverThreeTenthsOfASecond) {
    char path[] = "/tmp/swishline_game_audio_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path, 1);
    ASSERT_TRUE(mixer.OpenDevice());
    const int rate = mixer.SampleRate();
    Music() = {Tone("track", 400, 0.4f, rate)};
    Tune() = Tone("tune", 1600, 0.2f, rate);
    audio.MusicStep();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    audio.PlayGameCompleteTune();
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    mixer.CloseDevice();
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    std::ifstream in(path, std::ios::binary);
    std::vector<float> left;
    float frame[2];
    while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) left.push_back(frame[0]);
    std::remove(path);
    const size_t w = static_cast<size_t>(rate / 50);  // 20 ms windows
    ASSERT_GT(left.size(), 40 * w);
    size_t change = 0;  // the first window in which the tune sounds
    while (change + w < left.size() && ToneLevel(left, change, w, 1600, rate) < 0.1) change += w / 4;
    ASSERT_GT(change, 5 * w) << "no track before the tune";
    ASSERT_LT(change + 20 * w, left.size()) << "the capture ends before the fade";
    const double before = ToneLevel(left, change - 3 * w, w, 400, rate);
    EXPECT_NEAR(before, 0.4, 0.02);
    EXPECT_NEAR(ToneLevel(left, change + w, w, 1600, rate), 0.2, 0.02) << "the tune is not in at once";
    // A linear fade over 0.3 s: two thirds left 0.1 s in, a third 0.2 s in, nothing after 0.32 s.
    const size_t tenth = static_cast<size_t>(rate / 10);
    EXPECT_NEAR(ToneLevel(left, change + tenth - w / 2, w, 400, rate) / before, 2.0 / 3, 0.12);
    EXPECT_NEAR(ToneLevel(left, change + 2 * tenth - w / 2, w, 400, rate) / before, 1.0 / 3, 0.12);
    EXPECT_LT(ToneLevel(left, change + 3 * tenth + w, w, 400, rate) / before, 0.02);
}
