// RenderSystem: the scene's drawing step (frame step 9). Draws every enabled
// camera on an active object in `depth` order (ties in scene order), then the
// overlays by sort order, then drops expired debug lines. The app presents the
// display afterwards. With the null back end nothing is drawn, but cameras
// still answer every maths question.
// Depends on: engine/core (Scene, SceneSystem), camera.h, render_overlay.h.
#pragma once

#include <vector>

#include "engine/core/scene.h"
#include "engine/render/render_overlay.h"

namespace engine {

class Camera;

class RenderSystem : public SceneSystem {
public:
    explicit RenderSystem(Scene& owner) : scene(owner) {}
    ~RenderSystem() override;

    void Render() override;
    /// Late in step 9: after any other system's render work.
    int Order() const override { return 1000; }

    /// Adds an overlay drawn after the cameras (not owned; remove before it dies).
    void AddOverlay(RenderOverlay* overlay);
    void RemoveOverlay(RenderOverlay* overlay);
    const std::vector<RenderOverlay*>& overlays() const { return overlayList; }

    /// The cameras RenderSystem would draw this frame, in draw order.
    std::vector<Camera*> CamerasInOrder() const;
    /// Frames drawn with a GL context (for tests and benchmarks).
    unsigned long long framesDrawn() const { return drawnFrames; }

private:
    Scene& scene;
    std::vector<RenderOverlay*> overlayList;
    unsigned long long drawnFrames = 0;
};

}  // namespace engine
