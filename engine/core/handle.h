// Handle<T>: a reference to an object or component that may outlive it. A
// handle is an index into a slot table and the generation the slot had when
// the handle was made; destroying the object bumps the slot's generation, so
// every handle to it resolves to null from then on, even when the memory or
// the slot is reused by a new object. Making and destroying are O(1): nothing
// scans the holders of handles.
// Components and game objects get their slot when constructed and give it up
// in their destructor (see Component::Handles and GameObject::Handles).
// Depends on: handle_table.h.
#pragma once

#include "engine/core/handle_table.h"

namespace engine {

/// A reference to a T (a Component or a GameObject, or a subclass of either)
/// that resolves to null once the T is destroyed. Copies resolve to the same T.
template <class T>
class Handle {
public:
    Handle() = default;
    /// The handle of `object` (empty for null).
    Handle(const T* object) : id(object ? object->handleId() : HandleId{}) {}

    /// The object, or null when it is gone (or the handle is empty).
    T* Get() const { return id.generation ? static_cast<T*>(T::Handles().Get(id)) : nullptr; }
    T* operator->() const { return Get(); }
    /// True while the object lives.
    explicit operator bool() const { return Get() != nullptr; }
    /// Same slot and generation: the same object (or both empty).
    bool operator==(const Handle& other) const { return id == other.id; }
    /// True when this handle was made from `object` and the object still lives.
    bool Is(const T* object) const { return object && Get() == object; }

    HandleId id;
};

}  // namespace engine
