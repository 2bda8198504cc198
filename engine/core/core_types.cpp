// Core type registration.
#include "engine/core/core_types.h"

#include "engine/core/transform.h"
#include "engine/core/type_builder.h"

namespace engine {

// Makes Transform known by type, with its position and scale as fields reachable by name.
void RegisterCoreTypes() {
    RegisterType<Transform>().Field("localPosition", &Transform::localPosition).Field("localScale", &Transform::localScale);
}

}  // namespace engine
