#pragma once
// How each kind of field is read from scene data and written back as JSON. Add a specialization of
// FieldIO<T> next to a new field type (a sprite, an audio clip) to make it usable in scene files.
#include "engine/core/ComponentRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectTemplate.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

using Json = nlohmann::json;

// A value that does not fit its field. A list or a record gathers the problems of all its parts,
// each naming its place ("[2] price: -5 is not from 0 to 1000000 cash").
struct FieldError : std::runtime_error {
    explicit FieldError(const std::string& what) : std::runtime_error(what), problems{what} {}
    explicit FieldError(std::vector<std::string> all) : std::runtime_error(joined(all)), problems(std::move(all)) {}
    std::vector<std::string> problems;

    // Each problem of `e`, after `place`, added to `into`.
    static void gather(const FieldError& e, const std::string& place, std::vector<std::string>& into) {
        for (const std::string& p : e.problems)
            into.push_back(place + p);
    }

  private:
    static std::string joined(const std::vector<std::string>& all) {
        std::string text;
        for (const std::string& p : all)
            text += (text.empty() ? "" : "; ") + p;
        return text;
    }
};

// What a field reader may ask of the file being loaded.
class LoadContext {
  public:
    virtual ~LoadContext() = default;
    // Runs after every object of the file exists (to resolve references).
    virtual void defer(std::function<void()> fixup) = 0;
    // An object of the file by its path; throws FieldError when there is none.
    virtual GameObject* resolveObject(std::string_view path) = 0;
    virtual ObjectTemplate loadTemplate(std::string_view name) = 0;
    // Full path of an asset file named relative to the assets folder.
    virtual std::string assetPath(std::string_view relative) = 0;
};

template <class T, class Enable = void> struct FieldIO; // no default: unknown field types fail to compile

namespace detail {
// A JSON number as a finite value of a floating-point type.
template <class T> T finite(const Json& j) {
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<T>::max()))
        throw FieldError("expected a finite number");
    return static_cast<T>(d);
}
} // namespace detail

// Numbers must fit the field: a whole number within an integer field's range (3.0 counts as 3),
// a finite number within a floating-point field's range. Anything else would convert with undefined
// behaviour, so it is an error.
template <class T> struct FieldIO<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static void read(const Json& j, T& v, LoadContext&) {
        if (!j.is_number()) throw FieldError("expected a number");
        if constexpr (std::is_integral_v<T>) {
            using L = std::numeric_limits<T>;
            const auto outOfRange = [] {
                return FieldError("expected a whole number from " + std::to_string(L::min()) + " to " +
                                  std::to_string(L::max()));
            };
            if (j.is_number_unsigned()) {
                const auto u = j.get<std::uint64_t>();
                if (u > static_cast<std::uint64_t>(L::max())) throw outOfRange();
                v = static_cast<T>(u);
            } else if (j.is_number_integer()) {
                const auto i = j.get<std::int64_t>();
                if (!std::in_range<T>(i)) throw outOfRange();
                v = static_cast<T>(i);
            } else {
                const double d = j.get<double>();
                const double upper = std::ldexp(1.0, L::digits); // max() + 1, exact as a double
                const double lower = L::is_signed ? -upper : 0.0;
                if (!(d == std::floor(d) && d >= lower && d < upper)) throw outOfRange();
                v = static_cast<T>(d);
            }
        } else {
            v = detail::finite<T>(j);
        }
    }
    static Json write(const T& v) { return v; }
};

template <> struct FieldIO<bool> {
    static void read(const Json& j, bool& v, LoadContext&) {
        if (!j.is_boolean()) throw FieldError("expected true or false");
        v = j.get<bool>();
    }
    static Json write(const bool& v) { return v; }
};

// An enumeration may name its values: a function `enumChoices(T)` found beside the type (a friend in
// the class that holds it) answers an array of {name, value}. Its fields then take a declared name
// or a declared number, and anything else fails naming the choices; they are written as numbers.
template <class T> using EnumChoice = std::pair<const char*, T>;

template <class T> struct FieldIO<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void read(const Json& j, T& v, LoadContext&) {
        if constexpr (requires(T e) { enumChoices(e); }) {
            std::string names;
            for (const auto& [name, value] : enumChoices(T{})) {
                if ((j.is_string() && j.get<std::string>() == name) ||
                    (j.is_number_integer() && j.get<long long>() == static_cast<long long>(value))) {
                    v = value;
                    return;
                }
                names += (names.empty() ? "" : ", ") + std::string(name);
            }
            throw FieldError(j.dump() + " is not one of " + names);
        } else {
            if (!j.is_number_integer()) throw FieldError("expected an integer");
            v = static_cast<T>(j.get<int>());
        }
    }
    static Json write(const T& v) { return static_cast<int>(v); }
};

template <> struct FieldIO<std::string> {
    static void read(const Json& j, std::string& v, LoadContext&) {
        if (!j.is_string()) throw FieldError("expected a string");
        v = j.get<std::string>();
    }
    static Json write(const std::string& v) { return v; }
};

namespace detail {
inline float number(const Json& j) {
    if (!j.is_number()) throw FieldError("expected a number");
    return finite<float>(j);
}
template <int N> void readFloats(const Json& j, float* out) {
    if (!j.is_array() || j.size() != N)
        throw FieldError("expected an array of " + std::to_string(N) + " numbers");
    for (int i = 0; i < N; ++i)
        out[i] = number(j[static_cast<size_t>(i)]);
}
} // namespace detail

