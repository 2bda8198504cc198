// Writes a test's frame as a PNG when SWISHLINE_TEST_PNG_DIR is set, so a
// developer can look at what the pixel checks saw.
#pragma once

#include <string>

#include "engine/core/image.h"

namespace engine::test {

/// Writes `image` as DIR/NAME.png when the variable is set; does nothing otherwise.
void DumpPng(const std::string& name, const Image& image);

}  // namespace engine::test
