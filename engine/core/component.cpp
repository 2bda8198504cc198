// Component: common accessors and enabling.
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {

// Answers a component's questions through its owning object, with fallbacks while it has none, and
// turns a change of the enabled flag into scene bookkeeping followed by one guarded hook.
ENGINE_TABLE_CONSTINIT StaticHandleTable<Component> detail::componentHandles;

Transform* Component::transform() const { return gameObject ? gameObject->transform() : nullptr; }

const std::string& Component::name() const {
    static const std::string none;
    return gameObject ? gameObject->name : none;
}

bool Component::isActiveAndEnabled() const { return enabled && gameObject && gameObject->activeInHierarchy(); }

const std::string& Component::TypeName() const {
    static const std::string unknown = "Component";
    const TypeInfo* t = GetTypeInfo();
    return t ? t->name : unknown;
}

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    // The flag is already stored, so a switch made while unattached, during scene building or on
    // an inactive object is kept without running a hook.
    if (!gameObject || !gameObject->scene || gameObject->scene->building || !gameObject->activeInHierarchy()) return;
    Scene* scene = gameObject->scene;
    if (value && !enabledCalled) {
        // Set before the hook, so a SetEnabled(false) inside OnEnable still gets its OnDisable.
        enabledCalled = true;
        scene->ComponentEnabled(this);
        Scene::SafeCall(this, "OnEnable", [this] { OnEnable(); });
    } else if (!value && enabledCalled) {
        enabledCalled = false;
        scene->ComponentDisabled(this);
        Scene::SafeCall(this, "OnDisable", [this] { OnDisable(); });
    }
}

}  // namespace engine
