// Checked numbers: the one way a number from outside (a JSON value in a
// scene, settings, save or preference file; a word in a script) becomes an
// integer or floating-point value the code works with. A value that does not
// fit — out of the type's range, not whole for an integer, NaN or infinite —
// is refused with a reason instead of being cast, so no file can cause an
// undefined conversion. Counters that count up for ever saturate instead of
// wrapping.
// Depends on: nothing of ours (nlohmann-json values).
#pragma once

#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <type_traits>

#include "engine/core/float_text.h"

namespace engine {

namespace checked_detail {

template <class T>
std::string RangeText() {
    if constexpr (std::is_integral_v<T>) {
        return "a whole number from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
               std::to_string(std::numeric_limits<T>::max());
    } else {
        return "a finite number";
    }
}

}  // namespace checked_detail

/// `d` as T, when T holds it exactly (integers: whole and in range; floats:
/// finite and within T's range). Otherwise false with `why` saying what was expected.
template <class T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
bool CheckedFromDouble(double d, T& out, std::string* why = nullptr) {
    auto refuse = [&] {
        if (why) *why = "expected " + checked_detail::RangeText<T>();
        return false;
    };
    if (!std::isfinite(d)) return refuse();
    if constexpr (std::is_integral_v<T>) {
        if (d != std::floor(d)) return refuse();
        // The bounds as doubles: min is a power of two (exact); max + 1 is too,
        // so "below max + 1" is the exact test even where max itself rounds up.
        const double lo = static_cast<double>(std::numeric_limits<T>::min());
        const double hiExclusive = (static_cast<double>(std::numeric_limits<T>::max() / 2 + 1)) * 2.0;
        if (d < lo || d >= hiExclusive) return refuse();
        out = static_cast<T>(d);
    } else {
        if (std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) return refuse();
        out = static_cast<T>(d) + T{0};  // -0 reads as 0, so a value saves as it was read
    }
    return true;
}

/// A JSON number as T (see CheckedFromDouble); integers in the file are
/// compared exactly, without a trip through double. Anything but a number is
/// refused. Works on nlohmann::json and ordered_json alike.
template <class T, class JsonValue>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
bool CheckedFromJson(const JsonValue& j, T& out, std::string* why = nullptr) {
    if (!j.is_number()) {
        if (why) *why = "expected a number";
        return false;
    }
    if constexpr (std::is_integral_v<T>) {
        if (j.is_number_unsigned()) {
            const auto u = j.template get<std::uint64_t>();
            if (u > static_cast<std::make_unsigned_t<T>>(std::numeric_limits<T>::max())) {
                if (why) *why = "expected " + checked_detail::RangeText<T>();
                return false;
            }
            out = static_cast<T>(u);
            return true;
        }
        if (j.is_number_integer()) {
            const auto s = j.template get<std::int64_t>();
            if (!std::in_range<T>(s)) {
                if (why) *why = "expected " + checked_detail::RangeText<T>();
                return false;
            }
            out = static_cast<T>(s);
            return true;
        }
    }
    return CheckedFromDouble(j.template get<double>(), out, why);
}

/// A script word ("12", "-0.5", "1e3"; a leading "+" allowed) as T: the whole
/// word must be a number that T holds. "nan", "inf" and hex are refused.
template <class T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
bool CheckedFromWord(std::string_view word, T& out, std::string* why = nullptr) {
    const char* b = word.data();
    const char* e = b + word.size();
    if (b != e && *b == '+') ++b;
    double d = 0;
    const auto r = FloatFromChars(b, e, d);
    if (b != e && r.ptr == e && r.ec == std::errc::result_out_of_range) {
        if (why) *why = "expected " + checked_detail::RangeText<T>();
        return false;
    }
    if (b == e || r.ec != std::errc() || r.ptr != e) {
        if (why) *why = "\"" + std::string(word) + "\" is not a number";
        return false;
    }
    return CheckedFromDouble(d, out, why);
}

/// a + b, held at T's limits instead of overflowing: for counters.
template <std::integral T>
T SaturatingAdd(T a, T b) {
    T sum;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

}  // namespace engine
