// TypeRegistry storage and lookups.
#include "engine/core/type_info.h"

#include <map>

#include "engine/core/component.h"

namespace engine {
namespace {

// Keeps one heap-allocated description per component class name and answers lookups on it.
// Registration gets its entry through Add; Find and Create then go by name, while field, method
// and ancestry lookups walk the chain from a class up to its bases. The map is built on first use,
// so registration may run during static initialisation.
std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>>& Types() {
    static std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types;
    return types;
}

}  // namespace

std::string LoadContext::Where() const {
    // File a.json with path Root/Btn gives "a.json: object Root/Btn: "; an empty path drops the
    // object part.
    std::string w = file.empty() ? std::string("<scene>") : file;
    if (!objectPath.empty()) w += ": object " + objectPath;
    return w + ": ";
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        for (const auto& f : t->fields) {
            // The derived class is searched first, so a name it repeats hides the base's.
            if (f.name == fieldName) return &f;
        }
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        for (const auto& m : t->methods) {
            if (m.name == methodName) return &m;
        }
    }
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo* other) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        if (t == other) return true;
    }
    return false;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : it->second.get();
}

std::unique_ptr<Component> TypeRegistry::Create(std::string_view name) {
    const TypeInfo* t = Find(name);
    if (!t || !t->create) return nullptr;
    return t->create();
}

TypeInfo& TypeRegistry::Add(const std::string& name) {
    // Registering a name again gets the same entry, and its address stays put as the map grows.
    auto& slot = Types()[name];
    if (!slot) {
        slot = std::make_unique<TypeInfo>();
        slot->name = name;
    }
    return *slot;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : Types()) out.push_back(t.get());
    return out;
}

}  // namespace engine
