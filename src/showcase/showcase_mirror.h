// ShowcaseMirror: the showcase floor's reflection. When a camera is about to
// draw the floor, a mirror camera renders the scene reflected in the floor's
// plane (oblique near plane on the floor, winding inverted) into a render
// texture that the floor's ReflectiveFloor material samples as
// "_ReflectionTex" at each pixel's screen position.
// Depends on: engine/core, engine/render (Camera, Renderer, RenderTexture).
#pragma once

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"

namespace game {

class ShowcaseMirror : public engine::Behaviour {
    ENGINE_COMPONENT(ShowcaseMirror, engine::Behaviour)
public:
    ShowcaseMirror() = default;
    ShowcaseMirror(const ShowcaseMirror& other)
        : engine::Behaviour(other), mirrorCamera(other.mirrorCamera), resolutionScale(other.resolutionScale),
          clipPlaneOffset(other.clipPlaneOffset), reflectLayers(other.reflectLayers),
          disablePixelLights(other.disablePixelLights) {}

    /// A disabled camera on some object, driven by this behaviour.
    engine::Camera* mirrorCamera = nullptr;
    /// Reflection texture size relative to the viewing camera's pixels.
    float resolutionScale = 0.5f;
    /// Lifts the clip plane a little so the floor's own edge does not flicker.
    float clipPlaneOffset = 0.02f;
    /// Layers seen in the reflection.
    int reflectLayers = ~(1 << 4);
    /// Shades the reflection with per-vertex lights only: a blurred, dimmed
    /// picture on the floor shows no highlight detail, and it halves its fill cost.
    bool disablePixelLights = true;

    void OnWillRenderObject(engine::Camera* viewer) override;
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(mirrorCamera); }

private:
    std::shared_ptr<engine::RenderTexture> texture;
    static inline bool insideReflection = false;
};

}  // namespace game
