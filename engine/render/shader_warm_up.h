// ShaderWarmUp: draws ahead of time, once each, what a scene's cameras will
// first draw — for a scene that is built but not yet active (the loading
// scene holds the main scene back while its logo plays). Each pairing of a
// material's shader variant with a renderer is drawn into a tiny target of
// its own with the real state, so the programs are compiled and linked, the
// driver has made its state variants, and the meshes and textures are on
// the GPU before the scene's first frame. Each Step works until its time is
// used, so the logo keeps moving. What it draws is what each camera, as the
// scene file places it, would pick for each renderer and material in its
// culling mask under the scene's lights and fog; a variant that only shows
// later is made when first drawn, as before. GL thread only; without GL it
// has nothing to do.
// Depends on: engine/core (Scene, GameObject), camera_frame.h, gl_camera_pass.h, render_texture.h.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/render/camera_frame.h"

namespace engine {

class RenderTexture;
class Scene;

class ShaderWarmUp {
public:
    /// Lists what `scene`'s cameras will draw first, one draw per shader variant.
    explicit ShaderWarmUp(Scene& scene);
    ~ShaderWarmUp();
    /// Draws listed items until `budgetMs` has passed (always at least one);
    /// true when none is left.
    bool Step(double budgetMs);
    /// Draws still to make.
    size_t Remaining() const { return pending.size() - next; }

private:
    struct Item {
        CameraView view;
        DrawItem draw;
    };
    std::vector<Item> pending;
    size_t next = 0;
    bool fog = false;  ///< the scene's fog, which it is drawn with
    std::shared_ptr<RenderTexture> target;
};

}  // namespace engine
