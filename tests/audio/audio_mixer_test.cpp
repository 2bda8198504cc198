// AudioMixer: the headless voice clock, overlapping and looping voices, live
// volume, packed 16-bit clips, clips at other rates (converted once), fades, the limiter and the real SDL device path (disk driver).
#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <thread>
#include <vector>

#include "engine/core/log.h"

using namespace engine;

namespace {

std::shared_ptr<AudioClip> Constant(float value, double seconds, int rate = 48000) {
    return std::make_shared<AudioClip>("dc", std::vector<float>(static_cast<size_t>(seconds * rate), value), 1, rate);
}

std::shared_ptr<AudioClip> Sine(double hz, double seconds, int rate, float amplitude = 0.5f) {
    std::vector<float> d(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < d.size(); ++i) {
        d[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate));
    }
    return std::make_shared<AudioClip>("sine", std::move(d), 1, rate);
}

/// Mixes `seconds` of output and returns the left channel.
std::vector<float> RenderLeft(AudioMixer& mixer, double seconds) {
    const int frames = static_cast<int>(seconds * mixer.SampleRate());
    std::vector<float> stereo(static_cast<size_t>(frames) * 2);
    mixer.Render(stereo.data(), frames);
    std::vector<float> left(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) left[static_cast<size_t>(i)] = stereo[static_cast<size_t>(i) * 2];
    return left;
}

/// Largest difference between `out` and a `hz` sine of `amplitude` at `rate`, over [from, to) frames.
float WorstErrorAgainstSine(const std::vector<float>& out, double hz, int rate, float amplitude, size_t from, size_t to) {
    float worst = 0.0f;
    for (size_t i = from; i < to && i < out.size(); ++i) {
        const double ideal = amplitude * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate);
        worst = std::max(worst, static_cast<float>(std::fabs(out[i] - ideal)));
    }
    return worst;
}

}  // namespace

TEST(AudioMixer, OverlappingOneShotsBothSoundAndEachEndsOnTime) {
    AudioMixer mixer;
    const VoiceId shortVoice = mixer.Play(Constant(0.2f, 0.3));
    const VoiceId longVoice = mixer.Play(Constant(0.3f, 0.6));
    ASSERT_NE(shortVoice, 0u);
    ASSERT_NE(longVoice, shortVoice);

    std::vector<float> out = RenderLeft(mixer, 0.1);
    EXPECT_NEAR(out.back(), 0.5f, 1e-4f);  // both voices in the sum
    EXPECT_TRUE(mixer.IsPlaying(shortVoice));

    mixer.Advance(0.25);  // t = 0.35: the short one is over, the long one goes on
    EXPECT_FALSE(mixer.IsPlaying(shortVoice));
    EXPECT_TRUE(mixer.IsPlaying(longVoice));
    out = RenderLeft(mixer, 0.1);
    EXPECT_NEAR(out.back(), 0.3f, 1e-4f);

    mixer.Advance(0.149);  // t = 0.599
    EXPECT_TRUE(mixer.IsPlaying(longVoice));
    mixer.Advance(0.002);
    EXPECT_FALSE(mixer.IsPlaying(longVoice));
    EXPECT_EQ(mixer.PlayingCount(), 0);
    EXPECT_NEAR(mixer.Time(), 0.601, 1e-4);
}

TEST(AudioMixer, PlayingEndsWhenTheClipWouldHaveEndedAtAnyRate) {
    // A half-second clip at each rate, advanced in uneven game-time frames.
    for (int rate : {11025, 22050, 44100, 48000, 96000}) {
        SCOPED_TRACE(rate);
        AudioMixer mixer;
        const VoiceId v = mixer.Play(Constant(0.1f, 0.5, rate));
        double t = 0.0;
        while (t + 1.0 / 61.0 < 0.499) {
            mixer.Advance(1.0 / 61.0);
            t += 1.0 / 61.0;
            ASSERT_TRUE(mixer.IsPlaying(v)) << "at " << t;
        }
        mixer.Advance(0.499 - t);
        EXPECT_TRUE(mixer.IsPlaying(v));
        mixer.Advance(0.002);
        EXPECT_FALSE(mixer.IsPlaying(v));
    }
}

