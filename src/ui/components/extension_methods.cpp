// ExtensionMethods: read one value, change one component, write it back.
#include "src/ui/components/extension_methods.h"

#include "engine/core/content_error.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/ui/rect_transform.h"

namespace game {

using engine::Require;
using engine::Vector2;
using engine::Vector3;

namespace {

/// Replaces component `axis` (0 x, 1 y, 2 z) of `v`.
Vector3 With(Vector3 v, int axis, float value) {
    // v is a by-value copy, so the caller's vector stays as it was. The axis is not checked and
    // must be 0 to 2.
    v[axis] = value;
    return v;
}

// The two-component overload, used for UI rectangles: only axis 0 and 1 exist here.
Vector2 With(Vector2 v, int axis, float value) {
    v[axis] = value;
    return v;
}

// The shared body of the world position setters. With position (1, 2, 3), axis 1 and value 9 it
// writes back (1, 9, 3).
void SetPosition(engine::Transform* t, int axis, float value) {
    Require(t, "transform for a position change");
    t->SetPosition(With(t->position(), axis, value));
}

// Works on the position relative to the parent, which is a plain field, so it is assigned rather
// than passed to a setter.
void SetLocalPosition(engine::Transform* t, int axis, float value) {
    Require(t, "transform for a local position change");
    t->localPosition = With(t->localPosition, axis, value);
}

// All three angles are written back together, so the other two become whatever eulerAngles()
// returned for the current rotation.
void SetEuler(engine::Transform* t, int axis, float value) {
    Require(t, "transform for an angle change");
    t->SetEulerAngles(With(t->eulerAngles(), axis, value));
}

void SetLocalEuler(engine::Transform* t, int axis, float value) {
    Require(t, "transform for a local angle change");
    t->SetLocalEulerAngles(With(t->localEulerAngles(), axis, value));
}

void SetScale(engine::Transform* t, int axis, float value) {
    Require(t, "transform for a scale change");
    t->localScale = With(t->localScale, axis, value);
}

// Goes through the body rather than its Transform, for both the read and the write.
void SetBodyPosition(engine::Rigidbody* rb, int axis, float value) {
    Require(rb, "rigid body for a position change");
    rb->SetPosition(With(rb->position(), axis, value));
}

// Require runs before the first dereference, so a null target ends in an error that names the
// attempted change.
void SetAnchored(engine::RectTransform* r, int axis, float value) {
    Require(r, "rect transform for an anchored position change");
    r->SetAnchoredPosition(With(r->anchoredPosition(), axis, value));
}

void SetSizeDelta(engine::RectTransform* r, int axis, float value) {
    Require(r, "rect transform for a size change");
    r->SetSizeDelta(With(r->sizeDelta(), axis, value));
}

}  // namespace

void ExtensionMethods::SetPositionX(engine::Transform* t, float x) {
    SetPosition(t, 0, x);
}
void ExtensionMethods::SetPositionY(engine::Transform* t, float y) {
    SetPosition(t, 1, y);
}
void ExtensionMethods::SetPositionZ(engine::Transform* t, float z) {
    SetPosition(t, 2, z);
}

void ExtensionMethods::AddPosition(engine::Transform* t, const Vector3& offset) {
    Require(t, "transform for a position change");
    t->SetPosition(t->position() + offset);
}
// Only packs the numbers; the null check sits in the Vector3 overload.
void ExtensionMethods::AddPosition(engine::Transform* t, float x, float y, float z) {
    AddPosition(t, Vector3(x, y, z));
}

void ExtensionMethods::SetLocalPositionX(engine::Transform* t, float x) {
    SetLocalPosition(t, 0, x);
}
void ExtensionMethods::SetLocalPositionY(engine::Transform* t, float y) {
    SetLocalPosition(t, 1, y);
}
void ExtensionMethods::SetLocalPositionZ(engine::Transform* t, float z) {
    SetLocalPosition(t, 2, z);
}

void ExtensionMethods::SetEulerAnglesX(engine::Transform* t, float x) {
    SetEuler(t, 0, x);
}
void ExtensionMethods::SetEulerAnglesY(engine::Transform* t, float y) {
    SetEuler(t, 1, y);
}
void ExtensionMethods::SetEulerAnglesZ(engine::Transform* t, float z) {
    SetEuler(t, 2, z);
}

void ExtensionMethods::SetLocalEulerAnglesX(engine::Transform* t, float x) {
    SetLocalEuler(t, 0, x);
}
void ExtensionMethods::SetLocalEulerAnglesY(engine::Transform* t, float y) {
    SetLocalEuler(t, 1, y);
}
void ExtensionMethods::SetLocalEulerAnglesZ(engine::Transform* t, float z) {
    SetLocalEuler(t, 2, z);
}

// The order of the product matters: with the offset on the right, an object turned 90 degrees
// about y and given (10, 0, 0) tilts about its own x axis. Swapping the factors would tilt it
// about the world's x axis.
void ExtensionMethods::AddRotation(engine::Transform* t, const Vector3& offset) {
    Require(t, "transform for a rotation");
    t->SetRotation(t->rotation() * engine::EulerToQuaternion(offset));
}
void ExtensionMethods::AddRotation(engine::Transform* t, float x, float y, float z) {
    AddRotation(t, Vector3(x, y, z));
}

void ExtensionMethods::SetScaleX(engine::Transform* t, float x) {
    SetScale(t, 0, x);
}
void ExtensionMethods::SetScaleY(engine::Transform* t, float y) {
    SetScale(t, 1, y);
}
void ExtensionMethods::SetScaleZ(engine::Transform* t, float z) {
    SetScale(t, 2, z);
}

// The offset is added per axis, not multiplied: a scale of 2 with an offset of 0.5 becomes 2.5. A
// negative offset can take an axis through zero, as nothing is clamped.
void ExtensionMethods::AddScale(engine::Transform* t, const Vector3& offset) {
    Require(t, "transform for a scale change");
    t->localScale += offset;
}
void ExtensionMethods::AddScale(engine::Transform* t, float x, float y, float z) {
    AddScale(t, Vector3(x, y, z));
}

// Shares its name with the Transform version, and the pointer's type picks between them. A bare
// nullptr argument would be ambiguous and not compile.
void ExtensionMethods::SetPositionX(engine::Rigidbody* rb, float x) {
    SetBodyPosition(rb, 0, x);
}
void ExtensionMethods::SetPositionY(engine::Rigidbody* rb, float y) {
    SetBodyPosition(rb, 1, y);
}
void ExtensionMethods::SetPositionZ(engine::Rigidbody* rb, float z) {
    SetBodyPosition(rb, 2, z);
}

void ExtensionMethods::SetAnchoredPositionX(engine::RectTransform* r, float x) {
    SetAnchored(r, 0, x);
}
void ExtensionMethods::SetAnchoredPositionY(engine::RectTransform* r, float y) {
    SetAnchored(r, 1, y);
}
// Changes the size delta, which equals the width only when the rectangle's anchors coincide on x.
void ExtensionMethods::SetSizeDeltaX(engine::RectTransform* r, float x) {
    SetSizeDelta(r, 0, x);
}
void ExtensionMethods::SetSizeDeltaY(engine::RectTransform* r, float y) {
    SetSizeDelta(r, 1, y);
}

// The colour is read first because SetColor takes all four channels. The value is passed on
// without clamping.
void ExtensionMethods::SetAlpha(engine::Material* m, const std::string& nameVal, float value) {
    Require(m, "material for an alpha change");
    engine::Color c = m->GetColor(nameVal);
    c.a = value;
    m->SetColor(nameVal, c);
}

// Each call adds a component of its own, so a control that needs both press and release handlers
// can call this twice, as KeyboardScript does for its keys.
engine::EventTrigger* ExtensionMethods::AddEventTrigger(
    engine::GameObject* gameObject, engine::EventTriggerType eventTriggerType,
    std::function<void(const engine::PointerEventData&)> onTriggerAction) {
    Require(gameObject, "object for an event trigger");
    auto* trigger = gameObject->AddComponent<engine::EventTrigger>();
    // An empty std::function throws when called, so it is never registered; the caller still gets
    // a trigger to add listeners to.
    if (onTriggerAction) trigger->AddListener(eventTriggerType, std::move(onTriggerAction));
    return trigger;
}

}  // namespace game
