// Font: face loading, metrics and the on-demand glyph atlas.
#include "engine/ui/font.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "engine/render/texture.h"

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine {

// stb_truetype's info points into the font's bytes, and the packer points into `nodes` and into
// itself, so a Face stays at one address and `nodes` is not resized without initialising the
// packer again.
struct Font::Face {
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;  ///< font units
    stbrp_context packer{};
    std::vector<stbrp_node> nodes;
};

namespace {
constexpr int kPadding = 1;      // empty pixels right of and below each glyph, so filtering never bleeds
constexpr int kStartSize = 512;  // atlas side at first
// Limits the height only: the width stays at kStartSize while Grow doubles the height, 512 → 1024
// → 2048 → 4096.
constexpr int kMaxSize = 4096;
constexpr int kSolid = 4;  // side of the opaque block

std::string& Folder() {
    static std::string f = "/usr/share/fonts/truetype/dejavu";
    return f;
}

// One counter for all fonts, raised when any atlas is reset or grows, because texture coordinates
// worked out earlier are then stale. Adding a glyph leaves it alone.
uint64_t& LayoutGeneration() {
    static uint64_t g = 0;
    return g;
}

// Fonts by name. A null entry records a failed load, so that name is not tried again until the
// cache is cleared.
std::map<std::string, std::shared_ptr<Font>>& Cache() {
    static std::map<std::string, std::shared_ptr<Font>> c;
    return c;
}

constexpr uint32_t kReplacement = 0xFFFD;

/// A fallback face shared by every font; its file is read on first need.
struct FallbackFace {
    std::string path;
    std::vector<uint8_t> data;
    stbtt_fontinfo info{};
    // `tried` is set even when reading fails, so a missing file costs one attempt and one warning.
    bool tried = false, ok = false;
};

std::vector<std::string>& FallbackPaths() {
    static std::vector<std::string> paths;
    return paths;
}

// Each face has its own allocation because a resolved Source keeps the address of its `info`.
std::vector<std::unique_ptr<FallbackFace>>& Fallbacks() {
    static std::vector<std::unique_ptr<FallbackFace>> faces;
    return faces;
}

const stbtt_fontinfo* Loaded(FallbackFace& f) {
    if (!f.tried) {
        f.tried = true;
        std::ifstream in(f.path, std::ios::binary);
        if (in) f.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // Index 0 takes the first font of a collection file; an empty file or unknown format gives
        // -1 and counts as unreadable.
        const int offset = f.data.empty() ? -1 : stbtt_GetFontOffsetForIndex(f.data.data(), 0);
        f.ok = offset >= 0 && stbtt_InitFont(&f.info, f.data.data(), offset);
        if (!f.ok) {
            f.data.clear();
            Log::Warning("font fallback: cannot read " + f.path +
                         " (install fonts-droid-fallback or set fallbackFont); characters the UI font lacks "
                         "show as a replacement mark");
        } else {
            Log::Detail("font fallback: " + f.path);
        }
    }
    return f.ok ? &f.info : nullptr;
}
}  // namespace

Font::~Font() = default;

void Font::SetFontsFolder(const std::string& folder) {
    if (folder != Folder()) Cache().clear();
    Folder() = folder;
}

const std::string& Font::FontsFolder() {
    return Folder();
}

void Font::SetFallbackFiles(std::vector<std::string> paths) {
    if (paths == FallbackPaths()) return;
    Cache().clear();  // glyphs already placed may have come from the old fallbacks
    Fallbacks().clear();
    for (const std::string& path : paths) {
        Fallbacks().push_back(std::make_unique<FallbackFace>());
        Fallbacks().back()->path = path;
    }
    FallbackPaths() = std::move(paths);
}

const std::vector<std::string>& Font::FallbackFiles() {
    return FallbackPaths();
}

// Tries the font's own face, then the fallbacks in their given order, then U+FFFD. Glyph index 0
// means the face lacks the character. The answer is remembered per codepoint, so later fallbacks
// are opened only when a character gets that far.
Font::Source Font::Resolve(uint32_t codepoint) const {
    if (auto it = sources.find(codepoint); it != sources.end()) return it->second;
    Source found{&face->info, stbtt_FindGlyphIndex(&face->info, static_cast<int>(codepoint)), false};
    if (found.glyph == 0) {
        for (auto& fallback : Fallbacks()) {
            const stbtt_fontinfo* info = Loaded(*fallback);
            const int glyph = info ? stbtt_FindGlyphIndex(info, static_cast<int>(codepoint)) : 0;
            if (glyph != 0) {
                found = {info, glyph, false};
                break;
            }
        }
    }
    // In no face: one replacement mark, not the face's empty box.
    if (found.glyph == 0 && codepoint != kReplacement) {
        // Recurses once at most, since the condition above excludes kReplacement itself. The mark
        // is set on this copy, so the remembered entry of U+FFFD stays unmarked.
        found = Resolve(kReplacement);
        found.replaced = true;
    }
    if (sources.size() > 100000) sources.clear();  // bounded, as the advances are
    sources.emplace(codepoint, found);
    return found;
}

// Extra stroke width in pixels for a fallback glyph inside a font named Bold; the font's own
// glyphs get 0. It is about a 25th of the size, at least 1: size 12 gives max(1, 24 / 25) = 1,
// size 38 gives 50 / 25 = 2.
int Font::Embolden(const Source& src, int pixelSize) const {
    if (src.info == &face->info || faceName.find("Bold") == std::string::npos) return 0;
    return std::max(1, (pixelSize + 12) / 25);
}

bool Font::HasGlyph(uint32_t codepoint) const {
    return !Resolve(codepoint).replaced;
}

std::shared_ptr<Font> Font::Get(const std::string& name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const std::string path = Folder() + "/" + name + ".ttf";
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes;
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::shared_ptr<Font> font(new Font());
    font->faceName = name;
    // The bytes move into the font before stbtt_InitFont, which keeps a pointer to them instead of
    // a copy.
    font->fileData = std::move(bytes);
    font->face = std::make_unique<Face>();
    const int offset = font->fileData.empty() ? -1 : stbtt_GetFontOffsetForIndex(font->fileData.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font->face->info, font->fileData.data(), offset)) {
        Log::Error("font \"" + name + "\": cannot read " + path +
                   " (install fonts-dejavu-core or set fontsFolder)");
        cache[name] = nullptr;  // logged once; texts with this font draw nothing
        return nullptr;
    }
    stbtt_GetFontVMetrics(&font->face->info, &font->face->ascent, &font->face->descent, &font->face->lineGap);
    font->ResetAtlas();
    cache[name] = font;
    return font;
}

