// DebugLog: the "YW Error: " / "YW Debug: " lines.
#include "src/game/debug_log.h"

#include "engine/core/log.h"

namespace game {

void DebugLogText(const std::string& value, const std::string& typeVal) {
    if (typeVal == "error") {
        engine::Log::Error("YW Error: " + value);
    } else {
        engine::Log::Info("YW Debug: " + value);
    }
}

}  // namespace game
