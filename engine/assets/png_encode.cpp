// PNG encoding through stb_image_write; the one translation unit that holds
// its implementation.
#include "engine/assets/png_encode.h"

#include <cstdio>

#include "engine/core/log.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#endif
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {
namespace {

// Encodes an image to PNG in memory and writes files from those same bytes. The encoder hands its
// output to Append piece by piece, and Append collects it in the vector passed as context. An
// empty vector is the sign of failure between EncodePng and WritePng, which opens the file only
// after encoding has worked, so a bad image leaves an existing file untouched.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<uint8_t> EncodePng(const Image& image) {
    std::vector<uint8_t> out;
    // The encoder gets a bare pointer and reads width x height x 4 bytes, so a shorter buffer
    // would be read past its end; a 2x2 image needs exactly 16. The cast makes the product size_t,
    // not int.
    if (image.Empty() || image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) return out;
    // The last argument is the row stride: rows lie directly after each other, 4 bytes a pixel.
    if (!stbi_write_png_to_func(Append, &out, image.width, image.height, 4, image.pixels.data(), image.width * 4))
        out.clear();
    return out;
}

bool WritePng(const std::string& path, const Image& image) {
    const std::vector<uint8_t> bytes = EncodePng(image);
    if (bytes.empty()) {
        Log::Error("png: cannot encode a " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                   " image for " + path);
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        Log::Error("png: cannot open " + path + " for writing");
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing flushes buffered bytes, so a full disk may show up only here. It runs before either
    // result is tested, so the file is closed after a short write too.
    const bool closed = std::fclose(f) == 0;
    if (!ok || !closed) {
        Log::Error("png: writing " + path + " failed");
        return false;
    }
    return true;
}

}  // namespace engine
