// SetTextFromVariable: a label that, each time it is shown, displays the
// value of a named published field of a named behaviour on a scene object.
// The lookup goes through the type registry (the fields every behaviour
// publishes under its own name); ToggleOnEnabled uses the same lookup.
// Depends on: engine/core (TypeRegistry, GameObject), engine/ui (Text).
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/field_codec.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class SetTextFromVariable : public engine::Behaviour {
    ENGINE_COMPONENT(SetTextFromVariable, engine::Behaviour)
public:
    SetTextFromVariable() = default;
    SetTextFromVariable(const SetTextFromVariable&) = default;

    /// The object that carries the source behaviour.
    engine::GameObject* targetSceneObject = nullptr;
    /// The type name of the source behaviour on that object.
    std::string targetScript;
    /// The published field of that behaviour (".name" and "[i]" steps reach into records and arrays).
    std::string targetVariable;
    /// Put before the value ("x" before a multiplier, as the in-game display writes it).
    std::string prefix;

    /// Shows the source value; a missing object, behaviour or field is a
    /// content error that leaves the label as it was.
    void OnEnable() override;

    /// The value of field `variable` of the `script` behaviour on `object`;
    /// throws ContentError naming what is missing.
    static engine::Json ReadSourceValue(const engine::GameObject* object, const std::string& script,
                                        const std::string& variable);
    /// A field value as a label shows it: strings as they are, numbers in
    /// short decimal form, null as "", arrays comma-separated.
    static std::string ValueToText(const engine::Json& value);

    /// Publishes the fields.
    static void Reflect();
};

}  // namespace game
