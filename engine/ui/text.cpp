// Text: line breaking, alignment and glyph quads.
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/utf8.h"

namespace engine {

namespace {
float Width(const Font& f, const std::vector<uint32_t>& cps, size_t begin, size_t end, int px) {
    // Trailing spaces at a break take no room.
    while (end > begin && cps[end - 1] == ' ') --end;
    float w = 0;
    for (size_t i = begin; i < end; ++i) w += f.Advance(cps[i], i + 1 < end ? cps[i + 1] : 0, px);
    return w;
}
}  // namespace

std::shared_ptr<Font> Text::face() const {
    const char* suffix = "";
    switch (fontStyle) {
        case FontStyle::Normal:
            break;
        case FontStyle::Bold:
            suffix = "-Bold";
            break;
        case FontStyle::Italic:
            suffix = "-Oblique";
            break;
        case FontStyle::BoldAndItalic:
            suffix = "-BoldOblique";
            break;
    }
    if (*suffix && font.find('-') == std::string::npos) {
        if (auto styled = Font::Get(font + suffix)) return styled;
    }
    return Font::Get(font);
}

std::vector<Text::Line> Text::BreakLines(const Font& f, const std::vector<uint32_t>& cps, int px,
                                         float maxWidth) {
    std::vector<Line> lines;
    size_t begin = 0;
    size_t lastSpace = std::string::npos;
    float width = 0;
    for (size_t i = 0; i <= cps.size(); ++i) {
        if (i == cps.size() || cps[i] == '\n') {
            lines.push_back({begin, i, Width(f, cps, begin, i, px)});
            begin = i + 1;
            lastSpace = std::string::npos;
            width = 0;
            continue;
        }
        const float adv = f.Advance(cps[i], 0, px);
        if (maxWidth > 0 && cps[i] != ' ' && width + adv > maxWidth && i > begin) {
            // Break after the last space of the line, or (one long word) before this character.
            const size_t end = lastSpace != std::string::npos ? lastSpace : i;
            lines.push_back({begin, end, Width(f, cps, begin, end, px)});
            begin = lastSpace != std::string::npos ? lastSpace + 1 : i;
            while (begin < i && cps[begin] == ' ') ++begin;
            lastSpace = std::string::npos;
            width = 0;
            for (size_t k = begin; k < i; ++k) width += f.Advance(cps[k], 0, px);
        }
        if (cps[i] == ' ') lastSpace = i;
        width += adv;
    }
    return lines;
}

float Text::CurrentScale() const {
    const Canvas* c = canvas();
    return c && c->scaleFactor() > 0 ? c->scaleFactor() : 1.0f;
}

int Text::PixelSize(float scale) const {
    return std::max(1, static_cast<int>(std::lround(fontSize * scale)));
}

namespace {
/// Every line within `rectW` pixels and no word cut inside (a cut means the word alone is too wide).
bool LinesWithinWidth(const std::vector<uint32_t>& cps, const std::vector<Text::Line>& lines, float rectW) {
    for (const Text::Line& l : lines) {
        const bool cutWord = l.end < cps.size() && cps[l.end] != ' ' && cps[l.end] != '\n';
        if (l.width > rectW + 0.5f || cutWord) return false;
    }
    return true;
}
}  // namespace

float Text::BlockHeight(const Font& f, int px, size_t lineCount) const {
    return f.LineHeight(px) * (1 + (static_cast<float>(lineCount) - 1) * lineSpacing);
}

int Text::LayoutPixelSize(const Font& f, const std::vector<uint32_t>& cps, float scale, float rectW,
                          float rectH) const {
    if (!resizeTextForBestFit) return PixelSize(scale);
    const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    const int smallest = std::max(1, std::min(resizeTextMinSize, resizeTextMaxSize));
    int px = 1;
    for (int size = std::max(smallest, resizeTextMaxSize); size >= smallest; --size) {
        px = std::max(1, static_cast<int>(std::lround(size * scale)));
        const std::vector<Line> lines = BreakLines(f, cps, px, wrap ? rectW : 0);
        if (LinesWithinWidth(cps, lines, rectW) && BlockHeight(f, px, lines.size()) <= rectH + 0.5f) break;
    }
    return px;  // the smallest size when nothing fits
}

bool Text::ShowsWhole() const {
    auto f = face();
    const RectTransform* rt = rectTransform();
    if (!f || !rt || text.empty()) return true;
    const float scale = CurrentScale();
    const float rectW = rt->rect().width * scale, rectH = rt->rect().height * scale;
    const std::vector<uint32_t> cps = DecodeUtf8(text);
    const int px = LayoutPixelSize(*f, cps, scale, rectW, rectH);
    const std::vector<Line> lines =
        BreakLines(*f, cps, px, horizontalOverflow == HorizontalWrapMode::Wrap ? rectW : 0);
    if (!LinesWithinWidth(cps, lines, rectW)) return false;
    // Truncation drops whole lines below the box; the first line always shows.
    return verticalOverflow == VerticalWrapMode::Overflow || lines.size() == 1 ||
           BlockHeight(*f, px, lines.size()) <= rectH + 0.5f;
}

float Text::preferredWidth() const {
    auto f = face();
    if (!f) return 0;
    const float scale = CurrentScale();
    float w = 0;
    for (const Line& l : BreakLines(*f, DecodeUtf8(text), PixelSize(scale), 0)) w = std::max(w, l.width);
    return w / scale;
}

int Text::LineCount() const {
    auto f = face();
    if (!f) return 0;
    const float scale = CurrentScale();
    const RectTransform* rt = rectTransform();
    const float maxWidth =
        horizontalOverflow == HorizontalWrapMode::Wrap && rt ? rt->rect().width * scale : 0;
    return static_cast<int>(BreakLines(*f, DecodeUtf8(text), PixelSize(scale), maxWidth).size());
}

float Text::preferredHeight() const {
    auto f = face();
    if (!f || text.empty()) return 0;
    const float scale = CurrentScale();
    const int px = PixelSize(scale);
    const int n = LineCount();
    return (f->LineHeight(px) + (n - 1) * f->LineHeight(px) * lineSpacing) / scale;
}

std::shared_ptr<Texture> Text::mainTexture() const {
    auto f = face();
    return f ? f->AtlasTexture() : nullptr;
}

void Text::PopulateMesh(UiMesh& mesh, const GraphicContext& ctx) {
    mesh.Clear();
    const RectTransform* rt = rectTransform();
    auto f = face();
    if (!rt || !f || (text.empty() && !caretShown)) return;
    const float scale = ctx.scaleFactor > 0 ? ctx.scaleFactor : 1.0f;
    const Rect r = rt->rect();
    MeshKey key{text,
                f.get(),
                fontSize,
                fontStyle,
                alignment,
                horizontalOverflow,
                verticalOverflow,
                lineSpacing,
                scale,
                resizeTextForBestFit,
                resizeTextMinSize,
                resizeTextMaxSize,
                r,
                VertexColor(),
                caretTint,
                caretShown,
                caretPixels,
                Font::AtlasLayoutGeneration()};
    if (cacheValid && key == cachedKey) {
        mesh.vertices = cachedVertices;
        return;
    }
    BuildMesh(mesh, f, r, scale);
    // Building may have grown the atlas; the next frame then builds once more and caches that.
    cachedKey = std::move(key);
    cachedKey.atlasGeneration = Font::AtlasLayoutGeneration();
    cachedVertices = mesh.vertices;
    cacheValid = true;
}

void Text::BuildMesh(UiMesh& mesh, const std::shared_ptr<Font>& f, const Rect& r, float scale) {
    // Lay out in screen pixels (so glyph boxes land on whole pixels), then back to canvas units.
    const float rectW = r.width * scale, rectH = r.height * scale;
    const std::vector<uint32_t> cps = DecodeUtf8(text);
    const int px = LayoutPixelSize(*f, cps, scale, rectW, rectH);
    std::vector<Line> lines =
        BreakLines(*f, cps, px, horizontalOverflow == HorizontalWrapMode::Wrap ? rectW : 0);
    const float lineHeight = f->LineHeight(px);
    const float step = lineHeight * lineSpacing;
    if (verticalOverflow == VerticalWrapMode::Truncate && lines.size() > 1) {
        // Keep the lines that fit whole (the first one always shows).
        size_t keep = 1;
        while (keep < lines.size() && lineHeight + keep * step <= rectH + 0.5f) ++keep;
        lines.resize(keep);
    }
    const float blockH = BlockHeight(*f, px, lines.size());
    const int a = static_cast<int>(alignment);
    const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    float top = 0;                          // block top, pixels from the rectangle's top edge downwards
    if (row == 1) top = (rectH - blockH) * 0.5f;
    if (row == 2) top = rectH - blockH;
    const float ascent = f->Ascent(px);
    const float extraLeading = (lineHeight - ascent - f->Descent(px)) * 0.5f;
    const float inv = 1.0f / scale;
    const Color col = VertexColor();
    struct Quad {
        float x0, y0, x1, y1;
        int ax, ay, aw, ah;
    };
    std::vector<Quad> quads;
    float caretX = 0, caretBaseline = 0;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        float pen = 0;
        if (column == 1) pen = (rectW - l.width) * 0.5f;
        if (column == 2) pen = rectW - l.width;
        pen = std::round(pen);
        const float baseline = std::round(top + extraLeading + ascent + li * step);  // down from the top edge
        for (size_t i = l.begin; i < l.end; ++i) {
            const Glyph* gp = f->GetGlyph(cps[i], px);
            if (!gp) continue;
            const Glyph g = *gp;  // copied: a later glyph may grow the atlas
            if (g.x1 > g.x0 && g.y1 > g.y0) {
                quads.push_back({pen + g.x0, baseline + g.y0, pen + g.x1, baseline + g.y1, g.atlasX, g.atlasY,
                                 g.x1 - g.x0, g.y1 - g.y0});
            }
            pen += f->Advance(cps[i], i + 1 < l.end ? cps[i + 1] : 0, px);
        }
        caretX = pen;
        caretBaseline = baseline;
    }
    // Atlas coordinates are read after every glyph is in, so a grown atlas maps them right.
    const Image& atlas = f->atlas();
    const float aw = static_cast<float>(atlas.width), ah = static_cast<float>(atlas.height);
    for (const Quad& q : quads) {
        // Pixels down from the top edge → canvas units up from the pivot.
        const Vector2 min(r.xMin() + q.x0 * inv, r.yMax() - q.y1 * inv);
        const Vector2 max(r.xMin() + q.x1 * inv, r.yMax() - q.y0 * inv);
        // Texture v runs up from the bottom row; atlas rows count down from the top.
        const Vector2 uvMin(q.ax / aw, 1.0f - (q.ay + q.ah) / ah);
        const Vector2 uvMax((q.ax + q.aw) / aw, 1.0f - q.ay / ah);
        mesh.AddQuad(min, max, uvMin, uvMax, col);
    }
    if (caretShown) {
        // A bar from the descent to the ascent after the last character, sampling the
        // atlas's opaque block so it draws in the same batch as the glyphs.
        const Vector2 min(r.xMin() + caretX * inv, r.yMax() - (caretBaseline + f->Descent(px)) * inv);
        const Vector2 max(r.xMin() + (caretX + std::max(1.0f, caretPixels * scale)) * inv,
                          r.yMax() - (caretBaseline - ascent) * inv);
        const Vector2 solid = f->SolidUv();
        Color cc = caretTint;
        cc.a *= col.a;
        mesh.AddQuad(min, max, solid, solid, cc);
    }
}

}  // namespace engine
