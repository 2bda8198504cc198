// Texture: CPU pixels, lazy upload (rows flipped so UV v = 0 is the bottom).
#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/render/gl_api.h"

namespace engine {

Texture::~Texture() { FreeHandle(); }

namespace {

/// The block of one colour grown from the centre texel: as far along the
/// centre row and column as the colour holds, then the whole block checked.
Texture::PlainCentre FindPlainCentre(const Image& img) {
    Texture::PlainCentre c;
    if (img.width < 3 || img.height < 3) return c;
    const Rgba8 colour = img.At(img.width / 2, img.height / 2);
    auto plain = [&](int xa, int ya, int xb, int yb) {
        for (int y = ya; y < yb; ++y) {
            for (int x = xa; x < xb; ++x) {
                if (!(img.At(x, y) == colour)) return false;
            }
        }
        return true;
    };
    // Grow a rectangle from the middle one row or column at a time on every
    // side while the new edge is all that colour: rounded corners stop it
    // where they begin, as a panel's flat middle ends.
    int x0 = img.width / 2, x1 = x0 + 1, y0 = img.height / 2, y1 = y0 + 1;
    for (bool grew = true; grew;) {
        grew = false;
        if (x0 > 0 && plain(x0 - 1, y0, x0, y1)) --x0, grew = true;
        if (x1 < img.width && plain(x1, y0, x1 + 1, y1)) ++x1, grew = true;
        if (y0 > 0 && plain(x0, y0 - 1, x1, y0)) --y0, grew = true;
        if (y1 < img.height && plain(x0, y1, x1, y1 + 1)) ++y1, grew = true;
    }
    c = {x0, y0, x1, y1, colour};
    return c;
}

}  // namespace

std::shared_ptr<Texture> Texture::FromImage(const Image& image, const std::string& textureName, FilterMode filter,
                                            TextureWrapMode wrap, bool useMipmaps) {
    auto t = std::make_shared<Texture>();
    t->name = textureName;
    t->filterMode = filter;
    t->wrapMode = wrap;
    t->mipmaps = useMipmaps;
    t->SetPixels(image);
    t->centre = FindPlainCentre(image);
    return t;
}

const std::shared_ptr<Texture>& Texture::White() {
    static const std::shared_ptr<Texture> white = [] {
        Image img(2, 2);
        std::memset(img.pixels.data(), 255, img.pixels.size());
        auto t = FromImage(img, "white", FilterMode::Point, TextureWrapMode::Clamp, false);
        t->keepPixels = true;  // outlives displays: must upload again into each new context
        return t;
    }();
    return white;
}

float Texture::SoftSpriteAlpha(float r2) {
    const float edge = std::exp(-kSoftSpriteFalloff);
    return std::clamp((std::exp(-r2 * kSoftSpriteFalloff) - edge) / (1 - edge), 0.0f, 1.0f);
}

const std::shared_ptr<Texture>& Texture::SoftSprite() {
    static const std::shared_ptr<Texture> tex = [] {
        const int n = 64;
        Image img(n, n);
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                const float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
                img.Set(x, y, {255, 255, 255, static_cast<uint8_t>(SoftSpriteAlpha(dx * dx + dy * dy) * 255 + 0.5f)});
            }
        }
        // A smooth gradient needs no mipmaps to stay clean when small.
        auto t = FromImage(img, "particleSoft", FilterMode::Bilinear, TextureWrapMode::Clamp, false);
        t->keepPixels = true;  // outlives displays: must upload again into each new context
        return t;
    }();
    return tex;
}

void Texture::SetPixels(const Image& image) {
    cpu = image;
    texWidth = image.width;
    texHeight = image.height;
    dirty = true;
}

void Texture::FreeHandle() {
    if (handle && handleGeneration == GlApi::Generation() && GlApi::Live()) {
        GLuint h = handle;
        glDeleteTextures(1, &h);
    }
    handle = 0;
    gpuBytes.Set(0);
}

void Texture::SetSamplerParameters(bool hasMipmaps) {
    GLint mag = filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint min = mag;
    if (hasMipmaps) {
        min = filterMode == FilterMode::Point      ? GL_NEAREST_MIPMAP_NEAREST
              : filterMode == FilterMode::Bilinear ? GL_LINEAR_MIPMAP_NEAREST
                                                   : GL_LINEAR_MIPMAP_LINEAR;
    }
    // ES 3.0 repeats non-power-of-two textures too.
    const GLint wrap = wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

void Texture::ApplySettings() {
    if (!handle || handleGeneration != GlApi::Generation() || !GlApi::Live()) return;
    glBindTexture(GL_TEXTURE_2D, handle);
    SetSamplerParameters(mipmaps);
}

unsigned Texture::NativeHandle() {
    if (!GlApi::Live()) return 0;
    if (handle && handleGeneration != GlApi::Generation()) {
        handle = 0;  // belonged to a context that is gone
        gpuBytes.Set(0);
        dirty = true;
    }
    if (!dirty) return handle;
    if (cpu.Empty()) {
        if (!warnedLost) {
            Log::Warning("render: texture \"" + name + "\" has no pixels to upload (they were let go after an upload "
                         "into an earlier display; set keepPixels to survive display changes)");
            warnedLost = true;
        }
        return handle;
    }
    if (!handle) {
        GLuint h = 0;
        glGenTextures(1, &h);
        handle = h;
        handleGeneration = GlApi::Generation();
    }
    glBindTexture(GL_TEXTURE_2D, handle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // GL's first row is v = 0, the bottom: upload the image bottom row first.
    std::vector<uint8_t> flipped(cpu.pixels.size());
    const size_t row = static_cast<size_t>(cpu.width) * 4;
    for (int y = 0; y < cpu.height; ++y) {
        std::memcpy(&flipped[static_cast<size_t>(y) * row], &cpu.pixels[static_cast<size_t>(cpu.height - 1 - y) * row], row);
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, cpu.width, cpu.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    const long long level0 = 4LL * cpu.width * cpu.height;
    gpuBytes.Set(mipmaps ? level0 * 4 / 3 : level0);
    SetSamplerParameters(mipmaps);
    dirty = false;
    if (!keepPixels) cpu = Image();
    GlApi::CheckError("Texture upload");
    return handle;
}

}  // namespace engine
