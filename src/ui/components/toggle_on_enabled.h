// ToggleOnEnabled: a toggle that, each time it is shown, takes its state from
// a named boolean field of a named behaviour on a named object, and hides its
// "Background" image while on.
// Depends on: engine/ui (Toggle, UiImage), SetTextFromVariable (field lookup).
#pragma once

#include <string>

#include "engine/core/behaviour.h"

namespace engine {
class GameObject;
class UiImage;
}  // namespace engine

namespace game {

class ToggleOnEnabled : public engine::Behaviour {
    ENGINE_COMPONENT(ToggleOnEnabled, engine::Behaviour)
public:
    ToggleOnEnabled() = default;
    ToggleOnEnabled(const ToggleOnEnabled&) = default;

    /// The object that carries the source behaviour.
    engine::GameObject* targetSceneObject = nullptr;
    /// The type name of the source behaviour.
    std::string targetScript;
    /// The published boolean field that gives the toggle's state.
    std::string targetVariable;
    /// The image of the child "Background".
    engine::UiImage* graphic = nullptr;

    /// Takes the "Background" image and listens to the toggle's value changes.
    void Awake() override;
    /// Sets the toggle from the source field; a value that is not a boolean
    /// is a content error and leaves the toggle as it was.
    void OnEnable() override;
    /// Shows the "Background" image while off, hides it while on.
    void OnValueChanged(bool value);

    /// Publishes the fields.
    static void Reflect();
};

}  // namespace game
