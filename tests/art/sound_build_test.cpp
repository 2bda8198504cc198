// Generated sounds: the recipe folder builds every clip the game names, within
// range and length; it builds the same samples every time; tracks loop without
// a click or a gap; bad recipes are reported with file and name and skipped.
#include "engine/assets/sound_builder.h"
#include "engine/audio/clip_edges.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"

using namespace engine;

namespace {

const std::string RecipesDir = std::string(SWISHLINE_SOURCE_DIR) + "/assets/recipes/sounds";

class SoundBuildTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        LogCapture log;
        clips = BuildAllSounds(RecipesDir);
        buildLog = log.Lines();
        for (const auto& c : clips) byName[c->name] = c;
    }
    static void TearDownTestSuite() {
        clips.clear();
        byName.clear();
    }
    static const AudioClip& Clip(const std::string& name) {
        static const AudioClip empty;
        auto it = byName.find(name);
        return it == byName.end() ? empty : *it->second;
    }

    static std::vector<std::shared_ptr<AudioClip>> clips;
    static std::map<std::string, std::shared_ptr<AudioClip>> byName;
    static std::vector<std::string> buildLog;
};

std::vector<std::shared_ptr<AudioClip>> SoundBuildTest::clips;
std::map<std::string, std::shared_ptr<AudioClip>> SoundBuildTest::byName;
std::vector<std::string> SoundBuildTest::buildLog;

double Rms(const std::vector<float>& d, size_t from, size_t count) {
    double sum = 0.0;
    for (size_t i = 0; i < count; ++i) sum += static_cast<double>(d[(from + i) % d.size()]) * d[(from + i) % d.size()];
    return std::sqrt(sum / static_cast<double>(count));
}

}  // namespace

TEST_F(SoundBuildTest, EveryNamedClipIsBuiltInRangeAndLength) {
    EXPECT_TRUE(buildLog.empty()) << buildLog.front();
    const struct {
        const char* name;
        float minSeconds, maxSeconds;
    } expected[] = {
        {"bounce_1", 0.1f, 0.6f}, {"bounce_2", 0.1f, 0.6f}, {"bounce_3", 0.1f, 0.6f}, {"bounce_4", 0.1f, 0.6f},
        {"ring_1", 0.2f, 1.2f},   {"ring_2", 0.2f, 1.2f},   {"ring_3", 0.2f, 1.2f},   {"swish_1", 0.15f, 0.8f},
        {"swish_2", 0.15f, 0.8f}, {"swish_3", 0.15f, 0.8f}, {"perfect", 0.6f, 1.0f},  {"game_complete", 1.2f, 1.8f},
        {"click", 0.01f, 0.15f},  {"game_over_tune", 6.0f, 10.0f}, {"music_1", 60.0f, 90.0f}, {"music_2", 60.0f, 90.0f},
        {"music_3", 60.0f, 90.0f}, {"music_4", 60.0f, 90.0f},
    };
    EXPECT_EQ(clips.size(), std::size(expected));
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        const AudioClip& c = Clip(e.name);
        ASSERT_TRUE(c.Valid());
        EXPECT_GE(c.length(), e.minSeconds);
        EXPECT_LE(c.length(), e.maxSeconds);
        float peak = 0.0f;
        for (float s : c.data) peak = std::max(peak, std::fabs(s));
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(peak, 0.3f);  // not silent, not timid
        // Effects start and end quietly: no click when they are cut in or out.
        if (c.length() < 5.0f) {
            EXPECT_LT(std::fabs(c.data.back()), 0.01f);
        }
    }
}

TEST_F(SoundBuildTest, SameRecipesGiveTheSameSamples) {
    const auto again = BuildAllSounds(RecipesDir);
    ASSERT_EQ(again.size(), clips.size());
    for (size_t i = 0; i < clips.size(); ++i) {
        EXPECT_EQ(again[i]->name, clips[i]->name);
        EXPECT_TRUE(again[i]->data == clips[i]->data) << clips[i]->name;
    }
}

TEST_F(SoundBuildTest, VariantsOfOneEffectDiffer) {
    for (const char* family : {"bounce_", "ring_", "swish_"}) {
        for (int a = 1; a <= 4; ++a) {
            for (int b = a + 1; b <= 4; ++b) {
                const AudioClip& x = Clip(family + std::to_string(a));
                const AudioClip& y = Clip(family + std::to_string(b));
                if (x.data.empty() || y.data.empty()) continue;  // the rims and nets come in threes
                double diff = 0.0;
                const size_t n = std::min(x.data.size(), y.data.size());
                for (size_t i = 0; i < n; ++i) diff += std::fabs(x.data[i] - y.data[i]);
                EXPECT_GT(diff / static_cast<double>(n), 0.01) << x.name << " vs " << y.name;
            }
        }
    }
}

