// Canvas: the root of a tree of UI elements, drawn over the cameras' image.
// A canvas scales a 720 × 1280 reference to the screen matching its width:
// scaleFactor = screenWidth / 720 and the canvas is screen / scaleFactor
// units big, so a taller screen gets a taller canvas. An overlay canvas
// places its own RectTransform so that world space is screen pixels (origin
// bottom-left); a ScreenSpaceCamera canvas stands in front of its camera at
// planeDistance, filling the camera's viewport, so 3D objects parented into
// it (particles) are where the UI shows them. Either way the canvas draws
// flat over the cameras' picture, graphics in hierarchy order, children over
// parents, and GetScreenCorners gives an element's place in pixels. An
// overlay also draws the particle systems inside it, in that order and
// clipped by the masks above them, as billboards flat in the screen.
// Depends on: rect_transform.h, graphic.h, ui_mesh.h, engine/core.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/math/math_types.h"
#include "engine/render/render_overlay.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_mesh.h"

namespace engine {

class Texture;
class Camera;
class ParticleSystem;

/// How a canvas is put on the screen.
enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
template <>
struct EnumNames<RenderMode> {
    static constexpr std::array<const char*, 3> names{"ScreenSpaceOverlay", "ScreenSpaceCamera",
                                                      "WorldSpace"};
};

/// One graphic's triangles in screen pixels, ready for the UI batch.
struct UiDrawItem {
    Graphic* graphic = nullptr;
    std::shared_ptr<Texture> texture;  ///< null: plain white
    bool alphaTexture = false;
    std::vector<UiMeshVertex> vertices;  ///< positions in screen pixels, origin bottom-left
    bool clipped = false;                ///< a RectMask2D above limits it to clipRect
    Vector4 clipRect{0};                 ///< xMin, yMin, xMax, yMax in screen pixels
    bool additive = false;               ///< added to what is beneath (glowing particles) instead of laid over it
};

class Canvas : public Component, public RenderOverlay {
    ENGINE_COMPONENT(Canvas, Component)
public:
    Canvas() = default;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    /// Overlays draw in ascending order; the pointer tries higher orders first.
    int sortingOrder = 0;
    /// The design resolution in canvas units.
    Vector2 referenceResolution{720, 1280};
    /// 0 matches the width (the game's setting), 1 the height, between blends them.
    float matchWidthOrHeight = 0;

    /// Screen pixels per canvas unit, as of the last layout.
    float scaleFactor() const { return scale; }
    /// The canvas size in canvas units, as of the last layout.
    Vector2 size() const { return canvasSize; }
    /// The screen size the canvas was last laid out for, in pixels (the whole screen, not the camera
    /// viewport).
    Vector2 screenSize() const { return screen; }

    /// Lays the canvas out for a screen of this many pixels (root canvases only).
    void UpdateLayout(int screenWidth, int screenHeight);
    /// A screen point (pixels, origin bottom-left) in the canvas's own
    /// rectangle space (canvas units, origin at the canvas centre).
    Vector2 ScreenToCanvas(const Vector2& screenPoint) const;
    /// True when no canvas is above this one.
    bool isRootCanvas() const;
    /// The camera a ScreenSpaceCamera canvas stands in front of (without one it is an overlay).
    Camera* worldCamera = nullptr;
    /// ScreenSpaceCamera: distance of the canvas plane along the camera's forward axis (kept inside its clip
    /// range).
    float planeDistance = 100;
    /// The camera the layout follows: worldCamera in ScreenSpaceCamera mode, else null.
    Camera* LayoutCamera() const;
    /// A world point of this canvas's elements in screen pixels.
    Vector3 WorldToScreen(const Vector3& worldPoint) const;
    /// An element's corners in screen pixels (bottom-left, top-left, top-right, bottom-right).
    std::array<Vector3, 4> GetScreenCorners(const RectTransform* rect) const;

    /// The triangles of every visible graphic, in drawing order (children over parents).
    void BuildDrawList(std::vector<UiDrawItem>& out);
    /// Leaves out of a draw list every item whose pixels all lie inside an
    /// untextured, fully opaque rectangle drawn after it: a later one of the
    /// list, or one of `opaqueAbove` (screen boxes drawn over the whole list).
    static void HideCovered(std::vector<UiDrawItem>& items, const std::vector<Vector4>& opaqueAbove, int screenWidth,
                            int screenHeight);
    /// The topmost raycast-target graphic under `screenPoint`, or null.
    Graphic* Raycast(const Vector2& screenPoint) const;

    /// The screen size canvases lay out for: the current display's, else the
    /// size set here (540 × 960 until set; headless tests set their own).
    static void SetDefaultScreenSize(int width, int height);
    static Vector2 CurrentScreenSize();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void RemapReferences(const ReferenceMap& map) override;

    int SortOrder() const override { return sortingOrder; }
    /// Lays out for the frame's size and gathers what it will draw.
    void PrepareOverlay(int screenWidth, int screenHeight) override;
    void OpaqueRects(std::vector<Vector4>& out) const override;
    void HideUnder(const std::vector<Vector4>& opaqueAbove) override;
    bool DrawsNothing() const override;
    bool TakeLeadingTint(Color& tint) override;
    /// Draws what PrepareOverlay gathered (laying out and gathering first when it did not run).
    void DrawOverlay(int screenWidth, int screenHeight) override;

private:
    float scale = 1;
    Vector2 canvasSize{720, 1280};
    Vector2 screen{720, 1280};
    Vector4 region{0, 0, 720, 1280};  ///< pixels covered: x, y, width, height
    Matrix4x4 worldToScreen{1};       ///< identity for overlays
    // The last layout (above) is copied: a copy lays itself out again when enabled.
    Fresh<UiMesh> scratch;                     ///< working mesh of BuildDrawList
    Fresh<std::vector<UiDrawItem>> prepared;  ///< this frame's drawing, from PrepareOverlay to DrawOverlay
    Fresh<bool> isPrepared;
    int preparedWidth = 0, preparedHeight = 0;
    Fresh<bool> overlayAdded;  ///< in the render system's overlays (the copy is not, until enabled)
    void Unregister();

    /// The billboards of a particle system inside an overlay, flat in the screen, as one item.
    void AddParticles(ParticleSystem& particles, float alpha, const Vector4* clip, std::vector<UiDrawItem>& out);
    /// `clip`: the screen rectangle of the masks above `t` (null: none).
    void CollectDraw(Transform* t, float parentAlpha, const Matrix4x4& parentWorld, const Matrix4x4& press,
                     const Vector4* clip, std::vector<UiDrawItem>& out);
};

}  // namespace engine
