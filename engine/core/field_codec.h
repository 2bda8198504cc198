// FieldCodec<T>: how a published field of type T is read as JSON and written
// from JSON — numbers, bools, strings, enums by name, vectors, colours,
// arrays, records, object and component references by path, and assets by
// name. References by path are resolved once the whole scene is built.
// Depends on: type_info.h, game_object.h, asset.h, scene.h, content_error.h.
#pragma once

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/checked_number.h"
#include "engine/core/content_error.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_info.h"
#include "engine/math/math_types.h"

namespace engine {

/// Names of an enum's values, indexed by value: specialise for each published enum.
/// `template <> struct EnumNames<GAME_MODE> { static constexpr std::array<const char*, 3> names{...}; };`
template <class E>
struct EnumNames;

// Converts published fields to and from JSON, choosing a specialisation by type at compile time.
// The primary template has no definition, so a type that matches no specialisation fails to
// compile. Containers and records hand each element or member to its own codec, so nested types
// recurse. Bad input throws ContentError and can leave a partly written target. Object and
// component references store the address of their field in a fixup, so decoded storage must stay
// in place until the fixups have run.
template <class T, class = void>
struct FieldCodec;

/// Records publish their fields with `static void ReflectFields(RecordFields<T>&)`.
template <class T>
class RecordFields;

template <class T, class = void>
struct IsRecord : std::false_type {};
// Chosen only when T::ReflectFields accepts a RecordFields<T>&; the call is checked by type and
// not executed here, so a declaration of RecordFields is enough.
template <class T>
struct IsRecord<T, std::void_t<decltype(T::ReflectFields(std::declval<RecordFields<T>&>()))>> : std::true_type {};

// Being noreturn, it lets the decoders test for bad input and carry on below without an else or
// return.
[[noreturn]] inline void BadValue(const LoadContext& ctx, const std::string& expected, const Json& got) {
    throw ContentError(ctx.Where() + "expected " + expected + ", got " + got.dump());
}

/// A JSON number as T, or a content error naming where and what was expected.
template <class T>
T Number(const Json& j, const LoadContext& ctx) {
    T v{};
    std::string why;
    if (!CheckedFromJson(j, v, &why)) throw ContentError(ctx.Where() + why + ", got " + j.dump());
    return v;
}

// bool also counts as arithmetic, so it is excluded here and handled by its own codec.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static Json Encode(const T& v) { return v; }
    static void Decode(const Json& j, T& v, LoadContext& ctx) { v = Number<T>(j, ctx); }
};

template <>
struct FieldCodec<bool> {
    static Json Encode(const bool& v) { return v; }
    static void Decode(const Json& j, bool& v, LoadContext& ctx) {
        if (j.is_boolean()) {
            // Integers 0 and 1 are accepted as well as true and false; 2 or 1.0 is an error.
            v = j.get<bool>();
        } else if (j.is_number_integer() && (j == 0 || j == 1)) {
            v = j == 1;
        } else {
            BadValue(ctx, "true or false", j);
        }
    }
};

template <>
struct FieldCodec<std::string> {
    static Json Encode(const std::string& v) { return v; }
    static void Decode(const Json& j, std::string& v, LoadContext& ctx) {
        if (!j.is_string()) BadValue(ctx, "a string", j);
        v = j.get<std::string>();
    }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static Json Encode(const E& v) {
        const auto i = static_cast<size_t>(v);
        const auto& names = EnumNames<E>::names;
        // A value without a name is written as a number: with three names, 1 gives names[1] and 7
        // gives 7. A negative value becomes a huge size_t and so takes the number path too.
        if (i < names.size()) return names[i];
        return static_cast<long long>(v);
    }
    static void Decode(const Json& j, E& v, LoadContext& ctx) {
        const auto& names = EnumNames<E>::names;
        // Integers bypass the name table, which lets the unnamed values that Encode writes as
        // numbers be read back.
        if (j.is_number_integer()) {
            v = static_cast<E>(Number<std::underlying_type_t<E>>(j, ctx));
            return;
        }
        if (j.is_string()) {
            // The match is exact, including case, and the position in names becomes the value; if
            // a name is repeated, the lowest index wins.
            for (size_t i = 0; i < names.size(); ++i) {
                if (j.get<std::string>() == names[i]) {
                    v = static_cast<E>(i);
                    return;
                }
            }
        }
        BadValue(ctx, "an enum value name", j);
    }
};

template <int N>
struct FloatVectorCodec {
    template <class V>
    static Json Encode(const V& v) {
        Json a = Json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
    template <class V>
    static void Decode(const Json& j, V& v, LoadContext& ctx) {
        // The length must match exactly. Components are then stored one by one, so [1, 2, "x"] for
        // N = 3 sets the first two before it throws.
        if (!j.is_array() || j.size() != static_cast<size_t>(N)) BadValue(ctx, "an array of " + std::to_string(N) + " numbers", j);
        for (int i = 0; i < N; ++i) {
            v[i] = Number<float>(j[static_cast<size_t>(i)], ctx);
        }
    }
};
template <>
struct FieldCodec<Vector2> : FloatVectorCodec<2> {};
template <>
struct FieldCodec<Vector3> : FloatVectorCodec<3> {};
template <>
struct FieldCodec<Vector4> : FloatVectorCodec<4> {};

template <>
struct FieldCodec<Color> {
    // All four channels are written as numbers, so a colour read from hex text is saved as an
    // array.
    static Json Encode(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
    /// [r, g, b], [r, g, b, a] (0..1) or "#RRGGBB" / "#RRGGBBAA".
    static void Decode(const Json& j, Color& c, LoadContext& ctx);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static Json Encode(const std::vector<T>& v) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(FieldCodec<T>::Encode(e));
        return a;
    }
    static void Decode(const Json& j, std::vector<T>& v, LoadContext& ctx) {
        if (!j.is_array()) BadValue(ctx, "an array", j);
        // Sized once before any element is decoded, because reference codecs keep the address of
        // v[i] for a later fixup and growing the vector would move the elements. Elements that
        // already exist are decoded in place: reading 2 items into a vector of 3 drops the last,
        // and records among the first two keep members the JSON omits.
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) FieldCodec<T>::Decode(j[i], v[i], ctx);
    }
};

