// CameraFrame: what one camera will draw this frame, worked out on the CPU
// without GL — the renderers it sees (culled by layer and view volume, their
// objects told OnWillRenderObject), where it draws and what it clears, the
// lights, and the opaque queue front to back and the transparent queue back
// to front, each item with the lights that reach it and the shader variant
// it needs. The GL back end (GlCameraPass) executes it. Private to the
// render module.
// Depends on: engine/core, camera.h, renderer.h, light.h, material.h.
#pragma once

#include <array>
#include <vector>

#include "engine/math/math_types.h"
#include "engine/render/material.h"
#include "engine/render/quality_settings.h"

namespace engine {

class BlurEffect;
class Camera;
class Light;
class Mesh;
class Renderer;
class Scene;
class Texture;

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
    /// The world planes of faceted geometry (a box: six), when the renderer can tell.
    static constexpr int kMaxFaces = 6;  ///< as many as a mesh keeps (Mesh::kMaxFaces)
    std::array<Vector4, kMaxFaces> faces{};
    int faceCount = 0;
};

/// Which variant of a surface shader a draw needs: each is its own program.
struct SurfaceVariant {
    int pixelLights = 0;   ///< point lights shaded per pixel
    int vertexLights = 0;  ///< point lights shaded per vertex
    bool textured = false, specular = false, reflection = false;
    bool vertexColors = true;
    bool softSprite = false;  ///< the main texture is Texture::SoftSprite, computed
    bool operator==(const SurfaceVariant&) const = default;
};

/// The camera's eye: matrices, axes and the pixels it draws.
struct CameraView {
    Camera* camera = nullptr;
    Matrix4x4 view{1}, projection{1}, viewProjection{1};
    Vector3 cameraPosition{0}, cameraRight{1, 0, 0}, cameraUp{0, 1, 0}, cameraForward{0, 0, 1};
    Vector4 viewportPixels{0, 0, 1, 1};
    /// Half the angle of a cone about cameraForward that holds every view
    /// direction of the camera (0 when orthographic).
    float viewConeAngle = 3.14159265f;
    std::vector<Light*> pointLights;  ///< every enabled point light the camera sees
    Light* directional = nullptr;     ///< the brightest other light

    /// Sets the matrices and axes from `camera`.
    void LookThrough(Camera& camera);
    /// How many pixels across a ball of `radius` at `centre` looks (unbounded
    /// when the camera is inside it or past it).
    float PixelsAcross(const Vector3& centre, float radius) const;
};

/// How a material shades one surface: its variant and what the variant reads.
struct Shading {
    SurfaceVariant variant;
    /// The point lights used, strongest at the surface first: the first
    /// variant.pixelLights per pixel, the next variant.vertexLights per vertex.
    Light* lights[QualitySettings::kMaxPointLights] = {};
    Texture* mainTexture = nullptr;        ///< null: plain colour (or the computed soft sprite)
    Texture* reflectionTexture = nullptr;  ///< set when variant.reflection
    float reflectionStrength = 0;
    float exponent = 2;  ///< the Blinn-Phong exponent from _Glossiness
};

/// One draw: a renderer's geometry with one of its materials.
struct DrawItem {
    Renderer* renderer = nullptr;
    Material* material = nullptr;
    size_t index = 0;  ///< which of the renderer's materials
    int queue = 0;
    float distance = 0;  ///< of the sort point along the view axis
    DrawSurface surface;
    Shading shading;
};

/// Where the camera's picture goes.
enum class FrameTarget {
    None,     ///< nowhere to draw (no display with graphics, no texture)
    Texture,  ///< the camera's render texture
    Display,  ///< the display's 3D picture
};

struct CameraFrame {
    CameraView view;
    FrameTarget target = FrameTarget::None;
    /// The viewport on the target in pixels (x, y, w, h), and the target's size.
    Vector4 viewport{0, 0, 1, 1};
    int targetWidth = 0, targetHeight = 0;
    /// The camera's blur: the scene is drawn into its work texture, then blurred onto the viewport.
    BlurEffect* blur = nullptr;
    bool clearColor = false, clearDepth = false;
    Color background;
    std::vector<DrawItem> opaque, transparent;
    /// Diagnostic lines to draw last (empty: none).
    Mesh* lines = nullptr;

    /// True when the clear must be limited to the viewport (it covers less than the target).
    bool PartialViewport() const;
};

class FramePlanner {
public:
    /// The frame of `camera`: culls, tells the visible objects
    /// OnWillRenderObject (which may draw other cameras), then chooses the
    /// target, clears, lights and sorted draw items.
    static CameraFrame Plan(Camera& camera);
    /// Only where `camera` draws: target, viewport, blur and clears (no hooks run).
    static CameraFrame Target(Camera& camera);

    /// What a draw of `renderer` knows of it: sort point, world box, facing, vertex colours.
    static DrawSurface SurfaceOf(const Renderer& renderer);
    /// The renderers `camera` draws: enabled, in its scene and culling mask,
    /// and not wholly outside its view volume.
    static std::vector<Renderer*> Visible(const Camera& camera);
    /// Whether `camera`'s culling mask holds `layer`.
    static bool Draws(const Camera& camera, int layer);
    /// Adds `light` to `view`: a point light to its list, any other as its sun
    /// when brighter than the one it has (the first of equals stays).
    static void AddLight(CameraView& view, Light& light);
    /// The point lights that reach `surface`, strongest at it first (at most
    /// kMaxPointLights), into `out`; returns how many.
    static int PickLights(const CameraView& view, const DrawSurface& surface, Light** out);
    /// How `material` shades `surface` seen from `view`.
    static Shading ShadingFor(const CameraView& view, Material& material, const DrawSurface& surface);
    /// Half the angle of the narrowest cone about the view axis (camera space −z)
    /// holding the view volume of `projection`: 0 for an orthographic one, π when
    /// it is no projection this can bound.
    static float ViewConeAngle(const Matrix4x4& projection);
    /// Whether the sun's highlight can appear anywhere in the view on a flat
    /// surface facing `normal` with Blinn-Phong `exponent`.
    static bool SunHighlightCanShow(const CameraView& view, const Vector3& normal, float exponent);
    /// The same for a whole surface drawn with its back faces culled: on a
    /// faceted one, on any face the camera sees from the front; true when the
    /// surface is curved.
    static bool SunHighlightCanShow(const CameraView& view, const DrawSurface& surface, float exponent);
};

}  // namespace engine
