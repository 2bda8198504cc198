// Transform: an object's place in the hierarchy and in space — local
// position, rotation and scale relative to its parent; children in order.
// World values are composed on demand (no caching: the scenes are small).
// Depends on: component.h, math.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/mathf.h"
#include "engine/math/math_types.h"

namespace engine {

/// Which axes a rotation is about.
enum class Space { Self, World };

class Transform : public Component {
    ENGINE_COMPONENT(Transform, Component)
public:
    Transform() = default;
    /// Copies the local placement only; hierarchy links are rebuilt by Instantiate.

    Vector3 localPosition{0};
    Quaternion localRotation = IdentityRotation();
    Vector3 localScale{1};

    // Hierarchy.
    Transform* parent() const { return parentTransform; }
    const std::vector<Transform*>& children() const { return childList; }
    int childCount() const { return static_cast<int>(childList.size()); }
    Transform* GetChild(int index) const;
    /// Re-parents; `worldPositionStays` keeps the world placement (position,
    /// rotation, and scale as far as a scale can express it), otherwise the
    /// local values are kept. A null parent makes this a root.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// The descendant at the relative path "A/B/C" (inactive ones too), or null.
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* other) const;
    Transform* root();

    // World placement.
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 position() const;
    void SetPosition(const Vector3& worldPosition);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& worldRotation);
    /// World Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const { return QuaternionToEuler(rotation()); }
    void SetEulerAngles(const Vector3& e) { SetRotation(EulerToQuaternion(e)); }
    Vector3 localEulerAngles() const { return QuaternionToEuler(localRotation); }
    void SetLocalEulerAngles(const Vector3& e) { localRotation = EulerToQuaternion(e); }
    /// The world scale as a vector (exact for unrotated or uniformly scaled chains).
    Vector3 lossyScale() const;

    Vector3 right() const { return rotation() * axis::right; }
    Vector3 up() const { return rotation() * axis::up; }
    Vector3 forward() const { return rotation() * axis::forward; }
    /// Turns so that +y points along `worldUp`, keeping the turn as small as possible.
    void SetUp(const Vector3& worldUp);

    /// Rotates by Euler angles (degrees, z then x then y) about the own axes or the world axes.
    void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space relativeTo = Space::Self);
    void Translate(const Vector3& delta, Space relativeTo = Space::Self);
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = axis::up);

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    /// Rotation only.
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }
    /// Rotation and scale, no translation.
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    /// The path from the scene root ("Canvas/AllParent/MainMenu").
    std::string GetPath() const;

protected:
    /// Called after the parent changed (rect transforms re-derive layout);
    /// `worldPositionStays` tells whether the local values were just rewritten
    /// to keep the world placement or kept as they were.
    virtual void OnParentChanged(bool /*worldPositionStays*/) {}

private:
    friend class GameObject;
    friend class Scene;
    Fresh<Transform*> parentTransform;
    Fresh<std::vector<Transform*>> childList;
    void DetachFromParent();
};

}  // namespace engine
