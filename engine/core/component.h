// Component: a piece of an object — a transform, a collider, a renderer or a
// behaviour. Components receive the lifecycle hooks in the frame order the
// scene drives (see scene.h). Every concrete class uses ENGINE_COMPONENT and
// is registered in the TypeRegistry (type_builder.h).
// Depends on: type_info.h, collision.h.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/collision.h"
#include "engine/core/fresh.h"
#include "engine/core/handle.h"
#include "engine/core/type_info.h"

namespace engine {

class Component;
class GameObject;
class Transform;
class Camera;
class Collider;

/// Original → copy, for the objects and components of an instantiated subtree.
class ReferenceMap {
public:
    void Add(const void* original, void* copy) { entries.emplace_back(original, copy); }
    /// Replaces `p` by its copy when it points into the copied subtree.
    template <class T>
    void Remap(T*& p) const {
        for (auto& [o, c] : entries) {
            if (o == p) {
                p = static_cast<T*>(c);
                return;
            }
        }
    }

private:
    std::vector<std::pair<const void*, void*>> entries;
};

namespace detail {
extern ENGINE_TABLE_CONSTINIT StaticHandleTable<Component> componentHandles;
}

/// The TypeInfo slot of a class, filled by RegisterType<T>.
template <class T>
const TypeInfo*& TypeSlot() {
    static const TypeInfo* info = nullptr;
    return info;
}

/// Declares the type plumbing of a component class:
/// `class Rigidbody : public Component { ENGINE_COMPONENT(Rigidbody, Component) ... };`
#define ENGINE_COMPONENT(Class, BaseClass)                                                               \
public:                                                                                                  \
    using Base = BaseClass;                                                                              \
    static constexpr const char* kTypeName = #Class;                                                     \
    const ::engine::TypeInfo* GetTypeInfo() const override { return ::engine::TypeSlot<Class>(); }      \
    std::unique_ptr<::engine::Component> Clone() const override { return std::make_unique<Class>(*this); } \
                                                                                                         \
private:

/// Base of every component. Not copyable by assignment; Clone copies every
/// field with the compiler's copy constructor. This base's copy belongs to no
/// object and has run no hook yet; subclasses keep their run-time state
/// (back-end handles, live simulation, caches) in Fresh members, so their
/// copies start without it and need no copy constructor of their own.
class Component {
public:
    using Base = void;
    static constexpr const char* kTypeName = "Component";

    Component() : id(Handles().Insert(this)) {}
    /// The owner, the lifecycle flags and the handle are the object's, not
    /// the fields': the copy starts unattached, with a handle of its own.
    /// (Plain members: they are read everywhere, often through `?:`, where a
    /// Fresh member would be copied fresh.)
    Component(const Component& other) : enabled(other.enabled), id(Handles().Insert(this)) {}
    Component& operator=(const Component&) = delete;
    /// Gives up the handle: every Handle to this component resolves to null.
    virtual ~Component() { Handles().Erase(id); }

    /// The slots of every live component (what Handle<Component> resolves in).
    static HandleTable<Component>& Handles() { return detail::componentHandles.table; }
    /// This component's slot; Handle<T>(component) wraps it.
    HandleId handleId() const { return id; }

    virtual const TypeInfo* GetTypeInfo() const = 0;
    virtual std::unique_ptr<Component> Clone() const = 0;

    /// The object this component belongs to.
    GameObject* gameObject = nullptr;
    /// The object's transform.
    Transform* transform() const;
    /// The object's name.
    const std::string& name() const;

    /// Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;
    /// Switches the component; fires OnEnable / OnDisable when its object is active.
    void SetEnabled(bool value);
    bool GetEnabled() const { return enabled; }

    /// Type name for messages ("MainScript").
    const std::string& TypeName() const;

    // Lifecycle hooks (see scene.h for the frame order).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnWillRenderObject(Camera*) {}
    /// The application went to the background (true: a phone's home key, a
    /// minimised or unfocused window) or came back (false).
    virtual void OnApplicationPause(bool /*paused*/) {}

    /// Called once when the component is attached to an object, before Awake:
    /// engine components use it to find siblings.
    virtual void OnAttach() {}
    /// After Instantiate: point references into the copied subtree at the copies.
    virtual void RemapReferences(const ReferenceMap&) {}

    // Bookkeeping used by the scene; not for game code.
    bool awoken = false;
    bool started = false;
    bool enabledCalled = false;   ///< OnEnable ran and OnDisable has not
    bool destroyed = false;
    bool startQueued = false;     ///< waiting in the scene's Start queue
    int hookSlots[3] = {-1, -1, -1};  ///< place in the scene's FixedUpdate, Update, LateUpdate lists

protected:
    bool enabled = true;

private:
    HandleId id;
};

}  // namespace engine
