// GlCameraPass: the GL back end of a camera's draw — executes a CameraFrame:
// binds its target (or the blur's work texture), clears, draws the opaque
// and transparent items with their materials' state and uniforms, the
// diagnostic lines, then the blur. DrawContext is what a renderer's
// DrawGeometry gets: the camera's view and the bound program. Private to the
// render module.
// Depends on: camera_frame.h, gl_program.h, mesh.h.
#pragma once

#include "engine/render/camera_frame.h"
#include "engine/render/gl_program.h"

namespace engine {

class Shader;

struct DrawContext : CameraView {
    GlProgram* program = nullptr;
    Material* material = nullptr;
    const Shader* shader = nullptr;

    /// Draws `mesh` with the bound material at `model` (world matrix).
    void DrawMesh(Mesh& mesh, const Matrix4x4& model);
    /// Adds the pixels `mesh` covers at `model` to the render profile.
    void CountPixels(Mesh& mesh, const Matrix4x4& model, bool flipped) const;
};

class GlCameraPass {
public:
    /// Call before the frame's first camera: forgets clears left pending by the last frame.
    static void BeginFrame();
    /// Draws `frame` into its target. A camera that would only clear depth and
    /// draw nothing leaves the clear to the next camera drawing into the same
    /// target without a depth clear of its own (often none: a full-screen clear saved).
    static void Execute(CameraFrame& frame);
    /// Shows the blurred picture the frame's blur holds still, if it holds one
    /// for this viewport; false when the camera must be drawn. The picture is
    /// drawn by the next camera's Execute or by FinishHeldBlur, whichever comes
    /// first, so a tint the overlays start with can be laid on in the same pass.
    static bool ShowHeldBlur(const CameraFrame& frame);
    /// True when a camera (or a held picture) has drawn into the display's 3D picture this frame.
    static bool DrewIntoDisplay();
    /// True when a held picture waits to be drawn over the whole of the display's 3D picture.
    static bool HeldBlurCoversScreen();
    /// Draws the held picture still waiting into its camera's target. The
    /// render system calls it after the cameras.
    static void FinishHeldBlur();
    /// The same over the whole of `fbo` (width × height pixels), with `tint`
    /// (straight alpha) laid over it when given: the display's overlay buffer,
    /// when the held picture covers the screen and nothing of the 3D picture would show.
    static void FinishHeldBlurInto(unsigned fbo, int width, int height, const Color* tint);
    /// Binds `material`'s program, blend, depth and cull state and uniforms as
    /// `shading` chose them; ctx.program is null when the program cannot be built.
    static void BindMaterial(DrawContext& ctx, Material& material, const Shading& shading);
};

}  // namespace engine
