// RegisterEngineTypes: the modules' registrations, core first.
#include "engine/app/engine_types.h"

#include "engine/audio/audio_types.h"
#include "engine/core/core_types.h"
#include "engine/physics/physics_types.h"
#include "engine/render/render_types.h"
#include "engine/ui/ui_types.h"

namespace engine {

// Runs the five registrations on each call with no guard of its own, so repeated calls rely on the
// module functions accepting re-registration.
void RegisterEngineTypes() {
    RegisterCoreTypes();
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterUiTypes();
    RegisterAudioTypes();
}

}  // namespace engine
