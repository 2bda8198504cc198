// PNG encoding of engine Images (for screenshots, contact sheets, tools).
// Depends on: engine/core/image.h; stb_image_write inside the .cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/image.h"

namespace engine {

/// The image as PNG file bytes (RGBA, row 0 on top); empty for an empty image.
std::vector<uint8_t> EncodePng(const Image& image);
/// Writes the image as a PNG file; false (and a log line) when it cannot.
bool WritePng(const std::string& path, const Image& image);

}  // namespace engine
