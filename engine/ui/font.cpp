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

// Loads TrueType faces by name, answers metric queries at a pixel size and rasterises glyphs into
// an atlas image when they are first asked for. Font::Get fills a process-wide cache with one Font
// per name, and that Font keeps the file bytes, the stb state and the atlas together. GetGlyph
// drives the atlas: it reserves room through Place, grows or clears the image when the packer
// refuses, then writes coverage into alpha. Two counters report changes: the per-font version
// tells AtlasTexture to upload again, and the generation shared by all fonts tells callers that
// texture coordinates computed earlier are stale.
struct Font::Face {
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;  ///< font units
    stbrp_context packer{};
    std::vector<stbrp_node> nodes;
};

namespace {
constexpr int kPadding = 1;      // empty pixels right of and below each glyph, so filtering never bleeds
constexpr int kStartSize = 512;  // atlas side at first
constexpr int kMaxSize = 4096;
constexpr int kSolid = 4;  // side of the opaque block

std::string& Folder() {
    static std::string f = "/usr/share/fonts/truetype/dejavu";
    return f;
}

// One counter for all fonts, so a caller compares a single number instead of one per face.
uint64_t& LayoutGeneration() {
    static uint64_t g = 0;
    return g;
}

// A null entry records a face that failed to load and is returned like a hit, so the file is not
// tried again.
std::map<std::string, std::shared_ptr<Font>>& Cache() {
    static std::map<std::string, std::shared_ptr<Font>> c;
    return c;
}
}  // namespace

// Defined here because the unique_ptr needs the complete Face to delete it.
Font::~Font() = default;

// A real change of folder drops failed names too, so they are tried again. Fonts still held
// elsewhere live on through their shared_ptr.
void Font::SetFontsFolder(const std::string& folder) {
    if (folder != Folder()) Cache().clear();
    Folder() = folder;
}

const std::string& Font::FontsFolder() {
    return Folder();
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
    // The bytes must be in their final place before stbtt_InitFont, which keeps a pointer into
    // them; fileData must not change afterwards.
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

float Font::Ascent(int pixelSize) const {
    // The scale is pixels per font unit: with a 2048-unit em at size 16 it is 1/128, so an ascent
    // of 1920 gives 15 pixels.
    return face->ascent * stbtt_ScaleForMappingEmToPixels(&face->info, static_cast<float>(pixelSize));
}

float Font::Descent(int pixelSize) const {
    // Font files store the descent as a negative number, hence the sign change here and the
    // subtraction in LineHeight.
    return -face->descent * stbtt_ScaleForMappingEmToPixels(&face->info, static_cast<float>(pixelSize));
}

float Font::LineHeight(int pixelSize) const {
    return (face->ascent - face->descent + face->lineGap) *
           stbtt_ScaleForMappingEmToPixels(&face->info, static_cast<float>(pixelSize));
}

float Font::Advance(uint32_t codepoint, uint32_t next, int pixelSize) const {
    // Packs the three values into separate bit ranges: codepoint from bit 33, next from bit 12,
    // size in the low 12. 21 bits hold every Unicode code point.
    const uint64_t key = (static_cast<uint64_t>(codepoint & 0x1FFFFF) << 33) |
                         (static_cast<uint64_t>(next & 0x1FFFFF) << 12) |
                         static_cast<uint64_t>(pixelSize & 0xFFF);
    if (auto it = advances.find(key); it != advances.end()) return it->second;
    const float s = stbtt_ScaleForMappingEmToPixels(&face->info, static_cast<float>(pixelSize));
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&face->info, static_cast<int>(codepoint), &adv, &lsb);
    int kern =
        next ? stbtt_GetCodepointKernAdvance(&face->info, static_cast<int>(codepoint), static_cast<int>(next))
             : 0;
    const float a = (adv + kern) * s;
    if (advances.size() > 200000) advances.clear();  // bounded: a long session of changing texts
    advances.emplace(key, a);
    return a;
}

void Font::ResetAtlas() {
    atlasImage = Image(kStartSize, kStartSize);
    for (size_t i = 0; i < atlasImage.pixels.size(); i += 4) {
        // Colour is white even where nothing is drawn, so filtering at a glyph's edge blends
        // coverage only and does not darken it.
        atlasImage.pixels[i] = atlasImage.pixels[i + 1] = atlasImage.pixels[i + 2] = 255;
    }
    // A 4 × 4 opaque block at the top-left for solid quads (carets); filtering stays inside it.
    for (int y = 0; y < kSolid; ++y) {
        for (int x = 0; x < kSolid; ++x)
            atlasImage.pixels[(static_cast<size_t>(y) * atlasImage.width + x) * 4 + 3] = 255;
    }
    RestartPacker(0);
    int x = 0, y = 0;
    // Must follow RestartPacker directly: only an empty packer gives out the corner, where the
    // opaque pixels were just written. The returned position is not needed.
    Place(kSolid, kSolid, x, y);  // the first rectangle goes to the corner: the opaque block
    ++version;
    ++LayoutGeneration();
}

