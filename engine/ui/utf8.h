// UTF-8 helpers for text layout and editing (invalid bytes read as U+FFFD).
// Depends on: nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// The code points of a UTF-8 string.
std::vector<uint32_t> DecodeUtf8(const std::string& s);
/// Appends the UTF-8 form of `cp`.
void AppendUtf8(std::string& out, uint32_t cp);
/// Removes the last code point (no-op on an empty string).
void PopUtf8(std::string& s);
/// The number of code points.
size_t Utf8Length(const std::string& s);

}  // namespace engine