TEST(AudioMixer, LoopingVoicePlaysUntilStopped) {
    AudioMixer mixer;
    const VoiceId v = mixer.Play(Constant(0.25f, 0.05), 1.0f, true);
    for (int i = 0; i < 600; ++i) mixer.Advance(1.0 / 60.0);  // 200 times the clip's length
    EXPECT_TRUE(mixer.IsPlaying(v));
    EXPECT_NEAR(RenderLeft(mixer, 0.01).back(), 0.25f, 1e-4f);

    mixer.Stop(v);
    EXPECT_FALSE(mixer.IsPlaying(v));
    const std::vector<float> after = RenderLeft(mixer, 0.05);
    EXPECT_EQ(after.back(), 0.0f);
    // The stop fades over one block instead of cutting mid-wave.
    EXPECT_GT(after[MixerCore::BlockFrames / 2], 0.05f);
    EXPECT_EQ(mixer.PlayingCount(), 0);
}

TEST(AudioMixer, VolumeChangeReachesAPlayingVoice) {
    AudioMixer mixer;
    const VoiceId v = mixer.Play(Constant(0.5f, 1.0), 1.0f, true);
    EXPECT_NEAR(RenderLeft(mixer, 0.02).back(), 0.5f, 1e-4f);
    mixer.SetVolume(v, 0.2f);
    EXPECT_NEAR(RenderLeft(mixer, 0.02).back(), 0.1f, 1e-4f);
    mixer.SetMasterVolume(0.5f);
    EXPECT_NEAR(RenderLeft(mixer, 0.02).back(), 0.05f, 1e-4f);
}

TEST(AudioMixer, APackedStereoClipPlaysAtItsLevelOnEachSide) {
    // 16-bit frames (left +half scale, right -quarter scale), as the game keeps its sounds.
    std::vector<int16_t> pcm;
    for (int i = 0; i < 48000; ++i) pcm.insert(pcm.end(), {16384, -8192});
    AudioMixer mixer;
    const VoiceId v = mixer.Play(AudioClip::FromPcm16("packed", std::move(pcm), 2, 48000), 0.8f);
    ASSERT_NE(v, 0u);
    std::vector<float> stereo(2 * 960);
    mixer.Render(stereo.data(), 960);
    EXPECT_NEAR(stereo[2 * 959], 0.8f * 16384 / 32767.0f, 1e-5f);
    EXPECT_NEAR(stereo[2 * 959 + 1], -0.8f * 8192 / 32767.0f, 1e-5f);
    mixer.SetVolume(v, 0.4f);
    mixer.Render(stereo.data(), 960);
    EXPECT_NEAR(stereo[2 * 959], 0.4f * 16384 / 32767.0f, 1e-5f);
    mixer.Advance(0.959);  // 0.999 s in all
    EXPECT_TRUE(mixer.IsPlaying(v));
    mixer.Advance(0.002);
    EXPECT_FALSE(mixer.IsPlaying(v));
}

