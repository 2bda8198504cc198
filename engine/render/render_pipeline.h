// RenderPipeline: how one camera draws — gather the visible renderers, tell
// their objects (OnWillRenderObject), clear, draw the opaque queue front to
// back and the transparent queue back to front, debug lines, then the
// camera's image effect. DrawContext carries the camera's state to the
// renderers. Private to the render module.
// Depends on: camera.h, renderer.h, gl_program.h.
#pragma once

#include <vector>

#include "engine/math/math_types.h"
#include "engine/render/gl_program.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

/// An axis-aligned box in world space.
struct WorldBox {
    Vector3 min, max;
};

/// What a draw knows of the renderer it shades: the point it sorts by and,
/// when the renderer can tell, its world box and (flat geometry) its facing.
struct DrawSurface {
    Vector3 where{0};
    bool hasBox = false;
    WorldBox box;
    bool flat = false;
    Vector3 normal{0, 1, 0};
    bool vertexColors = true;  ///< the geometry has a colour per vertex
};

/// Which variant of a surface shader a draw needs: each is its own program.
struct SurfaceVariant {
    int pixelLights = 0;   ///< point lights shaded per pixel
    int vertexLights = 0;  ///< point lights shaded per vertex
    bool textured = false, specular = false, reflection = false;
    bool vertexColors = true;
    bool softSprite = false;  ///< the main texture is Texture::SoftSprite, computed
};

class Camera;
class Renderer;
class Light;

struct DrawContext {
    Camera* camera = nullptr;
    Matrix4x4 view{1}, projection{1}, viewProjection{1};
    Vector3 cameraPosition{0}, cameraRight{1, 0, 0}, cameraUp{0, 1, 0}, cameraForward{0, 0, 1};
    Vector4 viewportPixels{0, 0, 1, 1};
    /// Half the angle of a cone about cameraForward that holds every view
    /// direction of the camera (0 when orthographic).
    float viewConeAngle = 3.14159265f;
    GlProgram* program = nullptr;
    Material* material = nullptr;
    const Shader* shader = nullptr;
    std::vector<Light*> pointLights;  ///< every enabled point light the camera sees
    Light* directional = nullptr;

    /// Draws `mesh` with the bound material at `model` (world matrix).
    void DrawMesh(Mesh& mesh, const Matrix4x4& model);
    /// How many pixels across a ball of `radius` at `centre` looks (unbounded
    /// when the camera is inside it or past it).
    float PixelsAcross(const Vector3& centre, float radius) const;
};

class RenderPipeline {
public:
    /// Draws `camera` into its target (render texture, or the display's frame).
    static void RenderCamera(Camera& camera);
    /// The compiled program of a shader variant (null without GL or when it fails to build);
    /// `reflection` counts only for reflective shaders, `specular` only for lit ones.
    static GlProgram* ProgramFor(const Shader* shader, SurfaceVariant variant);
    /// Program of the full-screen passes: "Blit" or "Blur".
    static GlProgram* PostProgram(const char* which);
    /// Draws a full-screen triangle with the bound program.
    static void DrawFullScreen();
    /// The camera's viewport in the pixels it is drawn at: pixelRect(), shrunk by the
    /// display's render scale for a camera without a target.
    static Vector4 DrawnPixelRect(const Camera& camera);
    /// The camera drawing now (innermost when one draws inside another), or null.
    static Camera* CurrentCamera();
    /// Binds material state (program, blend, depth, uniforms) for a renderer at
    /// `surface.where`; with its world box, lights that cannot reach the box are
    /// left out; on flat geometry, a sun highlight that cannot be on screen is not computed.
    static void BindMaterial(DrawContext& ctx, Material& material, const DrawSurface& surface);
    /// Half the angle of the narrowest cone about the view axis (camera space −z)
    /// holding the view volume of `projection`: 0 for an orthographic one, π when
    /// it is no projection this can bound.
    static float ViewConeAngle(const Matrix4x4& projection);
    /// Whether the sun's highlight can appear anywhere in the view on a flat
    /// surface facing `normal` with Blinn-Phong `exponent`.
    static bool SunHighlightCanShow(const DrawContext& ctx, const Vector3& normal, float exponent);
};

}  // namespace engine
