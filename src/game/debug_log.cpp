// DebugLog: the "YW Error: " / "YW Debug: " lines.
#include "src/game/debug_log.h"

#include <string_view>

#include "engine/core/log.h"

namespace game {

void DebugLogText(const std::string& value, const std::string& typeVal) {
    // A server's reply ends in a line break that is not part of what it says.
    const std::string_view text(value.data(), value.find_last_not_of(" \t\r\n") + 1);
    if (typeVal == "error") {
        engine::Log::Error("YW Error: " + std::string(text));
    } else {
        // The terminal shows these only when SWISHLINE_VERBOSE is set; tests and scripts see them all.
        engine::Log::Detail("YW Debug: " + std::string(text));
    }
}

}  // namespace game