// The size is that of the em square, not of ascent plus descent: with 2048 units per em and an
// ascent of 1536, size 32 gives 1536 / 64 = 24 pixels.
float Font::Ascent(int pixelSize) const {
    return face->ascent * stbtt_ScaleForMappingEmToPixels(&face->info, static_cast<float>(pixelSize));
}

float Font::Descent(int pixelSize) const {
    // Font files store the descent as negative below the baseline; callers get a positive
    // distance.
    return -face->descent * stbtt_ScaleForMappingEmToPixels(&face->info, static_cast<float>(pixelSize));
}

float Font::LineHeight(int pixelSize) const {
    return (face->ascent - face->descent + face->lineGap) *
           stbtt_ScaleForMappingEmToPixels(&face->info, static_cast<float>(pixelSize));
}

float Font::Advance(uint32_t codepoint, uint32_t next, int pixelSize) const {
    // Packs 21 bits of codepoint, 21 of the next one and 12 of size, enough for all of Unicode and
    // sizes up to 4095. A next of 0x56 at size 20 fills the low bits with 0x56014.
    const uint64_t key = (static_cast<uint64_t>(codepoint & 0x1FFFFF) << 33) |
                         (static_cast<uint64_t>(next & 0x1FFFFF) << 12) |
                         static_cast<uint64_t>(pixelSize & 0xFFF);
    if (auto it = advances.find(key); it != advances.end()) return it->second;
    const Source src = Resolve(codepoint);
    const auto* info = static_cast<const stbtt_fontinfo*>(src.info);
    const float s = stbtt_ScaleForMappingEmToPixels(info, static_cast<float>(pixelSize));
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(info, src.glyph, &adv, &lsb);
    int kern = 0;
    if (next) {
        // Kerning pairs are a face's own: only between two glyphs of one face.
        const Source after = Resolve(next);
        if (after.info == src.info) kern = stbtt_GetGlyphKernAdvance(info, src.glyph, after.glyph);
    }
    // Kerning is in font units and usually negative, while the emboldening is already in pixels.
    // An advance of 1024 with kerning -64 at scale 1/64 gives 15, plus 1 for a widened glyph: 16.
    const float a = (adv + kern) * s + static_cast<float>(Embolden(src, pixelSize));
    if (advances.size() > 200000) advances.clear();  // bounded: a long session of changing texts
    advances.emplace(key, a);
    return a;
}

