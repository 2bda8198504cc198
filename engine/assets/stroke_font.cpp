// StrokeFont: glyph polylines and their layout.
//
// Each glyph is a string of strokes separated by '|'; a stroke is a list of
// "x,y" grid points (x 0..4 right, y 0..6 down). Corners are chamfered by
// design, which reads as an arcade display face.
#include "engine/assets/stroke_font.h"


namespace engine {
namespace {

// Turns text into line segments stamped into a DistanceField. AddText places one fixed-width cell
// per byte and hands each character to AddGlyph, which looks up its stroke string, parses the grid
// points and adds a segment between neighbours. Cap height sets the scale: one grid unit is cap /
// 6 pixels. TextWidth uses the same advance as AddText, so measured and drawn text agree.
constexpr float kGlyphWidth = 4.0f;
constexpr float kGlyphHeight = 6.0f;
constexpr float kAdvance = 5.6f;  // grid units from one glyph to the next

// Returns the stroke string, or null for a character the font lacks; expects upper case. The
// strings may hold only digits, dots, commas, spaces and bars: ReadNumber steps over nothing else,
// so another character would keep the loop in AddGlyph from ending.
const char* GlyphStrokes(char c) {
    switch (c) {
        case 'A': return "0,6 0,2 2,0 4,2 4,6|0,3.6 4,3.6";
        case 'B': return "0,3 3,3 4,4 4,5 3,6 0,6 0,0 3,0 4,1 4,2 3,3";
        case 'C': return "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5";
        case 'D': return "0,0 2.5,0 4,1.5 4,4.5 2.5,6 0,6 0,0";
        case 'E': return "4,0 0,0 0,6 4,6|0,3 3,3";
        case 'F': return "4,0 0,0 0,6|0,3 3,3";
        case 'G': return "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5 4,3.4 2.2,3.4";
        case 'H': return "0,0 0,6|4,0 4,6|0,3 4,3";
        case 'I': return "1,0 3,0|2,0 2,6|1,6 3,6";
        case 'J': return "4,0 4,5 3,6 1,6 0,5";
        case 'K': return "0,0 0,6|4,0 1,3 0,3|1,3 4,6";
        case 'L': return "0,0 0,6 4,6";
        case 'M': return "0,6 0,0 2,3 4,0 4,6";
        case 'N': return "0,6 0,0 4,6 4,0";
        case 'O': return "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0";
        case 'P': return "0,6 0,0 3,0 4,1 4,2 3,3 0,3";
        case 'Q': return "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0|2.5,4.5 4,6";
        case 'R': return "0,6 0,0 3,0 4,1 4,2 3,3 0,3|2,3 4,6";
        case 'S': return "4,1 3,0 1,0 0,1 0,2 1,3 3,3 4,4 4,5 3,6 1,6 0,5";
        case 'T': return "0,0 4,0|2,0 2,6";
        case 'U': return "0,0 0,5 1,6 3,6 4,5 4,0";
        case 'V': return "0,0 2,6 4,0";
        case 'W': return "0,0 1,6 2,3 3,6 4,0";
        case 'X': return "0,0 4,6|4,0 0,6";
        case 'Y': return "0,0 2,3 4,0|2,3 2,6";
        case 'Z': return "0,0 4,0 0,6 4,6";
        case '0': return "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0|3.2,1.2 0.8,4.8";
        case '1': return "0.8,1.4 2.2,0 2.2,6|0.8,6 3.6,6";
        case '2': return "0,1 1,0 3,0 4,1 4,2 0,6 4,6";
        case '3': return "0,1 1,0 3,0 4,1 4,2 3,3 1.6,3|3,3 4,4 4,5 3,6 1,6 0,5";
        case '4': return "3,6 3,0 0,4.2 4,4.2";
        case '5': return "4,0 0,0 0,3 3,3 4,4 4,5 3,6 1,6 0,5";
        case '6': return "3.6,0 1,0 0,1 0,5 1,6 3,6 4,5 4,4 3,3 0,3";
        case '7': return "0,0 4,0 1.4,6";
        case '8': return "1,3 0,2 0,1 1,0 3,0 4,1 4,2 3,3 1,3 0,4 0,5 1,6 3,6 4,5 4,4 3,3";
        case '9': return "0.4,6 3,6 4,5 4,1 3,0 1,0 0,1 0,2 1,3 4,3";
        // Sits below the baseline at y 6, so a positive slant shifts it slightly left instead of
        // right.
        case '_': return "0,6.4 4,6.4";
        case '-': return "1,3 3,3";
        // Two equal points make a zero-length stroke, which is drawn as a round dot.
        case '.': return "2,6 2,6";
        case ':': return "2,1.8 2,1.8|2,5 2,5";
        case '!': return "2,0 2,4|2,6 2,6";
        case '#': return "1.2,0 0.8,6|3.2,0 2.8,6|0,2 4,2|0,4 4,4";
        // Empty but not null: a space stamps nothing yet counts as a known glyph, so AddText does
        // not replace it.
        case ' ': return "";
        default: return nullptr;
    }
}

/// Reads a non-negative decimal like "3" or "4.5" and advances `s` past it.
/// Our own parser: strtof follows the C locale, whose decimal mark may not be '.'.
float ReadNumber(const char*& s) {
    float v = 0;
    while (*s >= '0' && *s <= '9') v = v * 10 + static_cast<float>(*s++ - '0');
    if (*s == '.') {
        ++s;
        // Weight of the next decimal digit, a tenth of the last: "3.4" gives 3, then adds 4 × 0.1.
        float scale = 0.1f;
        while (*s >= '0' && *s <= '9') v += static_cast<float>(*s++ - '0') * scale, scale *= 0.1f;
    }
    return v;
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

float StrokeFont::TextWidth(std::string_view text, float cap) {
    // Without this, size() - 1 would wrap around to a huge unsigned number.
    if (text.empty()) return 0;
    const float unit = cap / kGlyphHeight;
    // The last glyph adds its width, not a full advance: three characters at cap 12 have a unit of
    // 2, so (2 × 5.6 + 4) × 2 = 30.4 pixels.
    return (static_cast<float>(text.size() - 1) * kAdvance + kGlyphWidth) * unit;
}

bool StrokeFont::AddGlyph(DistanceField& field, char c, tex::V2 origin, float cap, float slant) {
    const char* s = GlyphStrokes(Upper(c));
    if (!s) return false;
    const float unit = cap / kGlyphHeight;
    auto toPixel = [&](float gx, float gy) {
        // The shear grows with height above the baseline: at y 6 it is zero, at y 0 it is cap ×
        // slant, so slanted text keeps its feet in place.
        return tex::V2{origin.x + gx * unit + (kGlyphHeight - gy) * unit * slant, origin.y + gy * unit};
    };
    int points = 0;  // in the current stroke
    tex::V2 prev;
    while (*s) {
        if (*s == '|' || *s == ' ') {
            // A bar resets the count, so the next point starts afresh instead of being joined to
            // the previous stroke.
            if (*s == '|') points = 0;
            ++s;
            continue;
        }
        const float gx = ReadNumber(s);
        if (*s == ',') ++s;
        const float gy = ReadNumber(s);
        const tex::V2 p = toPixel(gx, gy);
        field.AddSegment(points > 0 ? prev : p, p);  // a stroke's first point stamps a dot
        prev = p;
        ++points;
    }
    return true;
}

void StrokeFont::AddText(DistanceField& field, std::string_view text, tex::V2 origin, float cap, float slant) {
    const float unit = cap / kGlyphHeight;
    for (size_t i = 0; i < text.size(); ++i) {
        const tex::V2 at{origin.x + static_cast<float>(i) * kAdvance * unit, origin.y};
        // AddGlyph stamps nothing when it returns false, so the '#' lands in an empty cell. The
        // table must keep '#', as this second result is not checked.
        if (!AddGlyph(field, text[i], at, cap, slant)) AddGlyph(field, '#', at, cap, slant);
    }
}

}  // namespace engine
