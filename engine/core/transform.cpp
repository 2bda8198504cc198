// Transform: hierarchy edits and placement maths.
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return childList[static_cast<size_t>(index)];
}

// Afterwards the transform is in neither a parent's child list nor the scene's roots, so the
// caller has to put it into one, as SetParent does.
void Transform::DetachFromParent() {
    if (parentTransform) {
        auto& sib = parentTransform->childList;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
        parentTransform = nullptr;
    } else if (gameObject && gameObject->scene) {
        gameObject->scene->RemoveRoot(this);
    }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    // Setting the same parent again changes nothing: sibling order stays and OnParentChanged is
    // not called.
    if (newParent == parentTransform) return;
    // IsChildOf counts the transform itself, so this also refuses making it its own parent.
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // World values are composed through the parent chain, so they must be read before the links
    // change.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    const bool wasActive = gameObject && gameObject->activeInHierarchy();
    DetachFromParent();
    parentTransform = newParent;
    if (newParent) {
        newParent->childList.push_back(this);
    } else if (gameObject && gameObject->scene) {
        gameObject->scene->AddRoot(this);
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vector3 ps = newParent ? newParent->lossyScale() : Vector3(1);
        // Divides out the new parent's scale per axis: world scale 6 under a parent of scale 2
        // gives local 3. An axis where the parent's scale is 0 gets 0 instead of a division by
        // zero.
        localScale = Vector3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                             ps.z != 0 ? worldScale.z / ps.z : 0);
    }
    // Called once the links and local values are final, so an override can derive from both.
    OnParentChanged(worldPositionStays);
    if (gameObject) gameObject->HierarchyActivityChanged(wasActive);
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    if (parentTransform) {
        list = &parentTransform->childList;
    } else if (gameObject && gameObject->scene) {
        list = &gameObject->scene->roots();
    }
    if (!list) return 0;
    auto it = std::find(list->begin(), list->end(), this);
    // 0 is also the answer when the transform is in no list, so it does not prove a first place.
    return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
    std::vector<Transform*>* list = nullptr;
    if (parentTransform) {
        list = &parentTransform->childList;
    } else if (gameObject && gameObject->scene) {
        list = &gameObject->scene->rootsMutable();
    }
    if (!list) return;
    // Removed first, so the index counts positions among the others: moving A to 1 in A, B, C
    // leaves B, C, and inserting at 1 gives B, A, C. Clamping sends negatives to the front and
    // large values to the end.
    list->erase(std::remove(list->begin(), list->end(), this), list->end());
    index = std::clamp(index, 0, static_cast<int>(list->size()));
    list->insert(list->begin() + index, this);
}

// Relies on the clamp in SetSiblingIndex to turn the huge index into the last place.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::Find(const std::string& path) const {
    Transform* cur = const_cast<Transform*>(this);
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Empty parts are skipped, so "A//B" equals "A/B" and an empty path returns this
        // transform.
        if (!part.empty()) {
            Transform* next = nullptr;
            for (Transform* c : cur->childList) {
                if (c->gameObject && c->gameObject->name == part) {
                    // The first sibling with the name wins and there is no backtracking: if it
                    // lacks the next part, the result is null even when a namesake has it.
                    next = c;
                    break;
                }
            }
            if (!next) return nullptr;
            cur = next;
        }
        if (slash == std::string::npos) return cur;
        start = slash + 1;
    }
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parentTransform) {
        if (t == other) return true;
    }
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parentTransform) t = t->parentTransform;
    return t;
}

Matrix4x4 Transform::localToWorldMatrix() const {
    // Read right to left: a point is scaled, then rotated, then moved, and only then handed to the
    // parent's matrix. The recursion runs to the root on each call.
    Matrix4x4 local = glm::translate(Matrix4x4(1), localPosition) * glm::mat4_cast(localRotation) *
                      glm::scale(Matrix4x4(1), localScale);
    return parentTransform ? parentTransform->localToWorldMatrix() * local : local;
}

// Needs nonzero scales along the whole chain, as a matrix with a zero scale has no inverse.
// SetPosition under a parent depends on this as well.
Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::position() const {
    return parentTransform ? parentTransform->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(const Vector3& p) {
    localPosition = parentTransform ? parentTransform->InverseTransformPoint(p) : p;
}

Quaternion Transform::rotation() const {
    return parentTransform ? parentTransform->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent * local, so local is inverse(parent) * q. Normalizing keeps
    // rounding errors from building up over repeated turns.
    localRotation = parentTransform ? glm::normalize(glm::inverse(parentTransform->rotation()) * q) : glm::normalize(q);
}

Vector3 Transform::lossyScale() const {
    return parentTransform ? parentTransform->lossyScale() * localScale : localScale;
}

// The correcting turn is in world space, so it multiplies the current world rotation from the
// left.
void Transform::SetUp(const Vector3& worldUp) { SetRotation(FromToRotation(up(), worldUp) * rotation()); }

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
    const Quaternion q = EulerToQuaternion(eulerDegrees);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes and needs no parent; the
        // world case multiplies on the left and goes through SetRotation to become local again.
        localRotation = glm::normalize(localRotation * q);
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::Rotate(const Vector3& axisIn, float degrees, Space relativeTo) {
    const Quaternion q = AngleAxis(degrees, axisIn);
    if (relativeTo == Space::Self) {
        localRotation = glm::normalize(localRotation * q);
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
    // Self follows the object's rotation but not its scale: a delta of length 2 moves it 2 world
    // units even at scale 5.
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
    SetRotation(LookRotation(worldTarget - position(), worldUp));
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return Vector3(localToWorldMatrix() * Vector4(p, 1));
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(worldToLocalMatrix() * Vector4(p, 1));
}

// A w of 0 drops the translation column, where TransformPoint uses 1 to keep it.
Vector3 Transform::TransformVector(const Vector3& v) const { return Vector3(localToWorldMatrix() * Vector4(v, 0)); }

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return Vector3(worldToLocalMatrix() * Vector4(v, 0));
}

std::string Transform::GetPath() const {
    std::string path;
    for (const Transform* t = this; t; t = t->parentTransform) {
        const std::string& n = t->gameObject ? t->gameObject->name : std::string();
        // Climbs from this transform to the root, putting each name in front: "Menu", then
        // "Canvas/Menu".
        path = path.empty() ? n : n + "/" + path;
    }
    return path;
}

}  // namespace engine
