// RotateObject: spin on the unscaled frame time, pulse on real time.
#include "src/ui/components/rotate_object.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"

namespace game {

// Spins the object every frame on unscaled time and can pulse its scale. Start must have stored
// the transform first; until then Update returns without doing anything.
void RotateObject::Start() {
    thisTransform = transform();
}

void RotateObject::Update() {
    if (!thisTransform) return;
    thisTransform->Rotate(rotationDir * engine::Time::unscaledDeltaTime, engine::Space::Self);
    if (bAnimScale) {
        // The sine has a period of 2π/4, about 1.57 seconds. Width and height are overwritten
        // rather than multiplied, so a designed x or y scale is lost while pulsing; z is kept.
        const float s = 1 + std::sin(4 * static_cast<float>(engine::Time::realtimeSinceStartup)) * 0.2f;
        thisTransform->localScale = {s, s, thisTransform->localScale.z};
    }
}

void RotateObject::Reflect() {
    engine::RegisterType<RotateObject>()
        .Field("rotationDir", &RotateObject::rotationDir)
        .Field("bAnimScale", &RotateObject::bAnimScale)
        .Field("thisTransform", &RotateObject::thisTransform);
}

}  // namespace game
