#pragma once
// Component and record types register themselves and declare their fields, operations and message
// handlers once; the scene loader fills fields from scene files, buttons call operations by name,
// messages reach handlers by name, and the automation driver reads every declared field.
//
//   class Door : public engine::Component {
//   public:
//       float speed = 2;
//       engine::ObjectRef frame;
//       void Open();
//       static void reflect(engine::Reflect<Door>& r) {
//           r.field("speed", &Door::speed).range(0, 5, "m/s")
//               .field("frame", &Door::frame)
//               .action("Open", &Door::Open);
//       }
//   };
//   GSA_COMPONENT(Door); // in the .cpp
#include "engine/core/Component.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

namespace engine {

struct TypeInfo;

// What one of a number field stands for. Only these are known, so a misspelt unit does not compile.
struct Unit {
    static constexpr std::string_view known[] = {
        "m",              // metres: distances, sizes, positions
        "m/s",            // speeds
        "m/s2",           // accelerations
        "s",              // seconds
        "deg",            // angles
        "deg/s",          // turn rates
        "deg/px",         // turn per pixel dragged
        "1/s",            // rates: shots a second, how much of a kick settles a second
        "1/m",            // densities along a line of sight (fog)
        "fraction",       // shares, chances, volumes and screen positions, 0 to 1
        "fraction/frame", // a share that grows each frame
        "factor",         // multipliers of another value
        "hit points",     //
        "hit points/s",   // healing and damage over time
        "cash",           //
        "count",          // things counted: rounds, grenades, enemies, missions
        "index",          // a place in a list or an order, or a numbered choice
        "px",             // interface pixels on the reference canvas
        "kg",             // masses
        "N",              // impulses given by hits and blasts
        "bits",           // masks of layers
        "units",          // a widget's own scale (a slider between its ends)
    };
    consteval Unit(const char* n) : name(n) {
        bool found = false;
        for (std::string_view k : known)
            found = found || k == n;
        if (!found) throw "not a unit a field can be measured in";
    }
    const char* name;
};

struct FieldInfo {
    std::string name;
    std::function<void(void* self, const Json&, LoadContext&)> read;
    std::function<Json(const void* self)> write;
    // Copies the field's value now; the returned operation puts it back (a refused write undone).
    std::function<std::function<void(void* self)>(const void* self)> save;
    // What the field's declared choices or range allow ("one of health, ammo", "from 0 to 1 s"); empty
    // when any value of its type will do.
    std::string allowed;
    // Numbers: a number field, or one of several numbers (a vector, a list of numbers).
    enum class Holds { Other, Number, Numbers } holds = Holds::Other;
    // The declared range and unit of a number field (unit empty: none declared).
    double low = 0, high = 0;
    std::string unit;
    // The record type the field holds (or holds a list of), whose own fields are declared there.
    const TypeInfo* (*record)() = nullptr;
    bool limited() const { return !unit.empty(); }
};

// An operation's argument: none, a whole number, a text, or a fraction (a slider's value).
using ActionArg = std::variant<std::monostate, int, std::string, float>;

struct ActionInfo {
    enum class Arg { None, Int, String, Float } arg = Arg::None;
    std::function<void(void* self, const ActionArg&)> invoke;
    // Operations with a result (a query such as "is the network reachable"): runs the operation and
    // gives its result. Buttons ignore it; the driver's call answers with it.
    std::function<Json(void* self, const ActionArg&)> result;
};

struct MessageInfo {
    std::function<void(void* self, const MessageArg&)> invoke;
};

struct TypeInfo {
    std::string name;
    std::string declaredIn; // the source file that registers the type
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create; // null for plain records
    std::function<void*(Component*)> self;              // the component as its own type
    std::vector<FieldInfo> fields;
    std::map<std::string, ActionInfo, std::less<>> actions;
    std::map<std::string, MessageInfo, std::less<>> messages;

