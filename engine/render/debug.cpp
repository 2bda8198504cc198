// Debug: the line list.
#include "engine/render/debug.h"

#include <algorithm>

#include "engine/core/time.h"

namespace engine {

namespace {
// Keeps one process-wide list of lines that DrawLine appends to, cameras read through Lines, and
// EndFrame prunes by game time.
std::vector<Debug::Line>& Store() {
    static std::vector<Debug::Line> lines;
    return lines;
}
}  // namespace

void Debug::DrawLine(const Vector3& start, const Vector3& end, const Color& color, float duration) {
    if (Store().size() >= 65536) return;  // a runaway caller must not eat memory
    // A negative duration counts as 0, so the line expires at the current game time.
    Store().push_back({start, end, color, Time::time + std::max(duration, 0.0f)});
}

const std::vector<Debug::Line>& Debug::Lines() { return Store(); }

void Debug::EndFrame() {
    auto& l = Store();
    const double now = Time::time;
    // The test is <= so a line of duration 0 goes at the end of its own frame.
    l.erase(std::remove_if(l.begin(), l.end(), [now](const Line& x) { return x.expires <= now; }), l.end());
}

void Debug::ClearAll() { Store().clear(); }

}  // namespace engine
