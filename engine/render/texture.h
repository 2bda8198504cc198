// Texture: a 2D RGBA texture asset made from an engine Image. The CPU pixels
// are kept until the first draw that needs the texture uploads them (always
// on the main thread, inside a frame), so textures can be made before any
// display exists and with the null back end. UV (0, 0) is the image's
// bottom-left corner, as for meshes and render textures.
// Depends on: engine/core (Asset, Image).
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/core/asset.h"
#include "engine/core/field_codec.h"
#include "engine/core/image.h"
#include "engine/render/gpu_memory.h"

namespace engine {

/// How texels are filtered when magnified or minified.
enum class FilterMode { Point, Bilinear, Trilinear };
/// What lies outside UV 0..1.
enum class TextureWrapMode { Repeat, Clamp };

template <>
struct EnumNames<FilterMode> {
    static constexpr std::array<const char*, 3> names{"Point", "Bilinear", "Trilinear"};
};
template <>
struct EnumNames<TextureWrapMode> {
    static constexpr std::array<const char*, 2> names{"Repeat", "Clamp"};
};

class Texture : public Asset {
public:
    Texture() = default;
    ~Texture() override;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// A texture holding a copy of `image` (rows top first, straight alpha).
    static std::shared_ptr<Texture> FromImage(const Image& image, const std::string& name,
                                              FilterMode filter = FilterMode::Bilinear,
                                              TextureWrapMode wrap = TextureWrapMode::Clamp, bool mipmaps = true);
    /// A shared 2×2 opaque white texture ("white"), the stand-in for "no texture".
    static const std::shared_ptr<Texture>& White();
    /// The shared soft round sprite ("particleSoft"): white, its alpha
    /// SoftSpriteAlpha(r²) with r the distance from the centre in half-widths
    /// (r = 1 at the middle of each edge). Shaders compute it rather than sample it.
    static const std::shared_ptr<Texture>& SoftSprite();
    /// A Gaussian core with a wide skirt, 1 at the centre and 0 from r² = 1 out.
    static float SoftSpriteAlpha(float r2);
    /// The Gaussian's steepness: alpha ∝ exp(−kSoftSpriteFalloff · r²) − exp(−kSoftSpriteFalloff).
    static constexpr float kSoftSpriteFalloff = 4.0f;

    /// Size in texels.
    int width() const { return texWidth; }
    int height() const { return texHeight; }
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;
    bool mipmaps = true;
    /// Keep the CPU copy after upload (pixel reads from game code; textures
    /// that must upload again into a later display).
    bool keepPixels = false;

    /// Replaces the pixels (and size); uploaded again at the next use.
    void SetPixels(const Image& image);
    /// The CPU copy; empty once uploaded unless keepPixels is set.
    const Image& pixels() const { return cpu; }

    /// The one-colour block around the image's centre, as FromImage found it:
    /// texels [x0, x1) × [y0, y1) (row 0 the top) all of `colour`. Sliced UI
    /// images draw a centre inside it without sampling the texture.
    struct PlainCentre {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        Rgba8 colour;
        bool Contains(int ax0, int ay0, int ax1, int ay1) const {
            return x1 > x0 && ax0 >= x0 && ay0 >= y0 && ax1 <= x1 && ay1 <= y1;
        }
    };
    const PlainCentre& plainCentre() const { return centre; }

    /// The GL texture name, uploading first when needed; 0 without a GL context.
    /// Call only from the render thread while drawing.
    virtual unsigned NativeHandle();
    /// Applies filterMode and wrapMode changes to an uploaded texture.
    void ApplySettings();

protected:
    int texWidth = 0, texHeight = 0;
    PlainCentre centre;
    unsigned handle = 0;
    unsigned handleGeneration = 0;  ///< GL context generation of `handle`
    GpuBytes gpuBytes;              ///< what `handle` holds
    bool dirty = true;
    bool warnedLost = false;
    Image cpu;
    /// Frees the GL texture if it lives in the current context.
    void FreeHandle();
    /// Sets filter and wrap parameters on the bound texture.
    void SetSamplerParameters(bool hasMipmaps);
};

}  // namespace engine
