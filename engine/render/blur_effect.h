// BlurEffect: a full-screen Gaussian blur of its camera's picture (the game
// view behind menus). The camera draws straight into a work texture
// `downsample` times smaller than its viewport (detail finer than the blur
// would be lost anyway, and a quarter of the pixels are shaded at the default
// 2), which is blurred `iterations` times with a separable 9-tap kernel
// spread by `strength` and stretched back onto the camera's viewport.
// With `holdStill` the picture is blurred once, when the effect comes on, and
// that blurred picture is shown while it stays on: the camera is neither
// drawn nor told OnWillRenderObject meanwhile (a menu over a paused or
// finished game costs a stretch, not a scene and four blur passes).
// Depends on: engine/core (Component), render_texture.h.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/render/render_texture.h"

namespace engine {

class BlurEffect : public Component {
    ENGINE_COMPONENT(BlurEffect, Component)
public:
    BlurEffect() = default;

    /// Spread of the kernel in work-texture texels (0: no blur).
    float strength = 1.5f;
    /// Horizontal + vertical pass pairs.
    int iterations = 2;
    /// Work-texture size divisor (1..8).
    int downsample = 2;
    /// Blur the picture once when switched on and hold it while on.
    bool holdStill = false;

    void OnDisable() override { holding = false; }

    // Used by the camera while drawing (render thread).
    /// The size of the work texture for a viewport of `width` × `height` pixels.
    void WorkSize(int width, int height, int& workWidth, int& workHeight) const;
    /// The framebuffer the camera draws the scene into for a viewport of
    /// `width` × `height` pixels; SceneWidth() × SceneHeight() is its size.
    unsigned BeginScene(int width, int height);
    int SceneWidth() const { return workA ? workA->width() : 0; }
    int SceneHeight() const { return workA ? workA->height() : 0; }
    /// Blurs what was drawn and draws it into `targetFbo` at `viewport` (pixels: x, y, w, h).
    void Apply(unsigned targetFbo, const Vector4& viewport);
    /// Whether a held picture for a viewport of `width` × `height` pixels is ready to show.
    bool Holds(int width, int height) const;
    /// Draws the blurred picture into `targetFbo` at `viewport`, with `tint`
    /// (straight alpha) laid over it when given.
    void Show(unsigned targetFbo, const Vector4& viewport, const Color* tint = nullptr);

private:
    bool holding = false;  ///< workA holds the blurred picture and holdStill keeps it
    Fresh<std::shared_ptr<RenderTexture>> workA, workB;  ///< A holds the scene (with depth), then each finished pass
};

}  // namespace engine
