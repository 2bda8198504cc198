// Registration of the core component types (Transform) in the TypeRegistry.
// Depends on: type_builder.h.
#pragma once

namespace engine {

/// Registers Transform; call once at start-up before loading scenes.
void RegisterCoreTypes();

}  // namespace engine
