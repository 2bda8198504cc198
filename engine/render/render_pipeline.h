// RenderPipeline: how one camera draws — FramePlanner works out its frame on
// the CPU (visible renderers told OnWillRenderObject, target, clears, lights,
// the opaque queue front to back and the transparent queue back to front),
// GlCameraPass executes it. A camera asked to draw inside its own draw is
// skipped. Private to the render module.
// Depends on: camera_frame.h, gl_camera_pass.h.
#pragma once

#include "engine/math/math_types.h"
#include "engine/render/camera_frame.h"
#include "engine/render/gl_camera_pass.h"

namespace engine {

class Camera;

class RenderPipeline {
public:
    /// Draws `camera` into its target (render texture, or the display's frame).
    static void RenderCamera(Camera& camera);
    /// The camera's viewport in the pixels it is drawn at: pixelRect(), shrunk by the
    /// display's render scale for a camera without a target.
    static Vector4 DrawnPixelRect(const Camera& camera);
    /// The camera drawing now (innermost when one draws inside another), or null.
    static Camera* CurrentCamera();
};

}  // namespace engine
