// WAV files: a 16-bit round trip keeps layout and samples; a packed clip writes
// the file its floats would; bad files are reported with their path and give no clip.
#include "engine/audio/wav_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "engine/audio/clip_resampler.h"
#include "engine/core/log.h"

using namespace engine;

namespace {

// Each test works on real files in a temporary directory that is made before it and removed after
// it. Clips go out through WriteWav and come back through ReadWav or as raw bytes, while hand-made
// bytes serve for the files that must be refused. Failures are checked twice, by the result and by
// the captured log line.
class WavFileTest : public ::testing::Test {
protected:
    // The process id keeps test processes running at the same time out of each other's directory.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("swishline_wav_" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string PathOf(const std::string& name) const { return (dir / name).string(); }
    void WriteBytes(const std::string& name, const std::string& bytes) const {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a test reads it.
        std::ofstream(PathOf(name), std::ios::binary) << bytes;
    }
};

}  // namespace

TEST_F(WavFileTest, RoundTripKeepsLayoutAndSamples) {
    std::vector<float> data;
    for (int i = 0; i < 1000; ++i) {
        data.push_back(std::sin(i * 0.05f) * 0.8f);
        data.push_back(i % 2 ? 1.5f : -1.5f);  // out of range: clamped, not wrapped
    }
    const AudioClip clip("hit", data, 2, 32000);
    ASSERT_TRUE(WriteWav(PathOf("hit.wav"), clip));
    const auto back = ReadWav(PathOf("hit.wav"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->name, "hit");
    EXPECT_EQ(back->channels, 2);
    EXPECT_EQ(back->sampleRate, 32000);
    // samples() counts frames, not values: 2000 floats in two channels make 1000.
    ASSERT_EQ(back->samples(), 1000);
    EXPECT_FLOAT_EQ(back->length(), 1000.0f / 32000.0f);
    for (int i = 0; i < 1000; ++i) {
        // Rounding to 16 bits may move a sample by up to one step.
        ASSERT_NEAR(back->data[i * 2], data[i * 2], 1.0f / 32767.0f) << i;
        // Compared exactly, since clamping lands on full scale. Wrapped instead, 1.5 * 32767 =
        // 49150 would come back as -16386, about -0.5.
        ASSERT_EQ(back->data[i * 2 + 1], i % 2 ? 1.0f : -1.0f) << i;
    }
}

TEST_F(WavFileTest, APackedClipWritesTheSameBytesAsTheFloatsItWasPackedFrom) {
    // The game keeps its sounds packed; an export of either form is the same file.
    std::vector<float> data;
    for (int i = 0; i < 4000; ++i) data.push_back(std::sin(i * 0.013f) * 0.9f * std::exp(-i * 0.002f));
    const AudioClip clip("tail", data, 1, 22050);
    // The rate stays at 22050, so the call changes the sample format and not the timing.
    const auto packed = ResampleClip(clip, 22050, false);
    ASSERT_TRUE(packed);
    // Two bytes a sample prove that the clip really is packed; otherwise the test would compare
    // floats with floats.
    ASSERT_EQ(packed->SampleBytes(), data.size() * sizeof(int16_t));
    ASSERT_TRUE(WriteWav(PathOf("float.wav"), clip));
    ASSERT_TRUE(WriteWav(PathOf("packed.wav"), *packed));
    auto bytes = [&](const char* name) {
        std::ifstream in(PathOf(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // A 44-byte header and 4000 two-byte samples make 8044 bytes. This also rules out two
    // unreadable files passing as equal empty strings.
    EXPECT_EQ(bytes("float.wav").size(), 44 + 2 * data.size());
    EXPECT_EQ(bytes("float.wav"), bytes("packed.wav"));
}

TEST_F(WavFileTest, BadFilesAreReportedWithTheirPath) {
    WriteBytes("text.wav", "this is not audio");
    // A valid header for 8-bit PCM: readable layout, unsupported sample format.
    std::string eightBit("RIFF\x28\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x44\xac\0\0\x44\xac\0\0\x01\0\x08\0data\x04\0\0\0\x80\x80\x80\x80", 48);
    // The string is built with its length, 44 header bytes and 4 samples, because it holds zero
    // bytes at which a plain C string would end.
    WriteBytes("eight.wav", eightBit);
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {
        {"missing.wav", "cannot open"},
        {"text.wav", "not a RIFF/WAVE file"},
        {"eight.wav", "only 16-bit PCM"},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so that a message from an earlier file cannot satisfy this
        // one's checks.
        LogCapture log;
        EXPECT_EQ(ReadWav(PathOf(c.file)), nullptr) << c.file;
        EXPECT_TRUE(log.Contains(c.file)) << c.file;
        EXPECT_TRUE(log.Contains(c.reason)) << c.file;
    }
    LogCapture log;
    // The clip itself is valid; the write fails because the parent directories do not exist and
    // WriteWav does not create them.
    EXPECT_FALSE(WriteWav(PathOf("no/such/dir/x.wav"), AudioClip("x", {0.0f}, 1, 8000)));
    EXPECT_TRUE(log.Contains("no/such/dir/x.wav"));
}
