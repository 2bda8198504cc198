// WAV files: little-endian RIFF chunks, written and parsed byte by byte so the
// result does not depend on the host's endianness or struct packing.
#include "engine/audio/wav_file.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/pcm16.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Turns a clip into a 16-bit PCM WAV image in memory and back. WriteWav builds the whole file in a
// byte vector through the Put helpers, then writes it in one go. ReadWav loads the whole file and
// walks its chunks once, noting the format and where the samples lie; it judges the two together
// after the walk, so either chunk may come first. Failures are logged and come back as false or
// null.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xffff);
    Put16(b, v >> 16);
}
void PutTag(std::vector<uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}
uint32_t Get16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t Get32(const uint8_t* p) { return Get16(p) | (Get16(p + 2) << 16); }

std::shared_ptr<AudioClip> Fail(const std::string& path, const std::string& why) {
    Log::Error("wav: " + path + ": " + why);
    return nullptr;
}

}  // namespace

bool WriteWav(const std::string& path, const AudioClip& clip) {
    if (!clip.Valid()) {
        Log::Error("wav: " + path + ": clip '" + clip.name + "' has an unwritable layout");
        return false;
    }
    const uint32_t dataBytes = static_cast<uint32_t>(clip.SampleCount() * 2);
    const uint32_t channels = static_cast<uint32_t>(clip.channels);
    const uint32_t rate = static_cast<uint32_t>(clip.sampleRate);
    std::vector<uint8_t> b;
    b.reserve(44 + dataBytes);
    PutTag(b, "RIFF");
    // The RIFF size leaves out its own tag and size field: the 44 header bytes less those 8, plus
    // the samples.
    Put32(b, 36 + dataBytes);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, channels);
    Put32(b, rate);
    // Bytes per second, then bytes per frame: 48000 Hz stereo gives 192000 and 4.
    Put32(b, rate * channels * 2);
    Put16(b, channels * 2);
    Put16(b, 16);
    PutTag(b, "data");
    Put32(b, dataBytes);
    for (float s : clip.data) Put16(b, static_cast<uint16_t>(PackSample(s)));
    for (int16_t s : clip.pcm16) Put16(b, static_cast<uint16_t>(s));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        Log::Error("wav: cannot open " + path + " for writing");
        return false;
    }
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    // Closing flushes what the stream still buffers, so the check below also catches a write that
    // fails this late.
    out.close();
    if (!out) {
        Log::Error("wav: writing " + path + " failed");
        return false;
    }
    return true;
}

std::shared_ptr<AudioClip> ReadWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(path, "cannot open the file");
    const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The length test comes first, so the tag slices stay inside the buffer.
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
        return Fail(path, "not a RIFF/WAVE file");
    }
    uint32_t format = 0, channels = 0, rate = 0, bits = 0;
    bool haveFormat = false;
    const uint8_t* samples = nullptr;
    size_t sampleBytes = 0;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string tag(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at) + 4);
        const size_t size = Get32(&b[at + 4]);
        const size_t body = at + 8;
        // The loop condition keeps body within the file, so this subtraction cannot wrap.
        const size_t avail = std::min(size, b.size() - body);  // a truncated last chunk keeps what is there
        if (tag == "fmt ") {
            if (avail < 16) return Fail(path, "format chunk too short");
            format = Get16(&b[body]);
            channels = Get16(&b[body + 2]);
            rate = Get32(&b[body + 4]);
            bits = Get16(&b[body + 14]);
            // The sub-format code sits at bytes 24 and 25 of the chunk, hence the need for 26
            // bytes.
            if (format == 0xFFFE && avail >= 26) format = Get16(&b[body + 24]);  // extensible: sub-format code
            haveFormat = true;
        } else if (tag == "data") {
            samples = &b[body];
            sampleBytes = avail;
        }
        // Steps by the declared size, not the available one, so a truncated chunk ends the walk. A
        // 5-byte chunk at 12 has its body at 20 and the next chunk at 26.
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    if (!haveFormat) return Fail(path, "no format chunk");
    if (format != 1 || bits != 16) {
        return Fail(path, "only 16-bit PCM is supported (format " + std::to_string(format) + ", " +
                              std::to_string(bits) + " bits)");
    }
    if (channels != 1 && channels != 2) return Fail(path, std::to_string(channels) + " channels (1 or 2 expected)");
    if (rate == 0) return Fail(path, "sample rate 0");
    if (samples == nullptr) return Fail(path, "no data chunk");
    // Drops a trailing partial frame: 7 bytes of stereo hold 3 samples, of which 2 are kept.
    const size_t count = sampleBytes / 2 / channels * channels;
    std::vector<float> data(count);
    for (size_t i = 0; i < count; ++i) {
        // The cast restores the sign; -32768 unpacks slightly below -1 and is raised to it.
        data[i] = std::max(-1.0f, UnpackSample(static_cast<int16_t>(Get16(samples + i * 2))));
    }
    return std::make_shared<AudioClip>(std::filesystem::path(path).stem().string(), std::move(data),
                                       static_cast<int>(channels), static_cast<int>(rate));
}

}  // namespace engine