TEST(AudioMixer, ClipsAtOtherRatesPlayAsTheSameSoundAtTheOutputRate) {
    // A clip at another rate is converted (band-limited) once and played sample for
    // sample: the output is the same tone as if it had been made at the output rate.
    // A high tone shows the converter: linear interpolation between the 22.05 kHz
    // samples of a 7 kHz tone is off by nearly half its amplitude (0.23 of 0.5).
    struct Case {
        int from, to;
        double hz;
    };
    for (const Case& c : {Case{22050, 48000, 441.0}, Case{22050, 48000, 7000.0}, Case{22050, 44100, 7000.0},
                          Case{44100, 48000, 3000.0}, Case{48000, 22050, 441.0}}) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to) + " Hz, " + std::to_string(c.hz) + " Hz tone");
        AudioMixer mixer(c.to);
        const VoiceId v = mixer.Play(Sine(c.hz, 1.0, c.from));
        ASSERT_NE(v, 0u);
        const std::vector<float> out = RenderLeft(mixer, 0.9);
        // Away from the clip's first milliseconds (the converter starts from silence).
        EXPECT_LT(WorstErrorAgainstSine(out, c.hz, c.to, 0.5f, c.to / 100, out.size()), 0.025f);
        mixer.Advance(0.099);
        EXPECT_TRUE(mixer.IsPlaying(v));  // a second at any rate
        mixer.Advance(0.002);
        EXPECT_FALSE(mixer.IsPlaying(v));
    }
}

TEST(AudioMixer, ALoopAtAnotherRateWrapsWithoutASeam) {
    // A third of a second of 3 kHz at 22.05 kHz holds exactly 1000 periods; looped and
    // mixed at 48 kHz it must be the unbroken tone across every wrap. Converted as a
    // one-shot, the converter would see silence past each end and dent every seam
    // (by 0.04 of the 0.5 amplitude; wrapped, the loop stays within 0.001).
    AudioMixer mixer(48000);
    mixer.Play(Sine(3000.0, 1.0 / 3.0, 22050), 1.0f, true);
    const std::vector<float> out = RenderLeft(mixer, 1.5);
    EXPECT_LT(WorstErrorAgainstSine(out, 3000.0, 48000, 0.5f, 480, out.size()), 0.005f);

    // A loop shorter than the converter's reach wraps as well: a steady level stays level.
    AudioMixer steady(48000);
    steady.Play(Constant(0.25f, 0.002, 22050), 1.0f, true);
    const std::vector<float> level = RenderLeft(steady, 0.1);
    for (size_t i = 480; i < level.size(); ++i) ASSERT_NEAR(level[i], 0.25f, 0.005f) << "frame " << i;
}

TEST(AudioMixer, FadeOutFallsOverItsTimeWithoutAStep) {
    // A track stopped for a change of music: it sounds on, falling evenly to silence
    // over 0.3 s, while the voice already counts as stopped.
    AudioMixer mixer(48000);
    const VoiceId v = mixer.Play(Sine(200.0, 2.0, 22050));  // two whole periods in every 10 ms window
    RenderLeft(mixer, 0.2);
    mixer.FadeOut(v, 0.3f);
    EXPECT_FALSE(mixer.IsPlaying(v));
    const std::vector<float> out = RenderLeft(mixer, 0.4);

    const size_t w = 480;  // 10 ms windows
    auto rms = [&](size_t k) {
        double sum = 0;
        for (size_t i = k * w; i < (k + 1) * w; ++i) sum += static_cast<double>(out[i]) * out[i];
        return std::sqrt(sum / static_cast<double>(w));
    };
    const double full = 0.5 / std::sqrt(2.0);
    EXPECT_NEAR(rms(0), full, 0.03 * full);
    EXPECT_NEAR(rms(14), full * 0.5, 0.05 * full);  // halfway, 0.14 to 0.15 s
    for (size_t k = 1; k < 30; ++k) EXPECT_LT(rms(k), rms(k - 1) + 1e-3) << "window " << k;
    EXPECT_GT(rms(28), 0.0);
    for (size_t i = 30 * w; i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f) << "frame " << i;
    // No step: nothing moves further between two frames than the tone itself does.
    float worstStep = 0.0f;
    for (size_t i = 1; i < out.size(); ++i) worstStep = std::max(worstStep, std::fabs(out[i] - out[i - 1]));
    EXPECT_LT(worstStep, 0.5f * 2.0f * std::numbers::pi_v<float> * 200.0f / 48000.0f * 1.05f);
}

