// RenderTexture: a texture that cameras draw into (a colour texture and an
// optional depth buffer behind a framebuffer). Created on first use or by
// Create(); its colour is sampled like any Texture.
// Depends on: texture.h.
#pragma once

#include <memory>
#include <string>

#include "engine/render/texture.h"

namespace engine {

class RenderTexture : public Texture {
public:
    /// `depthBits` 0, 16 or 24.
    RenderTexture(int width, int height, int depthBits = 16, const std::string& textureName = "RenderTexture");
    ~RenderTexture() override;

    /// True when the sizes are powers of two (the texture then mipmaps and may repeat).
    bool isPowerOfTwo() const;
    int depth() const { return depthBits; }
    /// Changes the size; a created texture is recreated at the next use.
    void SetSize(int width, int height);

    /// Makes the GPU objects now; false without a GL context or when the
    /// framebuffer is incomplete (logged).
    bool Create();
    /// Frees the GPU objects (they are made again on the next use).
    void Release();
    bool IsCreated() const;

    unsigned NativeHandle() override;
    /// The framebuffer name (creating it when needed); 0 without GL.
    unsigned FramebufferHandle();

private:
    int depthBits = 16;
    unsigned fbo = 0;
    unsigned depthBuffer = 0;
};

}  // namespace engine
