// Fresh<T>: a member holding run-time state — a back-end body, live
// particles, a GL resource, a cache, a link into the hierarchy — that a copy
// must not share. Copying a Fresh member gives its initial value, so a
// component whose run-time state sits in Fresh members keeps the compiler's
// copy constructor: Clone and Instantiate copy every field and cannot drop
// one. A class type is used as itself (Fresh<std::vector<Particle>> is a
// vector); a scalar or pointer converts to and from its value and may name
// its initial value: Fresh<uint64_t, 7ull>, Fresh<Body*>. A Fresh member as
// a branch of `?:` beside a plain value is copied fresh: name its value
// (static_cast<T>(member)) there.
// Depends on: nothing.
#pragma once

#include <type_traits>
#include <utility>

namespace engine {

template <class T, auto... Initial>
class Fresh;

/// A class-type member that a copy gets default-constructed.
template <class T>
    requires std::is_class_v<T>
class Fresh<T> : public T {
public:
    using T::T;
    using T::operator=;
    Fresh() = default;
    Fresh(const T& value) : T(value) {}
    Fresh(T&& value) : T(std::move(value)) {}
    /// The copy starts empty. Explicit, so that `auto v = component.member`
    /// takes the value (through the constructor from T) instead of a fresh one.
    explicit Fresh(const Fresh&) : T() {}
    Fresh(Fresh&&) = default;
    Fresh& operator=(const Fresh&) = delete;
    Fresh& operator=(Fresh&&) = default;
};

/// A scalar or pointer member that a copy gets at its initial value.
template <class T, auto... Initial>
    requires(std::is_scalar_v<T> && sizeof...(Initial) <= 1)
class Fresh<T, Initial...> {
public:
    static constexpr T kInitial = T{static_cast<T>(Initial)...};

    Fresh() = default;
    Fresh(T v) : value(v) {}
    /// The copy starts at the initial value (explicit: see the class-type case).
    explicit Fresh(const Fresh&) {}
    Fresh& operator=(const Fresh&) = delete;
    Fresh& operator=(T v) {
        value = v;
        return *this;
    }

    operator T&() { return value; }
    operator const T&() const { return value; }
    T operator->() const
        requires std::is_pointer_v<T>
    {
        return value;
    }

private:
    T value = kInitial;
};

}  // namespace engine