// Leaves `glyphs` alone, so a caller with placed glyphs must clear them first. `face` must exist,
// as the packer lives in it.
void Font::ResetAtlas() {
    atlasImage = Image(kStartSize, kStartSize);
    // Colour is white everywhere and coverage lives in alpha, so filtering at a glyph's edge
    // cannot mix in a dark colour.
    for (size_t i = 0; i < atlasImage.pixels.size(); i += 4) {
        atlasImage.pixels[i] = atlasImage.pixels[i + 1] = atlasImage.pixels[i + 2] = 255;
    }
    // A 4 × 4 opaque block at the top-left for solid quads (carets); filtering stays inside it.
    for (int y = 0; y < kSolid; ++y) {
        for (int x = 0; x < kSolid; ++x)
            atlasImage.pixels[(static_cast<size_t>(y) * atlasImage.width + x) * 4 + 3] = 255;
    }
    RestartPacker(0);
    int x = 0, y = 0;
    Place(kSolid, kSolid, x, y);  // the first rectangle goes to the corner: the opaque block
    ++version;
    ++LayoutGeneration();
}

uint64_t Font::AtlasLayoutGeneration() {
    return LayoutGeneration();
}

// The centre of the opaque block, with v counted from the bottom. At height 512 v is 1 - 2/512, at
// 1024 it is 1 - 2/1024, so it must be read again after the atlas grows.
Vector2 Font::SolidUv() const {
    const float c = kSolid * 0.5f;
    return {c / static_cast<float>(atlasImage.width), 1.0f - c / static_cast<float>(atlasImage.height)};
}

void Font::RestartPacker(int usedRows) {
    // One node per pixel of width is what stb_rect_pack needs to never run out of nodes.
    face->nodes.assign(static_cast<size_t>(atlasImage.width), stbrp_node{});
    stbrp_init_target(&face->packer, atlasImage.width, atlasImage.height, face->nodes.data(),
                      atlasImage.width);
    if (usedRows > 0) {
        // The rows already filled become one taken rectangle across the whole width.
        stbrp_rect taken{};
        taken.w = atlasImage.width;
        taken.h = usedRows;
        stbrp_pack_rects(&face->packer, &taken, 1);
    }
}

// Reserves the padding along with the glyph: 10 × 12 takes 11 × 13. On false, x and y are
// untouched and the caller must make room.
bool Font::Place(int w, int h, int& x, int& y) {
    // Glyphs arrive one at a time and in many sizes: skyline packing keeps the gaps small.
    stbrp_rect r{};
    r.w = w + kPadding;
    r.h = h + kPadding;
    stbrp_pack_rects(&face->packer, &r, 1);
    if (!r.was_packed) return false;
    x = r.x;
    y = r.y;
    return true;
}

void Font::Grow() {
    // Double the height, keeping the rows already packed where they are.
    Image bigger(atlasImage.width, atlasImage.height * 2);
    for (size_t i = 0; i < bigger.pixels.size(); i += 4)
        bigger.pixels[i] = bigger.pixels[i + 1] = bigger.pixels[i + 2] = 255;
    // The width is unchanged, so the old pixels are exactly the first rows of the new image and
    // every atlasX and atlasY stays valid.
    std::memcpy(bigger.pixels.data(), atlasImage.pixels.data(), atlasImage.pixels.size());
    const int usedRows = atlasImage.height;
    atlasImage = std::move(bigger);
    RestartPacker(usedRows);
    ++version;
    ++LayoutGeneration();
}

