// AudioSource: one-shots overlap the main voice and each other, a fade-out lets
// the next clip start under it, volume and mute reach voices already playing,
// disabling or destroying the object silences it, and scene files set clips by
// asset name.
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_types.h"
#include "engine/core/core_types.h"
#include "engine/core/engine_context.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "tests/audio/mixer_probe.h"
#include "engine/core/scene_loader.h"

using namespace engine;

namespace {

// These tests drive an AudioSource against a headless mixer whose clock is moved by hand. Every
// clip holds one constant value, so an output sample is the sum of value times volume over the
// voices sounding, and the level alone tells which voices are heard. SampleAfter moves the clock
// and then takes a sample, so the times in successive calls add up. The scene test goes through
// SceneLoader instead and checks only the state of the components, not their sound.
std::shared_ptr<AudioClip> Constant(const char* name, float value, double seconds) {
    // One channel at 48 kHz, the sample count cut to a whole number: 0.5 s gives 24000 samples.
    return std::make_shared<AudioClip>(name, std::vector<float>(static_cast<size_t>(seconds * 48000), value), 1, 48000);
}

class AudioSourceTest : public ::testing::Test {
protected:
    // Fixture members are destroyed after TearDown returns, so the mixer is still there while the
    // context is reset.
    AudioMixer mixer;
    // Not owned: the component belongs to its GameObject, so this pointer must not be used once
    // that object's destruction has been flushed.
    AudioSource* source = nullptr;

    void SetUp() override {
        EngineContext::Reset();
        RegisterCoreTypes();
        RegisterAudioTypes();
        // Create takes no scene argument, so the active scene is set before the speaker is made.
        SceneManager::SetActiveScene(std::make_unique<Scene>("audio"));
        source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->UseMixer(mixer);
    }
    void TearDown() override {
        EngineContext::Reset();
        // Drops clips added by name, so that none is left for the next test to find.
        AssetRegistry::Clear();
    }
    float SampleAfter(double seconds) { return audiotest::SampleAfter(mixer, seconds); }
};

}  // namespace

TEST_F(AudioSourceTest, OneShotsOverlapAndPlayingLastsUntilTheLongestEnds) {
    source->PlayOneShot(Constant("short", 0.2f, 0.2));
    source->PlayOneShot(Constant("long", 0.3f, 0.5));
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(SampleAfter(0.1), 0.5f, 1e-4f);  // both at once
    // The clock is at 0.1 + 0.15 = 0.25 s, past the 0.2 s clip, which leaves 0.3 alone.
    EXPECT_NEAR(SampleAfter(0.15), 0.3f, 1e-4f);  // the short one is over
    EXPECT_TRUE(source->isPlaying());
    mixer.Advance(0.2485);  // t = 0.4985 s
    EXPECT_TRUE(source->isPlaying());
    // This reaches 0.5005 s, just past the long clip's end; the two checks bracket that end within
    // 2 ms.
    mixer.Advance(0.002);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsTheMainVoiceAndStopSilencesEverything) {
    source->clip = Constant("hum", 0.25f, 0.1);
    source->loop = true;
    source->Play();
    source->PlayOneShot(Constant("tick", 0.1f, 5.0));
    for (int i = 0; i < 120; ++i) mixer.Advance(1.0 / 60.0);  // 20 loops of the clip
    EXPECT_TRUE(source->isPlaying());
    source->Play();  // restart: still one main voice, the one-shot goes on
    // 0.25 from the hum plus 0.1 from the tick. A second main voice left over from before the
    // restart would give 0.6.
    EXPECT_NEAR(SampleAfter(0.01), 0.35f, 1e-4f);
    EXPECT_EQ(mixer.PlayingCount(), 2);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(SampleAfter(0.02), 0.0f);
}

TEST_F(AudioSourceTest, FadeOutFreesTheSourceAndTheNextClipStartsUnderTheFade) {
    // A change of track: the old music falls over 0.3 s while the new one plays at once.
    source->clip = Constant("track", 0.4f, 5.0);
    source->Play();
    mixer.Advance(0.5);
    source->FadeOut(0.3f);
    // The source counts as free at once, although the old track is still heard under the new one
    // below.
    EXPECT_FALSE(source->isPlaying());
    source->clip = Constant("tune", 0.2f, 5.0);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(SampleAfter(0.0), 0.6f, 0.01f);
    // Halfway through the 0.3 s fade the track is at half of 0.4, so 0.2 + 0.2 = 0.4.
    EXPECT_NEAR(SampleAfter(0.15), 0.4f, 0.01f);
    // 0.31 s after the fade began only the constant tune is left, hence the tighter tolerance.
    EXPECT_NEAR(SampleAfter(0.16), 0.2f, 1e-4f);
    source->SetVolume(0.5f);  // reaches the new clip only
    EXPECT_NEAR(SampleAfter(0.01), 0.1f, 1e-4f);
    EXPECT_EQ(mixer.PlayingCount(), 1);
}

