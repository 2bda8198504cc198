// GPU name: what the graphics driver calls itself, for the quality rules
// (a software rasteriser draws with the cheap settings). Back-end seam: a
// desktop's GL names its renderer; a browser's WebGL names only itself, and
// the real name comes from its debug-renderer extension where it offers one.
// Depends on: the open GL context.
#pragma once

#include <string>

namespace engine {

/// The renderer's name; empty when the platform hides it.
std::string GpuName();

}  // namespace engine
