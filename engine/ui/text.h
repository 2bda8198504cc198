// Text: a label drawn with a DejaVu face. Lines break at "\n" and, when
// wrapping, between words at the rectangle's width; the block is aligned in
// the rectangle by one of nine anchors. Glyphs are rasterised at the pixel
// size the canvas shows them (fontSize × scaleFactor), so they stay crisp.
// Depends on: graphic.h, font.h, engine/core.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"

namespace engine {

/// Where a text block sits in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
template <>
struct EnumNames<TextAnchor> {
    static constexpr std::array<const char*, 9> names{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                      "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                      "LowerLeft",  "LowerCenter",  "LowerRight"};
};
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
template <>
struct EnumNames<FontStyle> {
    static constexpr std::array<const char*, 4> names{"Normal", "Bold", "Italic", "BoldAndItalic"};
};
enum class HorizontalWrapMode { Wrap, Overflow };
template <>
struct EnumNames<HorizontalWrapMode> {
    static constexpr std::array<const char*, 2> names{"Wrap", "Overflow"};
};
enum class VerticalWrapMode { Truncate, Overflow };
template <>
struct EnumNames<VerticalWrapMode> {
    static constexpr std::array<const char*, 2> names{"Truncate", "Overflow"};
};

class Text : public Graphic {
    ENGINE_COMPONENT(Text, Graphic)
public:
    Text() = default;
    Text(const Text& other) = default;

    std::string text;
    /// Face name in the fonts folder; fontStyle picks its -Bold / -Oblique sibling.
    std::string font = "DejaVuSans";
    /// Em size in canvas units.
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    /// Multiplies the distance between baselines.
    float lineSpacing = 1;
    /// Best fit: the text is drawn at the largest size from resizeTextMaxSize
    /// down to resizeTextMinSize at which it fits its rectangle (whole words,
    /// every line), instead of at fontSize.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    /// Replaces the text.
    void SetText(const std::string& value) { text = value; }
    /// A caret after the last character (input fields show it while focused); not saved.
    void SetCaret(bool visible, const Color& caretColor = Color::Black(), float caretWidth = 2) {
        caretShown = visible, caretTint = caretColor, caretPixels = caretWidth;
    }

    /// The face used (styled if that face exists), or null when none can be read.
    std::shared_ptr<Font> face() const;
    /// Width of the longest line without wrapping, canvas units.
    float preferredWidth() const;
    /// Height of the lines as wrapped at the rectangle's width, canvas units.
    float preferredHeight() const;
    /// The number of lines as laid out in the rectangle now (after wrapping, before truncation).
    int LineCount() const;
    /// True when the text as laid out now shows whole in its rectangle: no word wider than the
    /// box, no line running out at the side, no line dropped below it.
    bool ShowsWhole() const;

    void PopulateMesh(UiMesh& mesh, const GraphicContext& ctx) override;
    std::shared_ptr<Texture> mainTexture() const override;
    bool alphaTexture() const override { return true; }

    /// One laid-out line: code points [begin, end) of the decoded text and its width in pixels.
    struct Line {
        size_t begin = 0, end = 0;
        float width = 0;
    };
    /// Breaks `codepoints` into lines no wider than `maxWidth` pixels (≤ 0: no limit) at `pixelSize`.
    static std::vector<Line> BreakLines(const Font& f, const std::vector<uint32_t>& codepoints, int pixelSize,
                                        float maxWidth);

private:
    bool caretShown = false;
    Color caretTint = Color::Black();
    float caretPixels = 2;
    /// Everything the mesh depends on: a text that did not change since the
    /// last frame reuses its mesh instead of being laid out again.
    struct MeshKey {
        std::string text;
        const Font* face = nullptr;
        int fontSize = 0;
        FontStyle fontStyle = FontStyle::Normal;
        TextAnchor alignment = TextAnchor::UpperLeft;
        HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
        VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
        float lineSpacing = 0, scale = 0;
        bool bestFit = false;
        int bestFitMin = 0, bestFitMax = 0;
        Rect rect;
        Color color, caretTint;
        bool caretShown = false;
        float caretPixels = 0;
        uint64_t atlasGeneration = 0;  ///< glyphs keep their atlas place until the atlas is resized
        bool operator==(const MeshKey&) const = default;
    };
    MeshKey cachedKey;
    std::vector<UiMeshVertex> cachedVertices;
    bool cacheValid = false;
    void BuildMesh(UiMesh& mesh, const std::shared_ptr<Font>& f, const Rect& r, float scale);
    /// The canvas scale this text is shown at (1 without a canvas).
    float CurrentScale() const;
    int PixelSize(float scale) const;
    /// The pixel size the mesh is built at: fontSize's, or the best fit in a rectangle of rectW × rectH
    /// pixels.
    int LayoutPixelSize(const Font& f, const std::vector<uint32_t>& cps, float scale, float rectW,
                        float rectH) const;
    /// Height in pixels of `lineCount` lines at pixel size `px`.
    float BlockHeight(const Font& f, int px, size_t lineCount) const;
};

}  // namespace engine
