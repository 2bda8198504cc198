// ExtensionMethods: one-axis setters and adders for positions, angles,
// scales, UI rectangles and material alpha, and AddEventTrigger for pointer
// events. Every setter reads the whole value, replaces one component and
// writes it back; every adder reads, adds and writes back. No state.
// A null target is a scene-authoring fault: it throws engine::ContentError,
// which the engine logs at the boundary of the running hook.
// Depends on: engine/core (Transform, GameObject), engine/ui (RectTransform,
// EventTrigger), engine/physics (Rigidbody), engine/render (Material).
#pragma once

#include <functional>
#include <string>

#include "engine/math/math_types.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/pointer_event_data.h"

namespace engine {
class GameObject;
class Material;
class RectTransform;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class ExtensionMethods {
public:
    // World position.
    /// World position with x replaced.
    static void SetPositionX(engine::Transform* t, float x);
    /// World position with y replaced.
    static void SetPositionY(engine::Transform* t, float y);
    /// World position with z replaced.
    static void SetPositionZ(engine::Transform* t, float z);
    /// World position + offset.
    static void AddPosition(engine::Transform* t, const engine::Vector3& offset);
    /// World position + (x, y, z).
    static void AddPosition(engine::Transform* t, float x, float y, float z);

    // Local position.
    /// Local position with x replaced.
    static void SetLocalPositionX(engine::Transform* t, float x);
    /// Local position with y replaced.
    static void SetLocalPositionY(engine::Transform* t, float y);
    /// Local position with z replaced.
    static void SetLocalPositionZ(engine::Transform* t, float z);

    // World Euler angles, degrees.
    /// World Euler angles with x replaced (degrees).
    static void SetEulerAnglesX(engine::Transform* t, float x);
    /// World Euler angles with y replaced (degrees).
    static void SetEulerAnglesY(engine::Transform* t, float y);
    /// World Euler angles with z replaced (degrees).
    static void SetEulerAnglesZ(engine::Transform* t, float z);

    // Local Euler angles, degrees.
    /// Local Euler angles with x replaced (degrees).
    static void SetLocalEulerAnglesX(engine::Transform* t, float x);
    /// Local Euler angles with y replaced (degrees).
    static void SetLocalEulerAnglesY(engine::Transform* t, float y);
    /// Local Euler angles with z replaced (degrees).
    static void SetLocalEulerAnglesZ(engine::Transform* t, float z);

    /// World rotation × the rotation of these Euler angles (applied on the object's own side).
    static void AddRotation(engine::Transform* t, const engine::Vector3& offset);
    /// World rotation × the rotation of Euler angles (x, y, z), degrees.
    static void AddRotation(engine::Transform* t, float x, float y, float z);

    // Local scale.
    /// Local scale with x replaced.
    static void SetScaleX(engine::Transform* t, float x);
    /// Local scale with y replaced.
    static void SetScaleY(engine::Transform* t, float y);
    /// Local scale with z replaced.
    static void SetScaleZ(engine::Transform* t, float z);
    /// Local scale + offset.
    static void AddScale(engine::Transform* t, const engine::Vector3& offset);
    /// Local scale + (x, y, z).
    static void AddScale(engine::Transform* t, float x, float y, float z);

    // Rigid body position (teleports the body).
    /// Body position with x replaced.
    static void SetPositionX(engine::Rigidbody* rb, float x);
    /// Body position with y replaced.
    static void SetPositionY(engine::Rigidbody* rb, float y);
    /// Body position with z replaced.
    static void SetPositionZ(engine::Rigidbody* rb, float z);

    // UI rectangles.
    /// Anchored position with x replaced.
    static void SetAnchoredPositionX(engine::RectTransform* r, float x);
    /// Anchored position with y replaced.
    static void SetAnchoredPositionY(engine::RectTransform* r, float y);
    /// Size delta with the width replaced.
    static void SetSizeDeltaX(engine::RectTransform* r, float x);
    /// Size delta with the height replaced.
    static void SetSizeDeltaY(engine::RectTransform* r, float y);

    /// The colour property `nameVal` of `m` with its alpha replaced by `value` (rgb kept).
    static void SetAlpha(engine::Material* m, const std::string& nameVal, float value);

    /// Adds a new EventTrigger to `gameObject` (earlier ones stay) and, unless
    /// `onTriggerAction` is empty, one entry for `eventTriggerType` that passes
    /// the event data on to it. Returns the new trigger.
    static engine::EventTrigger* AddEventTrigger(
        engine::GameObject* gameObject, engine::EventTriggerType eventTriggerType,
        std::function<void(const engine::PointerEventData&)> onTriggerAction);
};

}  // namespace game
