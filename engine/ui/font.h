// Font: a TrueType face (DejaVu from fonts-dejavu-core, found at run time in
// the fonts folder) and its glyph atlas. Glyphs are rasterised on demand at
// the exact pixel size a text is shown at, so text stays crisp at every
// canvas scale; all sizes of one face share one atlas image (coverage in
// alpha, white colour), which grows as needed. A character the face lacks
// (a name in Chinese, say) comes from the first fallback face that has it,
// drawn into the same atlas, so a text stays one texture; a character no face
// has draws the face's replacement mark U+FFFD once.
// Depends on: stb_truetype (in font.cpp only), engine/core (Image, Log).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/image.h"
#include "engine/math/math_types.h"

namespace engine {

class Texture;

/// One rasterised glyph at one pixel size.
struct Glyph {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  ///< bitmap box relative to the pen on the baseline, pixels, y down
    int atlasX = 0, atlasY = 0;          ///< top-left of the bitmap in the atlas image
    float advance = 0;                   ///< pen advance, pixels
};

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// The face `name` ("DejaVuSans", "DejaVuSans-Bold"): `name`.ttf in the
    /// fonts folder, loaded once. Null (logged once) when it cannot be read.
    static std::shared_ptr<Font> Get(const std::string& name);
    /// Where faces are looked for (default /usr/share/fonts/truetype/dejavu).
    static void SetFontsFolder(const std::string& folder);
    static const std::string& FontsFolder();
    /// Font files tried in order for characters a face lacks (a CJK face),
    /// each read once, on the first character that needs it.
    static void SetFallbackFiles(std::vector<std::string> paths);
    static const std::vector<std::string>& FallbackFiles();
    /// Whether this face or a fallback draws `codepoint` (else it shows as U+FFFD).
    bool HasGlyph(uint32_t codepoint) const;

    const std::string& name() const { return faceName; }

    /// Distance from the baseline up to the top of the tallest glyphs, pixels at `pixelSize` (em size).
    float Ascent(int pixelSize) const;
    /// Distance from the baseline down (positive), pixels.
    float Descent(int pixelSize) const;
    /// Baseline to baseline of single-spaced lines, pixels.
    float LineHeight(int pixelSize) const;
    /// Pen advance of `codepoint` followed by `next` (0: none) with kerning, pixels.
    float Advance(uint32_t codepoint, uint32_t next, int pixelSize) const;
    /// The glyph at this size, rasterised into the atlas on first use (null for an unknown size ≤ 0).
    const Glyph* GetGlyph(uint32_t codepoint, int pixelSize);

    /// The atlas: white pixels with coverage in alpha; row 0 is the top row.
    const Image& atlas() const { return atlasImage; }
    /// The centre of a fully opaque block of the atlas (for solid quads drawn with the text).
    Vector2 SolidUv() const;
    /// Grows by one whenever the atlas image changes.
    uint64_t atlasVersion() const { return version; }
    /// Grows whenever any face's atlas is resized or cleared, which moves the
    /// texture coordinates of glyphs placed before (the canvas then rebuilds its meshes).
    static uint64_t AtlasLayoutGeneration();
    /// The atlas as a texture, remade when the atlas changed.
    std::shared_ptr<Texture> AtlasTexture();

private:
    Font() = default;
    struct Face;
    std::unique_ptr<Face> face;
    std::string faceName;
    std::vector<uint8_t> fileData;
    Image atlasImage;
    uint64_t version = 0;
    std::map<std::pair<uint32_t, int>, Glyph> glyphs;
    /// Advances by (code point, next code point, pixel size): texts are laid out every frame.
    mutable std::unordered_map<uint64_t, float> advances;
    std::shared_ptr<Texture> texture;
    uint64_t textureVersion = 0;

    /// Finds room for a w × h bitmap (skyline packing, stb_rect_pack); false when full.
    bool Place(int w, int h, int& x, int& y);
    /// Starts the packer over the atlas with its first `usedRows` rows taken.
    void RestartPacker(int usedRows);
    /// An empty atlas of the starting size with the opaque block in its corner.
    void ResetAtlas();
    void Grow();
    /// The face and glyph that draw `codepoint`: this face, a fallback, or the replacement mark.
    struct Source {
        const void* info;  ///< the stbtt_fontinfo of the face that has it
        int glyph;
        bool replaced;  ///< in no face: the replacement mark stands for it
    };
    Source Resolve(uint32_t codepoint) const;
    /// Pixels a fallback glyph is widened by to stand beside a bold face's own (0 otherwise):
    /// the fallback face has no bold of its own.
    int Embolden(const Source& src, int pixelSize) const;
    mutable std::unordered_map<uint32_t, Source> sources;
};

}  // namespace engine
