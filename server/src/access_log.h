// Access log and diagnostics: one line per request on stderr, written whole
// so that lines from several threads never interleave. Outside text (a path)
// is escaped so it cannot forge a line.
// Depends on: nothing of ours.
#pragma once

#include <string>
#include <string_view>

namespace scores {

/// Writes "swishline-scores: " + line + "\n" to stderr in one write.
void LogLine(std::string_view line);
/// Writes `line` + "\n" to stderr in one write, without the program's prefix
/// (for JSON lines).
void LogRaw(std::string_view line);
/// `text` as a JSON string, quotes included; bytes outside printable ASCII as \u00XX.
std::string JsonString(std::string_view text);
/// `text` with bytes outside printable ASCII written as \xNN, and '\' as "\\".
std::string Escaped(std::string_view text);

}  // namespace scores