TEST(AudioMixer, StackedOneShotsNeverLeaveTheUnitRange) {
    AudioMixer mixer;
    for (int i = 0; i < 12; ++i) mixer.Play(Sine(220.0 + 37.0 * i, 0.5, 44100, 0.9f));
    const std::vector<float> out = RenderLeft(mixer, 0.4);
    float peak = 0.0f;
    for (float s : out) peak = std::max(peak, std::fabs(s));
    EXPECT_LT(peak, 1.0f);
    EXPECT_GT(peak, 0.7f);  // limited, not muted
}

TEST(AudioMixer, BadClipsAndFullVoiceTableAreReported) {
    LogCapture log;
    AudioMixer mixer;
    EXPECT_EQ(mixer.Play(nullptr), 0u);
    EXPECT_EQ(mixer.Play(std::make_shared<AudioClip>("tri", std::vector<float>(9, 0.0f), 3, 44100)), 0u);
    EXPECT_TRUE(log.Contains("'tri'"));

    std::vector<VoiceId> voices;
    for (int i = 0; i < MixerCore::MaxVoices + 6; ++i) voices.push_back(mixer.Play(Constant(0.001f, 1.0), 1.0f));
    mixer.Advance(0.01);
    EXPECT_EQ(mixer.PlayingCount(), MixerCore::MaxVoices);
    EXPECT_TRUE(log.Contains("6 sound(s) dropped"));
    EXPECT_FALSE(mixer.IsPlaying(voices.back()));
    EXPECT_TRUE(mixer.IsPlaying(voices.front()));
}

TEST(AudioMixer, CommandsBeyondTheQueueWaitTheirTurnInOrder) {
    // Far more commands in one frame than the hand-off queue holds: none is lost
    // and the last one (a stop) still comes after the volume changes it follows.
    AudioMixer mixer;
    const VoiceId v = mixer.Play(Constant(0.5f, 1.0), 1.0f, true);
    for (int i = 0; i < 3000; ++i) mixer.SetVolume(v, (i % 10) / 10.0f);
    const VoiceId last = mixer.Play(Constant(0.1f, 1.0), 1.0f, true);
    EXPECT_NEAR(RenderLeft(mixer, 0.02).back(), 0.5f * 0.9f + 0.1f, 1e-4f);
    mixer.Stop(v);
    EXPECT_NEAR(RenderLeft(mixer, 0.02).back(), 0.1f, 1e-4f);
    EXPECT_TRUE(mixer.IsPlaying(last));
}

TEST(AudioMixer, DiskDriverReceivesTheMix) {
    char path[] = "/tmp/swishline_disk_audio_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path, 1);
    {
        AudioMixer mixer;
        ASSERT_TRUE(mixer.OpenDevice());
        const VoiceId v = mixer.Play(Sine(330.0, 0.25, 22050, 0.6f));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (mixer.IsPlaying(v) && std::chrono::steady_clock::now() < deadline) {
            mixer.Advance(1.0 / 60.0);  // a no-op for the clock: the device owns it
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_FALSE(mixer.IsPlaying(v));
        EXPECT_GE(mixer.Time(), 0.25);
        mixer.CloseDevice();
        // Back on the headless clock, which carries on from the device's time.
        const double deviceTime = mixer.Time();
        EXPECT_GE(deviceTime, 0.25);
        mixer.Advance(0.5);
        EXPECT_NEAR(mixer.Time(), deviceTime + 0.5, 1e-3);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    std::ifstream in(path, std::ios::binary);
    std::vector<float> samples;
    float s;
    while (in.read(reinterpret_cast<char*>(&s), sizeof s)) samples.push_back(s);
    std::remove(path);
    float peak = 0.0f;
    size_t nonZero = 0;
    for (float x : samples) {
        peak = std::max(peak, std::fabs(x));
        if (x != 0.0f) ++nonZero;
    }
    EXPECT_GT(nonZero, 10000u);  // a quarter second of stereo at any rate
    EXPECT_NEAR(peak, 0.6f, 0.05f);
}
