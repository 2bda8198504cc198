// Float text: fast_float reads, {fmt} finds the shortest digits, and the
// shape (fixed or exponent) is chosen here as std::to_chars chooses it.
#include "engine/core/float_text.h"

#define FMT_HEADER_ONLY
#include <fast_float/fast_float.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace engine {
namespace {

template <class T>
std::from_chars_result Read(const char* first, const char* last, T& out) {
    T value{};
    const auto r = fast_float::from_chars(first, last, value);
    if (r.ec != std::errc()) return {r.ptr, r.ec};
    // fast_float gives an infinity for a number past the type's range; only a
    // spelled-out "inf" is one.
    const char* p = first;
    if (p != last && *p == '-') ++p;
    const bool spelled = p != last && (std::tolower(static_cast<unsigned char>(*p)) == 'i' ||
                                       std::tolower(static_cast<unsigned char>(*p)) == 'n');
    if (std::isinf(value) && !spelled) return {r.ptr, std::errc::result_out_of_range};
    // ... and a zero for a number too small for it: only a mantissa of zeros is zero.
    const char* mantissaEnd = std::find_if(p, r.ptr, [](char c) { return c == 'e' || c == 'E'; });
    const bool zeroText = std::none_of(p, mantissaEnd, [](char c) { return c >= '1' && c <= '9'; });
    if (value == 0 && !zeroText) return {r.ptr, std::errc::result_out_of_range};
    out = value;
    return {r.ptr, std::errc()};
}

// {fmt}'s "{}" is the shortest round-trip digits; the same digits are laid
// out fixed and with an exponent, and the shorter is kept.
template <class T>
std::string Shape(T value) {
    const std::string text = fmt::format("{}", value);
    size_t i = 0;
    std::string sign;
    if (i < text.size() && text[i] == '-') sign = "-", ++i;
    if (i == text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return text;  // inf, nan
    const size_t e = text.find('e', i);
    const std::string mantissa = text.substr(i, e == std::string::npos ? std::string::npos : e - i);
    long point = 0;  // digits before the decimal point
    std::string digits;
    bool seenPoint = false;
    for (char c : mantissa) {
        if (c == '.') {
            seenPoint = true;
            continue;
        }
        digits += c;
        if (!seenPoint) ++point;
    }
    if (e != std::string::npos) point += std::strtol(text.c_str() + e + 1, nullptr, 10);
    size_t lead = 0;
    while (lead < digits.size() && digits[lead] == '0') ++lead;
    if (lead == digits.size()) return text;  // zero keeps {fmt}'s "0" / "-0"
    digits.erase(0, lead);
    point -= static_cast<long>(lead);
    while (digits.back() == '0') digits.pop_back();
    const long n = static_cast<long>(digits.size());

    std::string fixed;
    if (point <= 0) {
        fixed = "0." + std::string(static_cast<size_t>(-point), '0') + digits;
    } else if (point >= n) {
        fixed = std::string(static_cast<size_t>(point), '0');  // a whole number: exact digits below
    } else {
        fixed = digits.substr(0, static_cast<size_t>(point)) + "." + digits.substr(static_cast<size_t>(point));
    }
    const long exponent = point - 1;
    std::string scientific = digits.substr(0, 1);
    if (n > 1) scientific += "." + digits.substr(1);
    scientific += exponent < 0 ? "e-" : "e+";
    const std::string expDigits = std::to_string(std::labs(exponent));
    scientific += (expDigits.size() < 2 ? "0" : "") + expDigits;
    if (scientific.size() < fixed.size()) return sign + scientific;
    if (point >= n) return fmt::format("{:.0f}", value);  // exact, as std::to_chars writes a whole number
    return sign + fixed;
}

}  // namespace

std::from_chars_result FloatFromChars(const char* first, const char* last, double& out) {
    return Read(first, last, out);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, float& out) {
    return Read(first, last, out);
}

std::string ShortestText(double value) { return Shape(value); }
std::string ShortestText(float value) { return Shape(value); }

}  // namespace engine
