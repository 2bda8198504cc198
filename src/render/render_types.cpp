// The rendering and scene-loading behaviours: the loading scene's Logo and the floor's mirror.
#include "src/render/render_types.h"
#include "src/render/diffuse_reflection.h"
#include "src/render/logo.h"

namespace game {

void RegisterRenderTypes() {
    Logo::Reflect();
    DiffuseReflection::Reflect();
}

}  // namespace game