// Returns null for a size of 0 or less, or a glyph too big for an empty atlas. The pointer leads
// into `glyphs`, so it lasts only until a later call finds the atlas full and clears it.
const Glyph* Font::GetGlyph(uint32_t codepoint, int pixelSize) {
    if (pixelSize <= 0) return nullptr;
    const auto key = std::make_pair(codepoint, pixelSize);
    if (auto it = glyphs.find(key); it != glyphs.end()) return &it->second;
    const Source src = Resolve(codepoint);
    const auto* info = static_cast<const stbtt_fontinfo*>(src.info);
    const float s = stbtt_ScaleForMappingEmToPixels(info, static_cast<float>(pixelSize));
    Glyph g;
    stbtt_GetGlyphBitmapBox(info, src.glyph, s, s, &g.x0, &g.y0, &g.x1, &g.y1);
    g.advance = Advance(codepoint, 0, pixelSize);
    // `drawn` keeps the width stb rasterises; the box is then widened to the right for the thicker
    // strokes.
    const int drawn = g.x1 - g.x0, bolder = Embolden(src, pixelSize);
    g.x1 += bolder;
    const int w = g.x1 - g.x0, h = g.y1 - g.y0;
    // Blank characters such as the space have an empty box: they take no atlas room but are still
    // remembered for their advance.
    if (w > 0 && h > 0) {
        int x = 0, y = 0;
        while (!Place(w, h, x, y)) {
            if (atlasImage.height >= kMaxSize) {
                // Full: start again empty; glyphs in use are rasterised again on demand.
                Log::Warning("font \"" + faceName + "\": glyph atlas full, cleared");
                glyphs.clear();
                ResetAtlas();
                // Ends the loop for glyphs that could never fit: the width never grows, so with
                // padding a glyph 512 wide would need 513.
                if (w + kPadding > kStartSize || h + kPadding > kStartSize) return nullptr;
            } else {
                Grow();
            }
        }
        std::vector<uint8_t> bitmap(static_cast<size_t>(drawn) * h);
        if (drawn > 0) stbtt_MakeGlyphBitmap(info, bitmap.data(), drawn, h, drawn, s, s, src.glyph);
        for (int row = 0; row < h; ++row) {
            for (int col = 0; col < w; ++col) {
                // Widened strokes: each pixel takes the strongest of the `bolder` pixels left of it.
                uint8_t v = 0;
                // Stopping at drawn - 1 keeps the added columns inside the bitmap. With drawn 3
                // and bolder 1, a row of 0, 200, 0 becomes 0, 200, 200, 0.
                for (int k = std::max(0, col - bolder); k <= std::min(col, drawn - 1); ++k)
                    v = std::max(v, bitmap[static_cast<size_t>(row) * drawn + k]);
                atlasImage.pixels[(static_cast<size_t>(y + row) * atlasImage.width + x + col) * 4 + 3] = v;
            }
        }
        g.atlasX = x;
        g.atlasY = y;
        // Only the pixels changed, not the layout, so the texture needs an upload but existing
        // coordinates hold.
        ++version;
    }
    return &glyphs.emplace(key, g).first->second;
}

// Uploads at most once per call, however many glyphs were added since the last one. Glyphs must be
// requested before this call for their pixels to be in the texture.
std::shared_ptr<Texture> Font::AtlasTexture() {
    if (!texture) {
        // Text at its exact pixel size maps atlas texels one to one: no mipmaps.
        texture = Texture::FromImage(atlasImage, "font:" + faceName, FilterMode::Bilinear,
                                     TextureWrapMode::Clamp, false);
        textureVersion = version;
    } else if (textureVersion != version) {
        texture->SetPixels(atlasImage);
        textureVersion = version;
    }
    return texture;
}

}  // namespace engine
