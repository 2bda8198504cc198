// ViewSignature: what a camera would draw, as one number — its matrices and
// target, and every renderer it would draw (transform, materials and their
// properties, mesh), the lights and the scene's lighting. Equal numbers draw
// equal pictures, so a camera drawing into a texture (a mirror) may skip a
// frame in which nothing it shows moved. A renderer whose picture changes
// on its own (live particles, a trail) makes every call differ.
// Depends on: render (Camera, FramePlanner, the render registry).
#pragma once

#include <cstdint>

namespace engine {

class Camera;

/// The number for what `camera` would draw now (its matrices as they are set).
uint64_t ViewSignature(const Camera& camera);

}  // namespace engine
