// Showcase type registration.
#include "src/showcase/showcase_types.h"

#include "src/showcase/showcase_blur_toggle.h"
#include "src/showcase/showcase_motion.h"
#include "engine/core/type_builder.h"

namespace game {

using namespace engine;

// Publishes the tunable fields of both behaviours to the engine's type registry by name. The
// running state, angle and clock, is private and stays unregistered. A new tunable needs its own
// line here to be known by name.
void RegisterShowcaseTypes() {
    RegisterType<ShowcaseMotion>()
        .Field("orbitRadius", &ShowcaseMotion::orbitRadius)
        .Field("orbitSpeed", &ShowcaseMotion::orbitSpeed)
        .Field("centre", &ShowcaseMotion::centre)
        .Field("bob", &ShowcaseMotion::bob)
        .Field("spin", &ShowcaseMotion::spin);
    RegisterType<ShowcaseBlurToggle>()
        .Field("target", &ShowcaseBlurToggle::target)
        .Field("sharpSeconds", &ShowcaseBlurToggle::sharpSeconds)
        .Field("blurredSeconds", &ShowcaseBlurToggle::blurredSeconds);
}

}  // namespace game
