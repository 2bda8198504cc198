// TypeBuilder / RegisterType: how a component class publishes itself.
//
//   RegisterType<MainScript>()
//       .Field("curScreen", &MainScript::curScreen)
//       .Static("startupCounter", &MainScript::startupCounter)
//       .Method("TTTimerInvoke", &MainScript::TTTimerInvoke);
//
// The base class must be registered first. Lifecycle hooks the class
// overrides are found here, so the scene only calls what exists.
// Depends on: field_codec.h, component.h.
#pragma once

#include <type_traits>

#include "engine/core/behaviour.h"
#include "engine/core/engine_context.h"
#include "engine/core/field_codec.h"

namespace engine {

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& i) : info(i) {}

    /// An instance field, read and written through FieldCodec<F>.
    template <class F>
    TypeBuilder& Field(const char* name, F T::*member) {
        info.fields.push_back({name, false,
                               [member](const Component* c) { return FieldCodec<F>::Encode(static_cast<const T*>(c)->*member); },
                               [member](Component* c, const Json& j, LoadContext& ctx) {
                                   FieldCodec<F>::Decode(j, static_cast<T*>(c)->*member, ctx);
                               },
                               {}});
        if constexpr (std::is_enum_v<F>) {
            for (const char* n : EnumNames<F>::names) info.fields.back().enumNames.emplace_back(n);
        }
        return *this;
    }
    /// A field of a part the class holds by value (`&Owner::part, &Part::field`),
    /// published under its own name as if it were the class's: a class split
    /// into parts keeps the names its scenes and scripts use.
    template <class P, class F>
    TypeBuilder& Field(const char* name, P T::*part, F P::*member) {
        info.fields.push_back({name, false,
                               [part, member](const Component* c) {
                                   return FieldCodec<F>::Encode(static_cast<const T*>(c)->*part.*member);
                               },
                               [part, member](Component* c, const Json& j, LoadContext& ctx) {
                                   FieldCodec<F>::Decode(j, static_cast<T*>(c)->*part.*member, ctx);
                               },
                               {}});
        if constexpr (std::is_enum_v<F>) {
            for (const char* n : EnumNames<F>::names) info.fields.back().enumNames.emplace_back(n);
        }
        return *this;
    }
    /// A class-wide field.
    template <class F>
    TypeBuilder& Static(const char* name, F* variable) {
        info.fields.push_back({name, true, [variable](const Component*) { return FieldCodec<F>::Encode(*variable); },
                               [variable](Component*, const Json& j, LoadContext& ctx) {
                                   FieldCodec<F>::Decode(j, *variable, ctx);
                               },
                               {}});
        return *this;
    }
    /// A class-wide field whose value lives in a context service (reset with the engine's one reset).
    template <class State, auto Member>
    TypeBuilder& Static(const char* name, const ServiceField<State, Member>& field) {
        using V = typename ServiceField<State, Member>::Value;
        info.fields.push_back({name, true, [field](const Component*) { return FieldCodec<V>::Encode(field); },
                               [field](Component*, const Json& j, LoadContext& ctx) {
                                   FieldCodec<V>::Decode(j, static_cast<V&>(field), ctx);
                               },
                               {}});
        return *this;
    }
    /// A field reached through accessors (engine components with side effects).
    template <class F>
    TypeBuilder& Property(const char* name, F (T::*getter)() const, void (T::*setter)(F)) {
        using V = std::remove_cvref_t<F>;
        info.fields.push_back({name, false,
                               [getter](const Component* c) { return FieldCodec<V>::Encode((static_cast<const T*>(c)->*getter)()); },
                               [setter](Component* c, const Json& j, LoadContext& ctx) {
                                   V v{};
                                   FieldCodec<V>::Decode(j, v, ctx);
                                   (static_cast<T*>(c)->*setter)(v);
                               },
                               {}});
        return *this;
    }
    /// A method that scheduled calls may name.
    TypeBuilder& Method(const char* name, void (T::*method)()) {
        info.methods.push_back({name, [method](Component* c) { (static_cast<T*>(c)->*method)(); }});
        return *this;
    }
    /// A method of a part the class holds by value, named as if it were the class's own.
    template <class P>
    TypeBuilder& Method(const char* name, P T::*part, void (P::*method)()) {
        info.methods.push_back(
            {name, [part, method](Component* c) { ((static_cast<T*>(c)->*part).*method)(); }});
        return *this;
    }

private:
    TypeInfo& info;
};

namespace detail {
template <class T>
unsigned OverriddenHooks() {
    unsigned h = 0;
    auto differs = [](auto derived, auto base) { return !std::is_same_v<decltype(derived), decltype(base)>; };
    if (differs(&T::Awake, &Component::Awake)) h |= kHookAwake;
    if (differs(&T::OnEnable, &Component::OnEnable)) h |= kHookOnEnable;
    if (differs(&T::Start, &Component::Start)) h |= kHookStart;
    if (differs(&T::FixedUpdate, &Component::FixedUpdate)) h |= kHookFixedUpdate;
    if (differs(&T::Update, &Component::Update)) h |= kHookUpdate;
    if (differs(&T::LateUpdate, &Component::LateUpdate)) h |= kHookLateUpdate;
    if (differs(&T::OnDisable, &Component::OnDisable)) h |= kHookOnDisable;
    if (differs(&T::OnDestroy, &Component::OnDestroy)) h |= kHookOnDestroy;
    if (differs(&T::OnCollisionEnter, &Component::OnCollisionEnter)) h |= kHookOnCollisionEnter;
    if (differs(&T::OnTriggerEnter, &Component::OnTriggerEnter)) h |= kHookOnTriggerEnter;
    if (differs(&T::OnWillRenderObject, &Component::OnWillRenderObject)) h |= kHookOnWillRenderObject;
    return h;
}
}  // namespace detail

/// Registers T under its kTypeName (or `name`); returns a builder for its fields.
template <class T>
TypeBuilder<T> RegisterType(const char* name = T::kTypeName) {
    TypeInfo& info = TypeRegistry::Add(name);
    using B = typename T::Base;
    if constexpr (!std::is_same_v<B, Component> && !std::is_same_v<B, void> && !std::is_same_v<B, Behaviour>) {
        info.base = TypeSlot<B>();
    } else {
        info.base = nullptr;
    }
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        info.create = [] { return std::unique_ptr<Component>(new T()); };
    }
    info.hooks = detail::OverriddenHooks<T>();
    info.fields.clear();
    info.methods.clear();
    TypeSlot<T>() = &info;
    return TypeBuilder<T>(info);
}

/// The registered description of T (null before registration).
template <class T>
const TypeInfo* TypeOf() {
    return TypeSlot<T>();
}

}  // namespace engine