    const FieldInfo* field(std::string_view n) const {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
};

class TypeRegistry {
  public:
    static TypeInfo& add(TypeInfo info);
    static const TypeInfo* find(std::string_view name);
    static const TypeInfo* find(std::type_index type);
    static std::vector<const TypeInfo*> all();
};

template <class T> class Reflect {
  public:
    explicit Reflect(TypeInfo& info) : info_(info) {}

    template <class F> Reflect& field(const char* name, F T::*member) {
        static_assert(std::is_copy_assignable_v<F>,
                      "declared fields are copyable, so a refused write can be undone");
        info_.fields.push_back(FieldInfo{
            name,
            [member](void* self, const Json& j, LoadContext& ctx) {
                FieldIO<F>::read(j, static_cast<T*>(self)->*member, ctx);
            },
            [member](const void* self) { return FieldIO<F>::write(static_cast<const T*>(self)->*member); },
            [member](const void* self) -> std::function<void(void*)> {
                return [member, saved = static_cast<const T*>(self)->*member](void* s) {
                    static_cast<T*>(s)->*member = saved;
                };
            }});
        info_.fields.back().holds = holds<F>();
        info_.fields.back().record = recordOf<F>();
        return *this;
    }

    // The last declared field takes only these texts: a scene file or the driver's set with another
    // value fails, naming the choices.
    Reflect& choices(std::vector<std::string> names) {
        FieldInfo& f = info_.fields.back();
        std::string allowed = "one of ";
        for (size_t i = 0; i < names.size(); ++i)
            allowed += (i ? ", " : "") + names[i];
        f.allowed = allowed;
        f.read = [read = f.read, names = std::move(names), allowed](void* self, const Json& j, LoadContext& c) {
            if (j.is_string() && std::find(names.begin(), names.end(), j.get<std::string>()) == names.end())
                throw FieldError("\"" + j.get<std::string>() + "\" is not " + allowed);
            read(self, j, c);
        };
        return *this;
    }
    // The last declared field (a number, or several) takes only values from `low` to `high`,
    // measured in `unit`: a scene file or the driver's set with a value outside fails, naming the range.
    Reflect& range(double low, double high, Unit unit) { return limit(low, high, unit.name); }
    Reflect& range(double low, double high) { return limit(low, high, ""); }

    // Takes over the fields, operations and messages a base class declares.
    template <class B> Reflect& inherit() {
        static_assert(std::is_base_of_v<B, T>);
        TypeInfo base;
        Reflect<B> rb(base);
        B::reflect(rb);
        for (auto& f : base.fields) {
            info_.fields.push_back(FieldInfo{
                f.name, [r = f.read](void* self, const Json& j, LoadContext& c) { r(up<B>(self), j, c); },
                [w = f.write](const void* self) { return w(up<B>(const_cast<void*>(self))); },
                [sv = f.save](const void* self) -> std::function<void(void*)> {
                    return [undo = sv(up<B>(const_cast<void*>(self)))](void* s) { undo(up<B>(s)); };
                },
                f.allowed, f.holds, f.low, f.high, f.unit, f.record});
        }
        for (auto& [n, a] : base.actions)
            info_.actions[n] =
                ActionInfo{a.arg, [f = a.invoke](void* s, const ActionArg& x) { f(up<B>(s), x); }};
        for (auto& [n, m] : base.messages)
            info_.messages[n] = MessageInfo{[f = m.invoke](void* s, const MessageArg& x) { f(up<B>(s), x); }};
        return *this;
    }

    Reflect& action(const char* name, void (T::*fn)()) {
        info_.actions[name] = {ActionInfo::Arg::None,
                               [fn](void* s, const ActionArg&) { (static_cast<T*>(s)->*fn)(); }};
        return *this;
    }
    Reflect& action(const char* name, bool (T::*fn)()) {
        info_.actions[name] = {ActionInfo::Arg::None,
                               [fn](void* s, const ActionArg&) { (static_cast<T*>(s)->*fn)(); },
                               [fn](void* s, const ActionArg&) { return Json((static_cast<T*>(s)->*fn)()); }};
        return *this;
    }
    Reflect& action(const char* name, void (T::*fn)(int)) {
        info_.actions[name] = {ActionInfo::Arg::Int, [fn](void* s, const ActionArg& a) {
                                   (static_cast<T*>(s)->*fn)(std::holds_alternative<int>(a) ? std::get<int>(a)
                                                                                            : 0);
                               }};
        return *this;
    }
    // An operation on a fraction (a volume): it takes a fraction or a whole number; a slider bound to
    // it without an argument hands it the slider's value.
    Reflect& action(const char* name, void (T::*fn)(float)) {
        info_.actions[name] = {ActionInfo::Arg::Float, [fn](void* s, const ActionArg& a) {
                                   float v = 0;
                                   if (std::holds_alternative<float>(a)) v = std::get<float>(a);
                                   if (std::holds_alternative<int>(a)) v = static_cast<float>(std::get<int>(a));
                                   (static_cast<T*>(s)->*fn)(v);
                               }};
        return *this;
    }
    Reflect& action(const char* name, void (T::*fn)(const std::string&)) {
        info_.actions[name] = {ActionInfo::Arg::String, [fn](void* s, const ActionArg& a) {
                                   static const std::string none;
                                   (static_cast<T*>(s)->*fn)(std::holds_alternative<std::string>(a)
                                                                 ? std::get<std::string>(a)
                                                                 : none);
                               }};
        return *this;
    }
    Reflect& message(const char* name, void (T::*fn)()) {
        info_.messages[name] = {[fn](void* s, const MessageArg&) { (static_cast<T*>(s)->*fn)(); }};
        return *this;
    }
    Reflect& message(const char* name, void (T::*fn)(const MessageArg&)) {
        info_.messages[name] = {[fn](void* s, const MessageArg& a) { (static_cast<T*>(s)->*fn)(a); }};
        return *this;
    }

  private:
    Reflect& limit(double low, double high, std::string unit) {
        FieldInfo& f = info_.fields.back();
        const auto text = [](double v) {
            Json j = v;
            if (v == static_cast<double>(static_cast<long long>(v))) j = static_cast<long long>(v);
            return j.dump();
        };
        const std::string allowed =
            "from " + text(low) + " to " + text(high) + (unit.empty() ? "" : " " + unit);
        f.allowed = allowed;
        f.low = low;
        f.high = high;
        f.unit = std::move(unit);
        f.read = [read = f.read, low, high, allowed](void* self, const Json& j, LoadContext& c) {
            checkWithin(j, low, high, allowed);
            read(self, j, c);
        };
        return *this;
    }
    // Every number in `j` (a number, or an array of them at any depth) lies within the range.
    static void checkWithin(const Json& j, double low, double high, const std::string& allowed) {
        std::vector<std::string> problems;
        outside(j, low, high, allowed, "", problems);
        if (!problems.empty()) throw FieldError(std::move(problems));
    }
    static void outside(const Json& j, double low, double high, const std::string& allowed,
                        const std::string& place, std::vector<std::string>& problems) {
        if (j.is_number() && !(j.get<double>() >= low && j.get<double>() <= high))
            problems.push_back(place + j.dump() + " is not " + allowed);
        if (j.is_array())
            for (size_t i = 0; i < j.size(); ++i)
                outside(j[i], low, high, allowed, place + "[" + std::to_string(i) + "] ", problems);
    }
    template <class F> static constexpr FieldInfo::Holds holds();
    template <class F> static constexpr const TypeInfo* (*recordOf())();
    template <class B> static void* up(void* self) { return static_cast<B*>(static_cast<T*>(self)); }
    TypeInfo& info_;
};

template <class T>
concept Reflectable = requires(Reflect<T>& r) {
    T::reflect(r);
};

namespace detail {
template <class T> TypeInfo makeTypeInfo(const char* name) {
    TypeInfo info;
    info.name = name;
    info.type = typeid(T);
    if constexpr (std::is_base_of_v<Component, T>) {
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info.create = [] { return std::unique_ptr<Component>(new T()); };
        info.self = [](Component* c) -> void* { return static_cast<T*>(c); };
    }
    if constexpr (Reflectable<T>) {
        Reflect<T> r(info);
        T::reflect(r);
    }
    return info;
}
} // namespace detail

template <class T> struct TypeRegistrar {
    TypeRegistrar(const char* name, const char* file) {
        TypeInfo info = detail::makeTypeInfo<T>(name);
        info.declaredIn = file;
        TypeRegistry::add(std::move(info));
    }
};

// Fields of a record type (a plain struct with a static reflect) read and written as a JSON object.
template <class T>
requires(Reflectable<T> && !std::is_base_of_v<Component, T>) struct FieldIO<T> {
    static const TypeInfo& info() {
        static const TypeInfo i = detail::makeTypeInfo<T>("record");
        return i;
    }
    static void read(const Json& j, T& v, LoadContext& ctx) {
        if (!j.is_object()) throw FieldError("expected an object");
        std::vector<std::string> problems;
        for (auto& [key, value] : j.items()) {
            const FieldInfo* f = info().field(key);
            if (!f) {
                problems.push_back("unknown field \"" + key + "\"");
                continue;
            }
            try {
                f->read(&v, value, ctx);
            } catch (const FieldError& e) {
                FieldError::gather(e, key + ": ", problems);
            } catch (const Json::exception& e) {
                problems.push_back(key + ": " + e.what());
            }
        }
        if (!problems.empty()) throw FieldError(std::move(problems));
    }
    static Json write(const T& v) {
        Json out = Json::object();
        for (auto& f : info().fields)
            out[f.name] = f.write(&v);
        return out;
    }
};

namespace detail {
template <class F> struct ListOf { using type = void; };
template <class U> struct ListOf<std::vector<U>> { using type = U; };
} // namespace detail

template <class T> template <class F> constexpr FieldInfo::Holds Reflect<T>::holds() {
    using Element = typename detail::ListOf<F>::type;
    if constexpr (std::is_arithmetic_v<F> && !std::is_same_v<F, bool>)
        return FieldInfo::Holds::Number;
    else if constexpr (std::is_same_v<F, Vec2> || std::is_same_v<F, Vec3> || std::is_same_v<F, Vec4>)
        return FieldInfo::Holds::Numbers;
    else if constexpr (!std::is_void_v<Element>)
        return holds<Element>() == FieldInfo::Holds::Other ? FieldInfo::Holds::Other
                                                           : FieldInfo::Holds::Numbers;
    else
        return FieldInfo::Holds::Other;
}

template <class T> template <class F> constexpr const TypeInfo* (*Reflect<T>::recordOf())() {
    using Element = typename detail::ListOf<F>::type;
    if constexpr (Reflectable<F> && !std::is_base_of_v<Component, F>)
        return [] { return &FieldIO<F>::info(); };
    else if constexpr (!std::is_void_v<Element>)
        return recordOf<Element>();
    else
        return nullptr;
}

// Reads and writes every declared field of a component.
Json writeFields(const Component& c);
// Invokes a named operation on a component; false when it has no such operation.
bool invokeAction(Component& c, std::string_view name, const ActionArg& arg = {});
// The kind of argument a component's named operation takes (None when it has no such operation).
ActionInfo::Arg actionTakes(const Component& c, std::string_view name);

} // namespace engine

#define GSA_COMPONENT_CAT2(a, b) a##b
#define GSA_COMPONENT_CAT(a, b) GSA_COMPONENT_CAT2(a, b)
// Registers a component or record type under its own name.
#define GSA_COMPONENT(Type)                                                                                  \
    static ::engine::TypeRegistrar<Type> GSA_COMPONENT_CAT(gsaTypeRegistrar_, __LINE__)(#Type, __FILE__)
// Registers a type under an explicit name (for types inside namespaces).
#define GSA_COMPONENT_NAMED(Type, Name)                                                                      \
    static ::engine::TypeRegistrar<Type> GSA_COMPONENT_CAT(gsaTypeRegistrar_, __LINE__)(Name, __FILE__)
