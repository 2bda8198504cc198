// Submission checks and name cleaning.
#include "server/src/submission.h"

#include <vector>

namespace scores {
namespace {

// Decodes one UTF-8 sequence at s[i]; returns its length, or 0 when the bytes
// there are not a valid sequence (overlong forms, surrogates and code points
// above U+10FFFF are invalid). `cp` receives the code point.
std::size_t DecodeUtf8(std::string_view s, std::size_t i, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    std::size_t len;
    char32_t min;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + len > s.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

struct Range {
    char32_t first, last;
};

// Unicode's format characters (general category Cf): bidi embeddings,
// overrides, isolates and marks, zero-width spaces and joiners, invisible
// operators, the byte order mark, interlinear annotation, tags, and a few
// script-specific invisible marks. The Hangul fillers draw nothing either.
constexpr Range kInvisible[] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
    {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x115F, 0x1160},   {0x180E, 0x180E},   {0x200B, 0x200F},
    {0x202A, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},   {0x3164, 0x3164},   {0xFEFF, 0xFEFF},
    {0xFFA0, 0xFFA0},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F},
    {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
};

bool IsInvisible(char32_t cp) {
    for (const Range& r : kInvisible)
        if (cp >= r.first && cp <= r.last) return true;
    return false;
}

// The 66 code points Unicode never assigns: U+FDD0..U+FDEF and the last two of every plane.
bool IsNoncharacter(char32_t cp) { return (cp >= 0xFDD0 && cp <= 0xFDEF) || (cp & 0xFFFE) == 0xFFFE; }

bool IsDropped(char32_t cp) {
    return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F)  // control characters, CR and LF among them
           || cp == U',' || cp == 0x2028 || cp == 0x2029           // field and line separators
           || IsInvisible(cp) || IsNoncharacter(cp);
}

bool IsSpace(char32_t cp) {
    return cp == U' ' || cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x202F ||
           cp == 0x205F || cp == 0x3000;
}

struct Character {
    char32_t cp;
    std::string_view bytes;
};

}  // namespace

std::optional<std::int32_t> ParseNonNegative(std::string_view text) {
    if (text.empty() || text.size() > 10) return std::nullopt;
    std::int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v > 2147483647) return std::nullopt;
    return static_cast<std::int32_t>(v);
}

bool IsPlayerId(std::string_view uid) {
    if (uid.size() != kPlayerIdLength) return false;
    for (char c : uid)
        if (kPlayerIdAlphabet.find(c) == std::string_view::npos) return false;
    return true;
}

std::string CleanName(std::string_view name) {
    std::vector<Character> kept;
    for (std::size_t i = 0; i < name.size();) {
        char32_t cp = 0;
        const std::size_t len = DecodeUtf8(name, i, cp);
        if (len == 0) {
            ++i;  // a stray byte: dropped
            continue;
        }
        if (!IsDropped(cp)) kept.push_back({cp, name.substr(i, len)});
        i += len;
    }
    auto trim = [&] {
        while (!kept.empty() && IsSpace(kept.back().cp)) kept.pop_back();
        std::size_t lead = 0;
        while (lead < kept.size() && IsSpace(kept[lead].cp)) ++lead;
        kept.erase(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(lead));
    };
    trim();
    if (kept.size() > kMaxNameCharacters) kept.resize(kMaxNameCharacters);
    trim();
    if (kept.empty()) return kDefaultName;
    std::string out;
    for (const Character& c : kept) out += c.bytes;
    return out;
}

}  // namespace scores
