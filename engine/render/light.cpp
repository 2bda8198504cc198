// Light: registry membership.
#include "engine/render/light.h"

#include "engine/render/render_registry.h"

namespace engine {

// Keeps registry membership in step with the light's life: enabling adds it; disabling, destroying
// and destruction remove it.
Light::~Light() { RenderRegistry::Remove(this); }
void Light::OnEnable() { RenderRegistry::Add(this); }
void Light::OnDisable() { RenderRegistry::Remove(this); }
void Light::OnDestroy() { RenderRegistry::Remove(this); }

}  // namespace engine
