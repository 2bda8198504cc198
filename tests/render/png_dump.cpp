// PNG dumps of test frames (stb_image_write).
#include "png_dump.h"

#include <cstdlib>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace engine::test {

// Passes stb four bytes a pixel and a row stride of width * 4, so the pixels must be tightly
// packed; an empty image returns before a path is built.
void DumpPng(const std::string& name, const Image& image) {
    const char* dir = std::getenv("SWISHLINE_TEST_PNG_DIR");
    if (!dir || image.Empty()) return;
    const std::string path = std::string(dir) + "/" + name + ".png";
    stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4);
}

}  // namespace engine::test
