// TypeInfo and TypeRegistry: run-time descriptions of component classes —
// how to make one by class name, its published fields (read and written as
// JSON values) and the methods that may be named in scheduled calls.
// Scene files, scenario getters and the name-driven UI behaviours all go
// through this one registry.
// Depends on: nlohmann-json.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

/// Every published value travels as an ordered JSON value.
using Json = nlohmann::ordered_json;

class Component;
class GameObject;
class Scene;

/// Where a value being read from a scene file sits, for references and errors.
struct LoadContext {
    std::string file;                  ///< scene or prefab file, for messages
    std::string objectPath;            ///< path of the object being built
    Scene* scene = nullptr;            ///< the scene being built (references resolve in it)
    GameObject* self = nullptr;        ///< the object whose component is being set
    /// Work to do once the whole scene is built (object references by path).
    std::vector<std::function<void()>>* fixups = nullptr;
    /// "FILE: object PATH: " for error messages.
    std::string Where() const;
};

/// The lifecycle hooks a class overrides, found at registration.
enum Hook : unsigned {
    kHookAwake = 1u << 0,
    kHookOnEnable = 1u << 1,
    kHookStart = 1u << 2,
    kHookFixedUpdate = 1u << 3,
    kHookUpdate = 1u << 4,
    kHookLateUpdate = 1u << 5,
    kHookOnDisable = 1u << 6,
    kHookOnDestroy = 1u << 7,
    kHookOnCollisionEnter = 1u << 8,
    kHookOnTriggerEnter = 1u << 9,
    kHookOnWillRenderObject = 1u << 10,
};

/// A published field: instance or class-wide.
struct FieldInfo {
    std::string name;
    bool isStatic = false;
    /// Reads the value (the component is ignored for class-wide fields).
    std::function<Json(const Component*)> get;
    /// Writes the value; throws ContentError on a value of the wrong shape.
    std::function<void(Component*, const Json&, LoadContext&)> set;
    /// For enum fields: the value names by value, so scripts may compare by number.
    std::vector<std::string> enumNames;
};

/// A method that may be named in a scheduled call.
struct MethodInfo {
    std::string name;
    std::function<void(Component*)> call;
};

/// The description of one component class.
struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> create;  ///< empty for abstract classes
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    unsigned hooks = 0;

    /// Field by name, searching base classes too.
    const FieldInfo* FindField(std::string_view fieldName) const;
    /// Method by name, searching base classes too.
    const MethodInfo* FindMethod(std::string_view methodName) const;
    /// True when this class is `other` or derives from it.
    bool IsA(const TypeInfo* other) const;
};

/// All registered component classes by name.
class TypeRegistry {
public:
    /// The class of that name, or null.
    static const TypeInfo* Find(std::string_view name);
    /// Makes a component of the named class; null for unknown or abstract classes.
    static std::unique_ptr<Component> Create(std::string_view name);
    /// Adds (or returns the existing) entry for `name`.
    static TypeInfo& Add(const std::string& name);
    static std::vector<const TypeInfo*> All();
};

}  // namespace engine
