// Platform turn on a desktop: the loop paces itself.
#include "engine/app/platform_turn.h"

namespace engine {

void YieldToPlatform() {}
bool PlatformPacesFrames() { return false; }

}  // namespace engine