// The rewarding sounds lead the mix: the scoring swish, loudest 100 ms against
// loudest 100 ms, stands at least 3 dB above every floor bounce.
TEST_F(SoundBuildTest, TheScoringSwishLeadsTheBounces) {
    auto loudest = [](const AudioClip& c) {
        const size_t w = static_cast<size_t>(0.1 * c.sampleRate);
        double best = 0.0;
        for (size_t i = 0; i + w <= c.data.size(); i += w / 10) best = std::max(best, Rms(c.data, i, w));
        return 20.0 * std::log10(best + 1e-9);
    };
    for (const char* swish : {"swish_1", "swish_2", "swish_3"}) {
        for (const char* bounce : {"bounce_1", "bounce_2", "bounce_3", "bounce_4"}) {
            ASSERT_TRUE(Clip(swish).Valid() && Clip(bounce).Valid());
            EXPECT_GT(loudest(Clip(swish)), loudest(Clip(bounce)) + 3.0) << swish << " vs " << bounce;
        }
    }
}

// The playlist plays each track once, then the next: every track, and the
// game-over tune, ends musically, dying away over its last second to silence
// instead of being cut at full level by the clip's last few milliseconds.
TEST_F(SoundBuildTest, MusicTracksDieAwayAtTheirEnd) {
    for (const char* name : {"music_1", "music_2", "music_3", "music_4", "game_over_tune"}) {
        SCOPED_TRACE(name);
        const AudioClip& c = Clip(name);
        const std::vector<float>& d = c.data;
        ASSERT_GT(d.size(), static_cast<size_t>(2 * c.sampleRate));
        const size_t w = static_cast<size_t>(0.1 * c.sampleRate);
        const double whole = Rms(d, 0, d.size());
        auto window = [&](double secondsBeforeEnd) {
            return Rms(d, d.size() - static_cast<size_t>(secondsBeforeEnd * c.sampleRate), w) + 1e-7;
        };
        EXPECT_LT(window(0.1), 0.05 * whole) << "the last 100 ms is not 26 dB under the track";
        // From a second before the end the level only falls (within 3 dB of noise in the music).
        for (double t = 1.0; t > 0.15; t -= 0.1) EXPECT_LT(window(t - 0.1), window(t) * 1.41) << t << " s before the end";
    }
}

TEST(SoundMusic, LoopPointSoundsLikeTheMusicGoingOn) {
    // Sustained chords and an echoing lead held over the loop point. A two-bar loop
    // played twice must equal the same music written out as four bars: then the
    // seam is exactly what the player would hear if the track simply went on.
    auto build = [](int bars) {
        return BuildSound(nlohmann::json::parse(R"({
            "name": "seam", "type": "music", "key": "D", "bpm": 150, "lead": {"echo": 0.4},
            "parts": {"A": {"chords": ["1", "4"], "melody": "1 . . . 3 . 5 . | 4 . . . . . . ."}},
            "sections": [{"part": "A", "bars": )" + std::to_string(bars) + R"(, "crash": false, "play": ["pad", "lead"]}]})"));
    };
    const auto two = build(2), four = build(4);
    ASSERT_NE(two, nullptr);
    ASSERT_NE(four, nullptr);
    const size_t n = two->data.size();
    ASSERT_EQ(four->data.size(), 2 * n);
    EXPECT_EQ(n, 2u * static_cast<size_t>(std::lround(22050 * 240.0 / 150)));
    // Every clip fades in and out over a few milliseconds, so the two-bar clip's
    // own ends differ from the four bars' middle there; everywhere else the seam
    // must not show.
    const size_t fadeOut = static_cast<size_t>(std::lround(22050 * kClipFadeOutSeconds));
    const size_t fadeIn = static_cast<size_t>(std::lround(22050 * kClipFadeInSeconds));
    float worst = 0.0f;
    for (size_t i = 0; i < 2 * n; ++i) {
        if (i + fadeOut >= n && i < n + fadeIn) continue;
        worst = std::max(worst, std::fabs(four->data[i] - two->data[i % n]));
    }
    EXPECT_LT(worst, 1e-4f);
}

