// DebugLog: the game's one line of diagnostics, "YW Error: " + value when the
// type text is exactly "error", else "YW Debug: " + value.
// Depends on: engine/core (Log).
#pragma once

#include <sstream>
#include <string>

namespace game {

/// Writes one line to the platform log; callers pass "normal" or "error".
void DebugLogText(const std::string& value, const std::string& typeVal);

template <class T>
void DebugLog(const T& value, const std::string& typeVal) {
    std::ostringstream s;
    s << value;
    DebugLogText(s.str(), typeVal);
}

}  // namespace game