uint64_t Font::AtlasLayoutGeneration() {
    return LayoutGeneration();
}

// Image row 0 is the top while v grows upwards, hence 1 - y. In a 512 × 512 atlas the centre (2,
// 2) gives v = 1 - 2/512; at height 1024 it becomes 1 - 2/1024, so the result must not be kept
// across a growth.
Vector2 Font::SolidUv() const {
    const float c = kSolid * 0.5f;
    return {c / static_cast<float>(atlasImage.width), 1.0f - c / static_cast<float>(atlasImage.height)};
}

void Font::RestartPacker(int usedRows) {
    // One node per pixel of width lets the packer use every column. It keeps a pointer to this
    // array, so the vector must not be resized while the packer is in use.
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
    std::memcpy(bigger.pixels.data(), atlasImage.pixels.data(), atlasImage.pixels.size());
    // The old height counts as fully used: growing from 512 to 1024 leaves rows 512 to 1023 for
    // new glyphs, and gaps left in the old rows are given up. The plain memcpy works because the
    // width is unchanged.
    const int usedRows = atlasImage.height;
    atlasImage = std::move(bigger);
    RestartPacker(usedRows);
    ++version;
    ++LayoutGeneration();
}

// The pointer refers to a map node, so it survives later insertions but dangles once a full atlas
// clears the map; use it before asking for another glyph.
const Glyph* Font::GetGlyph(uint32_t codepoint, int pixelSize) {
    if (pixelSize <= 0) return nullptr;
    const auto key = std::make_pair(codepoint, pixelSize);
    if (auto it = glyphs.find(key); it != glyphs.end()) return &it->second;
    const float s = stbtt_ScaleForMappingEmToPixels(&face->info, static_cast<float>(pixelSize));
    Glyph g;
    stbtt_GetCodepointBitmapBox(&face->info, static_cast<int>(codepoint), s, s, &g.x0, &g.y0, &g.x1, &g.y1);
    g.advance = Advance(codepoint, 0, pixelSize);
    const int w = g.x1 - g.x0, h = g.y1 - g.y0;
    // A glyph without ink, such as a space, takes no atlas room and is stored with its advance
    // alone.
    if (w > 0 && h > 0) {
        int x = 0, y = 0;
        while (!Place(w, h, x, y)) {
            if (atlasImage.height >= kMaxSize) {
                // Full: start again empty; glyphs in use are rasterised again on demand.
                Log::Warning("font \"" + faceName + "\": glyph atlas full, cleared");
                glyphs.clear();
                ResetAtlas();
                // Growth adds height only, so a glyph wider than 511 pixels plus padding can never
                // fit; without this exit the loop would not end.
                if (w + kPadding > kStartSize || h + kPadding > kStartSize) return nullptr;
            } else {
                Grow();
            }
        }
        std::vector<uint8_t> bitmap(static_cast<size_t>(w) * h);
        stbtt_MakeCodepointBitmap(&face->info, bitmap.data(), w, h, w, s, s, static_cast<int>(codepoint));
        for (int row = 0; row < h; ++row) {
            for (int col = 0; col < w; ++col) {
                atlasImage.pixels[(static_cast<size_t>(y + row) * atlasImage.width + x + col) * 4 + 3] =
                    bitmap[static_cast<size_t>(row) * w + col];
            }
        }
        g.atlasX = x;
        g.atlasY = y;
        ++version;
    }
    // Inserted only after placement, since the loop above may have emptied the map.
    return &glyphs.emplace(key, g).first->second;
}

std::shared_ptr<Texture> Font::AtlasTexture() {
    if (!texture) {
        // Text at its exact pixel size maps atlas texels one to one: no mipmaps.
        texture = Texture::FromImage(atlasImage, "font:" + faceName, FilterMode::Bilinear,
                                     TextureWrapMode::Clamp, false);
        // Remembering the uploaded version means many glyphs added between two calls cost one
        // upload, and the same Texture object is refreshed in place.
        textureVersion = version;
    } else if (textureVersion != version) {
        texture->SetPixels(atlasImage);
        textureVersion = version;
    }
    return texture;
}

}  // namespace engine
