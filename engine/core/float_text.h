// Float text: exact reading and shortest round-trip writing of float and
// double, with the rules of std::from_chars / std::to_chars (general format),
// on every standard library the game is built with.
// Depends on: Debian's header-only fast_float and {fmt} (in the .cpp).
#pragma once

#include <charconv>
#include <string>

namespace engine {

/// Reads [first, last) as a decimal number ("-1.5", "2e10", "inf", "nan"; no
/// leading "+", no hex): the nearest value. `ptr` is past what was read; `ec`
/// is invalid_argument when no number starts there, result_out_of_range when
/// a finite number is too large for the type (out keeps its value then).
std::from_chars_result FloatFromChars(const char* first, const char* last, double& out);
std::from_chars_result FloatFromChars(const char* first, const char* last, float& out);

/// The shortest decimal that reads back as `value`, fixed or with an exponent
/// ("1e+10", "1e-04"), whichever is shorter (fixed on a tie).
std::string ShortestText(double value);
std::string ShortestText(float value);

}  // namespace engine
