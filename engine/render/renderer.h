// Renderer: base of everything a camera draws (meshes, particles, trails).
// Holds the shared materials; material() is the renderer's own copy, made on
// first access. A camera draws a renderer when it is enabled, its object is
// active and the object's layer is in the camera's culling mask; just
// before, the camera calls OnWillRenderObject(camera) on every component of
// the object.
// Depends on: engine/core (Component), material.h.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/material_list.h"

namespace engine {

struct CameraView;
struct DrawContext;

class Renderer : public Component {
    ENGINE_COMPONENT(Renderer, Component)
public:
    Renderer() = default;
    ~Renderer() override;

    /// The materials shared with other renderers (each draws the geometry once);
    /// the first may be this renderer's own instance (see material()).
    MaterialList sharedMaterials;
    std::shared_ptr<Material> sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    /// The renderer's own copy of the first material (made on first access;
    /// a default "Lit" one when there is none). Changing it affects only this renderer.
    Material* material();

    /// The first material's "_Color"; setting it writes the renderer's own copy.
    Color GetColor() const;
    void SetColorOverride(Color value);
    /// The first material's "_MainTex" (what the renderer draws with); setting
    /// it writes the renderer's own copy.
    std::shared_ptr<Texture> GetMainTexture() const;
    void SetMainTextureOverride(std::shared_ptr<Texture> value);
    /// The materials as scene files set them ("materials": names); a colour
    /// override set before stays applied.
    std::vector<std::shared_ptr<Material>> GetSharedMaterials() const { return sharedMaterials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> value);

    /// Flips the front-face winding of everything drawn until switched back
    /// (mirror cameras use it while they render).
    static void SetInvertCulling(bool invert);
    static bool GetInvertCulling();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Drawing interface used by cameras (render thread).
    /// World point used to sort transparent geometry back to front.
    virtual Vector3 SortPoint() const;
    /// The world-space box around the geometry, when the renderer knows it
    /// (lights whose range does not reach the box are left out of its shading).
    virtual bool WorldBounds(Vector3& min, Vector3& max) const;
    /// The world-space normal of flat geometry (a plane, a quad), when it is flat.
    virtual bool WorldFlatNormal(Vector3& normal) const;
    /// The world planes (xyz the unit normal, w the offset) of faceted
    /// geometry (a box, a plane), at most `max` into `out`; returns how many
    /// (0: curved, or the renderer cannot tell).
    virtual int WorldFaces(Vector4* out, int max) const;
    /// Whether the geometry has a colour per vertex (particles, trails do);
    /// without, the shaders leave vertex colour out.
    virtual bool HasVertexColors() const { return true; }
    /// Draws the geometry with material `index` (the context has the program bound).
    virtual void DrawGeometry(DrawContext& ctx, size_t index);
    /// Called once per camera before its draw lists are made (billboards face
    /// it; renderers with a default material set it here).
    virtual void PrepareForCamera(const CameraView&) {}
    /// True while its picture changes from frame to frame without its object
    /// moving (live particles, a trail): a mirror cannot keep its last picture.
    virtual bool ChangesOnItsOwn() const { return false; }
    /// False while something else (a UI overlay) draws it: cameras leave it out.
    virtual bool DrawnByCameras() const { return true; }

private:
    bool hasColorOverride = false;
    Color colorOverride;
};

}  // namespace engine