TEST(SoundMusic, MelodyDegreesLandOnTheRightPitch) {
    // A held lead note, its pitch read back from the autocorrelation of the steady part:
    // the best lag near one period, refined ten periods out for a 0.2% reading.
    const struct {
        const char *key, *mode, *token;
        double hz;
    } cases[] = {
        {"A", "major", "1", 440.0},          // octave 4 holds A4
        {"C", "major", "5'", 783.99},        // G5: the fifth, an octave up
        {"D", "mixolydian", "7", 523.25},    // C5: the flat seventh of the mode
        {"A", "minor", "b3", 493.88},        // B4: a flattened C
        {"F#", "dorian", "6,", 311.13},      // D#4: dorian's raised sixth, an octave down
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.mode + " " + c.token);
        const auto clip = BuildSound(nlohmann::json::parse(std::string(R"({"name": "pitch", "type": "music", "bpm": 60, "key": ")") +
            c.key + R"(", "mode": ")" + c.mode + R"(", "lead": {"wave": "saw", "cutoff": 700},
            "parts": {"A": {"chords": ["1"], "melody": ")" + c.token + R"( . . . . . . ."}},
            "sections": [{"part": "A", "bars": 1, "crash": false, "play": ["lead"]}]})"));
        ASSERT_NE(clip, nullptr);
        const std::vector<float>& d = clip->data;
        const size_t from = static_cast<size_t>(0.5 * clip->sampleRate), window = static_cast<size_t>(clip->sampleRate);
        auto correlation = [&](size_t lag) {
            double sum = 0.0;
            for (size_t i = from; i < from + window; ++i) sum += static_cast<double>(d[i]) * d[i + lag];
            return sum;
        };
        auto bestLag = [&](size_t lo, size_t hi) {
            size_t best = lo;
            for (size_t lag = lo; lag <= hi; ++lag) best = correlation(lag) > correlation(best) ? lag : best;
            return best;
        };
        // The shortest lag that correlates almost as well as the best one (not a multiple of it).
        const size_t lo = clip->sampleRate / 1000, hi = clip->sampleRate / 150;
        const double top = correlation(bestLag(lo, hi));
        size_t period = lo;
        while (period < hi && !(correlation(period) > 0.85 * top && correlation(period) >= correlation(period + 1))) ++period;
        const size_t ten = bestLag(10 * period - 8, 10 * period + 8);
        EXPECT_NEAR(10.0 * clip->sampleRate / static_cast<double>(ten), c.hz, c.hz * 0.005);
    }
}

namespace {

class BadRecipeTest : public ::testing::Test {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("swishline_sounds_" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void Write(const std::string& file, const std::string& text) { std::ofstream(dir / file) << text; }
};

}  // namespace

TEST_F(BadRecipeTest, BadRecipesAreLoggedWithFileAndNameAndSkipped) {
    const std::string music =
        R"("type": "music", "key": "C", "parts": {"A": {"chords": ["1"], "melody": "1 . . . . . . ."}}, "sections": [{"part": "A", "bars": 1, "play": ["lead"]}])";
    const struct {
        const char* file;
        std::string text;
        const char* message;
    } cases[] = {
        {"a_broken.json", "{ not json", "a_broken.json: not valid JSON"},
        {"b_typo.json", R"({"name": "typo", "type": "click", "pich": 2})", "typo: unknown key 'pich'"},
        {"c_range.json", R"({"name": "far", "type": "bounce", "pitch": 9})", "far: 'pitch' is 9, outside"},
        {"d_type.json", R"({"name": "what", "type": "kazoo"})", "what: unknown type 'kazoo'"},
        {"e_noname.json", R"({"type": "click"})", "#1: missing 'name'"},
        {"f_key.json", R"({"name": "keyless", "type": "music", "key": "H", "parts": {}, "sections": []})",
         "keyless: 'key' H is not a note name"},
        {"g_melody.json", "{\"name\": \"short\", " + music.substr(0, music.find("1 . . .")) + "1 . . . . . .\"}}, \"sections\": [{\"part\": \"A\", \"play\": [\"lead\"]}]}",
         "short: 'parts.A.melody' bar 1 has 7 notes"},
        {"h_part.json", R"({"name": "lost", "type": "music", "key": "C", "parts": {"A": {"chords": ["1"]}}, "sections": [{"part": "B", "play": []}]})",
         "lost: 'sections[0].part' names no part: B"},
        {"i_beat.json", R"({"name": "beat", "type": "music", "key": "C", "parts": {"A": {"chords": ["1"], "beat": {"kick": "x..."}}}, "sections": [{"part": "A", "play": ["kick"]}]})",
         "beat: 'parts.A.beat.kick' has 4 steps, not 16"},
        {"j_dup.json", R"({"sounds": [{"name": "twice", "type": "click"}, {"name": "twice", "type": "click"}]})",
         "twice: the name is already used"},
        {"j_escape.json", R"({"name": "../../escape", "type": "click"})", "'name' \"../../escape\" holds a \"/\""},
        {"j_absolute.json", R"({"name": "..", "type": "click"})", "'name' \"..\" leaves its folder"},
        {"k_good.json", "{\"name\": \"tune\", " + music + "}", nullptr},
    };
    for (const auto& c : cases) Write(c.file, c.text);
    LogCapture log;
    const auto built = BuildAllSounds(dir.string());
    for (const auto& c : cases) {
        if (c.message) {
            EXPECT_TRUE(log.Contains(c.message)) << c.message;
        }
    }
    std::vector<std::string> names;
    for (const auto& clip : built) names.push_back(clip->name);
    EXPECT_EQ(names, (std::vector<std::string>{"twice", "tune"}));

    LogCapture missing;
    EXPECT_TRUE(BuildAllSounds((dir / "nowhere").string()).empty());
    EXPECT_TRUE(missing.Contains("nowhere"));
}
