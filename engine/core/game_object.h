// GameObject: a named node of the scene with a transform and components.
// Objects are owned by their scene; pointers to them stay valid until the
// end of the frame in which they are destroyed.
// Depends on: component.h, transform.h.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;
class GameObject;

namespace detail {
extern ENGINE_TABLE_CONSTINIT StaticHandleTable<GameObject> objectHandles;
}

class GameObject {
public:
    /// Makes an object owned by `scene` (the active scene when null), as a
    /// child of `parent` (a root when null), with a plain Transform or the given one.
    static GameObject* Create(std::string objectName = "GameObject", Transform* parent = nullptr,
                              Scene* inScene = nullptr, std::unique_ptr<Transform> customTransform = nullptr);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    Scene* scene = nullptr;

    Transform* transform() const { return transformComponent; }
    bool activeSelf() const { return activeSelfFlag; }
    /// Active itself and all its ancestors.
    bool activeInHierarchy() const;
    /// Activates or deactivates; runs Awake/OnEnable or OnDisable on the
    /// components of every object whose activity in the hierarchy changes.
    void SetActive(bool value);
    bool CompareTag(const std::string& t) const { return tag == t; }

    /// Adds a component of type T (Awake/OnEnable run at once when active).
    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(std::make_unique<T>()));
    }
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components) {
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    /// The first T on this object or a descendant (depth first).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* c : transformComponent->children()) {
            if (auto* t = c->gameObject->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    /// The component whose class is registered as `typeName` (or derives from it).
    Component* GetComponentByTypeName(const std::string& typeName) const;
    const std::vector<std::unique_ptr<Component>>& GetAllComponents() const { return components; }

    /// The active object at "A/B/C": C under B under A, A at any depth; a
    /// leading "/" anchors A at a root. Null when none.
    static GameObject* Find(const std::string& path);
    /// Removes the object and its subtree at the end of the frame.
    static void Destroy(GameObject* object);
    /// Copies `original` and its subtree (components and their fields) under
    /// `parent` (a root when null); `worldPositionStays` keeps the world placement.
    static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                                   bool worldPositionStays = false);

    bool IsPendingDestroy() const { return pendingDestroy; }

    /// The slots of every live object (what Handle<GameObject> resolves in).
    static HandleTable<GameObject>& Handles() { return detail::objectHandles.table; }
    /// This object's slot; Handle<GameObject>(object) wraps it.
    HandleId handleId() const { return id; }

    // Used by Transform and Scene.
    void HierarchyActivityChanged(bool wasActive);

private:
    friend class Scene;
    GameObject();
    void ActivateSubtree();
    void DeactivateSubtree();
    Transform* transformComponent = nullptr;
    std::vector<std::unique_ptr<Component>> components;
    bool activeSelfFlag = true;
    bool pendingDestroy = false;
    HandleId id;
    size_t sceneSlot = 0;  ///< position in the scene's object list

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (Transform* c : transformComponent->children()) c->gameObject->CollectInChildren<T>(out, includeInactive);
    }
};

}  // namespace engine