TEST_F(AudioSourceTest, VolumeAndMuteReachVoicesAlreadyPlaying) {
    source->clip = Constant("hum", 0.5f, 1.0);
    source->loop = true;
    source->Play();
    source->PlayOneShot(Constant("tone", 0.2f, 1.0), 0.5f);
    EXPECT_NEAR(SampleAfter(0.01), 0.5f + 0.1f, 1e-4f);
    source->SetVolume(0.5f);
    // The source's volume multiplies each voice's own scale: 0.5 * 0.5 for the hum and 0.2 * 0.5 *
    // 0.5 for the one-shot.
    EXPECT_NEAR(SampleAfter(0.01), 0.25f + 0.05f, 1e-4f);
    source->SetMute(true);
    EXPECT_NEAR(SampleAfter(0.01), 0.0f, 1e-4f);
    EXPECT_TRUE(source->isPlaying());  // muted, not stopped
    source->SetMute(false);
    EXPECT_NEAR(SampleAfter(0.01), 0.3f, 1e-4f);
    EXPECT_FLOAT_EQ(source->GetVolume(), 0.5f);
}

TEST_F(AudioSourceTest, DeactivatingOrDestroyingTheObjectStopsItsVoices) {
    source->clip = Constant("hum", 0.5f, 1.0);
    source->loop = true;
    source->Play();
    source->gameObject->SetActive(false);
    EXPECT_FALSE(source->isPlaying());

    source->gameObject->SetActive(true);
    source->PlayOneShot(Constant("tone", 0.2f, 3.0));
    source->Play();
    EXPECT_EQ(mixer.PlayingCount(), 2);
    GameObject::Destroy(source->gameObject);
    // Destroy only marks the object; the flush carries it out. After it, source dangles, so the
    // mixer is asked instead.
    SceneManager::ActiveScene()->FlushDestroys();
    EXPECT_EQ(mixer.PlayingCount(), 0);
}

TEST_F(AudioSourceTest, SceneFilesSetClipsByNameAndPlayOnAwake) {
    // The clip must be registered before the build, which looks it up by name.
    AssetRegistry::Add(Constant("music_test", 0.1f, 2.0));
    std::vector<std::string> errors;
    auto scene = SceneLoader::Build(Json::parse(R"({"objects": [
        {"name": "Music", "components": [{"type": "AudioSource", "clip": "music_test", "loop": true, "volume": 0.4, "playOnAwake": true}]},
        {"name": "Quiet", "components": [{"type": "AudioSource", "clip": "music_test"}]}]})"),
                                    "audio.json", &errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    // Taken before the move empties the unique_ptr; the active scene owns the object from then on.
    Scene* raw = scene.get();
    SceneManager::SetActiveScene(std::move(scene));
    raw->ActivateLoaded();
    auto* music = raw->FindByPath("Music")->GetComponent<AudioSource>();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->loop);
    EXPECT_FLOAT_EQ(music->GetVolume(), 0.4f);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(raw->FindByPath("Quiet")->GetComponent<AudioSource>()->isPlaying());

    errors.clear();
    LogCapture logged;  // the load error is logged as well as returned
    SceneLoader::Build(Json::parse(R"({"objects": [{"name": "Bad", "components": [{"type": "AudioSource", "clip": "no_such_clip"}]}]})"),
                       "bad.json", &errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no_such_clip"), std::string::npos);
    EXPECT_NE(errors[0].find("bad.json"), std::string::npos);
}

TEST_F(AudioSourceTest, PlayingNothingIsReported) {
    LogCapture log;
    source->Play();
    source->PlayOneShot(nullptr);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.Contains("'Speaker' has no clip"));
    EXPECT_TRUE(log.Contains("PlayOneShot on 'Speaker' without a clip"));
}