template <> struct FieldIO<Vec2> {
    static void read(const Json& j, Vec2& v, LoadContext&) { detail::readFloats<2>(j, &v.x); }
    static Json write(const Vec2& v) { return Json::array({v.x, v.y}); }
};
template <> struct FieldIO<Vec3> {
    static void read(const Json& j, Vec3& v, LoadContext&) { detail::readFloats<3>(j, &v.x); }
    static Json write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
};
template <> struct FieldIO<Vec4> {
    static void read(const Json& j, Vec4& v, LoadContext&) { detail::readFloats<4>(j, &v.x); }
    static Json write(const Vec4& v) { return Json::array({v.x, v.y, v.z, v.w}); }
};
// Rotations are written as Euler angles in degrees.
template <> struct FieldIO<Quat> {
    static void read(const Json& j, Quat& v, LoadContext&) {
        Vec3 e;
        detail::readFloats<3>(j, &e.x);
        v = eulerDegrees(e);
    }
    static Json write(const Quat& v) {
        Vec3 e = toEulerDegrees(v);
        return Json::array({e.x, e.y, e.z});
    }
};

// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
Color parseColor(const Json& j);
template <> struct FieldIO<Color> {
    static void read(const Json& j, Color& v, LoadContext&) { v = parseColor(j); }
    static Json write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
};

template <class T> struct FieldIO<std::vector<T>> {
    static void read(const Json& j, std::vector<T>& v, LoadContext& ctx) {
        if (!j.is_array()) throw FieldError("expected an array");
        v.clear();
        v.resize(j.size());
        std::vector<std::string> problems;
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                FieldIO<T>::read(j[i], v[i], ctx);
            } catch (const FieldError& e) {
                FieldError::gather(e, "[" + std::to_string(i) + "] ", problems);
            }
        }
        if (!problems.empty()) throw FieldError(std::move(problems));
    }
    static Json write(const std::vector<T>& v) {
        Json out = Json::array();
        for (auto& x : v)
            out.push_back(FieldIO<T>::write(x));
        return out;
    }
};

// A plain pointer to an object would dangle once the object is destroyed (a barrel that blew up, a
// pickup that was taken).
template <class T> struct FieldIO<T*, std::enable_if_t<std::is_same_v<std::remove_cv_t<T>, GameObject>>> {
    static_assert(!std::is_same_v<std::remove_cv_t<T>, GameObject>,
                  "declare an object field as engine::ObjectRef, which reads as null once the object is "
                  "destroyed");
    static void read(const Json&, T*&, LoadContext&) {}
    static Json write(T* const&) { return nullptr; }
};

// Object references: the path of an object of the same file ("Canvas/HUD/Health"), or null. They
// read as null once the object is destroyed.
template <> struct FieldIO<ObjectRef> {
    static void read(const Json& j, ObjectRef& v, LoadContext& ctx) {
        v = {};
        if (j.is_null()) return;
        if (!j.is_string()) throw FieldError("expected an object path");
        std::string path = j.get<std::string>();
        ObjectRef* target = &v;
        ctx.defer([target, path, &ctx] { *target = ObjectRef(ctx.resolveObject(path)); });
    }
    static Json write(const ObjectRef& v) { return v ? Json(v.get()->path()) : Json(nullptr); }
};

// Component references: the path of the object that carries the component. They read as null once
// the component is destroyed.
template <class T> struct FieldIO<ComponentRef<T>> {
    static void read(const Json& j, ComponentRef<T>& v, LoadContext& ctx) {
        v = nullptr;
        if (j.is_null()) return;
        if (!j.is_string()) throw FieldError("expected an object path");
        std::string path = j.get<std::string>();
        ComponentRef<T>* target = &v;
        ctx.defer([target, path, &ctx] {
            GameObject* o = ctx.resolveObject(path);
            T* c = o->getComponent<T>();
            if (!c) throw FieldError("object \"" + path + "\" has no such component");
            *target = c;
        });
    }
    static Json write(const ComponentRef<T>& v) {
        T* c = v.get();
        return c ? Json(c->gameObject().path()) : Json(nullptr);
    }
};

// A plain pointer to a component would dangle once the component is destroyed.
template <class T> struct FieldIO<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static_assert(!std::is_base_of_v<Component, T>,
                  "declare a component field as engine::ComponentRef<T>, which reads as null once the "
                  "component is destroyed");
    static void read(const Json&, T*&, LoadContext&) {}
    static Json write(T* const&) { return nullptr; }
};

// A running routine's handle: shown as its number (null when none). A scene file can only clear it.
template <> struct FieldIO<RoutineHandle> {
    static void read(const Json& j, RoutineHandle& v, LoadContext&) {
        if (!j.is_null()) throw FieldError("a routine handle can only be null");
        v = {};
    }
    static Json write(const RoutineHandle& v) { return v ? Json(v.id) : Json(nullptr); }
};

// Templates: the template's name, a file under scenes/templates/ without its extension.
template <> struct FieldIO<ObjectTemplate> {
    static void read(const Json& j, ObjectTemplate& v, LoadContext& ctx) {
        v = {};
        if (j.is_null()) return;
        if (!j.is_string()) throw FieldError("expected a template name");
        v = ctx.loadTemplate(j.get<std::string>());
    }
    static Json write(const ObjectTemplate& v) { return v ? Json(v.name()) : Json(nullptr); }
};

} // namespace engine