template <class T, size_t N>
struct FieldCodec<std::array<T, N>> {
    static Json Encode(const std::array<T, N>& v) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(FieldCodec<T>::Encode(e));
        return a;
    }
    static void Decode(const Json& j, std::array<T, N>& v, LoadContext& ctx) {
        // A shorter array is allowed and leaves the tail alone: two items read into N = 4 change
        // v[0] and v[1] only.
        if (!j.is_array() || j.size() > N) BadValue(ctx, "an array of at most " + std::to_string(N), j);
        for (size_t i = 0; i < j.size(); ++i) FieldCodec<T>::Decode(j[i], v[i], ctx);
    }
};

/// References to scene objects: the path from a root ("Canvas/AllParent"), or null.
template <>
struct FieldCodec<GameObject*> {
    static Json Encode(GameObject* const& g) { return g ? Json(g->transform()->GetPath()) : Json(nullptr); }
    static void Decode(const Json& j, GameObject*& g, LoadContext& ctx);
};

/// References to components: the path of their object; the first component of that type there.
template <class T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static Json Encode(T* const& c) { return c ? Json(c->transform()->GetPath()) : Json(nullptr); }
    static void Decode(const Json& j, T*& c, LoadContext& ctx) {
        GameObject* g = nullptr;
        if (j.is_null()) {
            c = nullptr;
            return;
        }
        if (!j.is_string()) BadValue(ctx, "an object path", j);
        // Resolved later: the target may come later in the file.
        T** slot = &c;
        std::string path = j.get<std::string>();
        // A copy, so that an error raised when the fixup runs still reports the place this
        // reference was read from.
        LoadContext where = ctx;
        // g serves as the lambda's own scratch variable, and mutable is what allows the assignment
        // to it.
        auto resolve = [slot, path, where, g]() mutable {
            g = where.scene ? where.scene->FindByPath(path) : nullptr;
            if (!g) throw ContentError(where.Where() + "no object at path \"" + path + "\"");
            *slot = g->GetComponent<T>();
            if (!*slot) throw ContentError(where.Where() + "object \"" + path + "\" has no " + T::kTypeName);
        };
        // Without a fixups list the lookup happens now, so the target object and its component
        // must already exist.
        if (ctx.fixups) {
            ctx.fixups->push_back(resolve);
        } else {
            resolve();
        }
    }
};

/// References to assets: their name, or null.
template <class T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static Json Encode(const std::shared_ptr<T>& a) { return a ? Json(a->name) : Json(nullptr); }
    static void Decode(const Json& j, std::shared_ptr<T>& a, LoadContext& ctx) {
        if (j.is_null()) {
            a = nullptr;
            return;
        }
        if (!j.is_string()) BadValue(ctx, "an asset name", j);
        // Looked up at once, unlike scene references, so the asset must be in the registry before
        // this field is decoded.
        a = AssetRegistry::Find<T>(j.get<std::string>());
        if (!a) throw ContentError(ctx.Where() + "no asset named \"" + j.get<std::string>() + "\"");
    }
};

// The field table of a record type: each entry hides the member's type behind a getter and a
// setter, so the record codec can loop over fields of different types.
template <class T>
class RecordFields {
public:
    template <class F>
    RecordFields& Field(const char* name, F T::*member) {
        // Only the pointer-to-member is captured, not an object, so one entry serves every
        // instance of T. Returning *this allows calls to be chained.
        entries.push_back({name, [member](const T& r) { return FieldCodec<F>::Encode(r.*member); },
                           [member](T& r, const Json& j, LoadContext& c) { FieldCodec<F>::Decode(j, r.*member, c); }});
        return *this;
    }
    struct Entry {
        // The pointer is kept, not the text, so the name must live as long as the table; a string
        // literal does.
        const char* name;
        std::function<Json(const T&)> get;
        std::function<void(T&, const Json&, LoadContext&)> set;
    };
    std::vector<Entry> entries;
};

template <class T>
struct FieldCodec<T, std::enable_if_t<IsRecord<T>::value>> {
    // Built on first use by calling T::ReflectFields once, then shared by Encode and Decode for
    // the rest of the program.
    static const RecordFields<T>& Fields() {
        static const RecordFields<T> fields = [] {
            RecordFields<T> f;
            T::ReflectFields(f);
            return f;
        }();
        return fields;
    }
    static Json Encode(const T& r) {
        Json o = Json::object();
        for (const auto& e : Fields().entries) o[e.name] = e.get(r);
        return o;
    }
    /// Members present are written; others keep their value; unknown ones are an error.
    static void Decode(const Json& j, T& r, LoadContext& ctx) {
        if (!j.is_object()) BadValue(ctx, "an object", j);
        // Driven by the JSON's members, so fields it omits are never touched. Members handled
        // before an unknown one have already been written when the error is thrown.
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool found = false;
            for (const auto& e : Fields().entries) {
                if (it.key() == e.name) {
                    e.set(r, it.value(), ctx);
                    found = true;
                    break;
                }
            }
            if (!found) throw ContentError(ctx.Where() + "unknown member \"" + it.key() + "\"");
        }
    }
};

}  // namespace engine
