/*
 * Keeps one process-wide table of component types, found by registered name or by C++ type, and
 * uses a component's entry to work on it without knowing its class. Writing fields and running
 * actions both get the object pointer from the entry's self function and hand it to the stored
 * callbacks. A parser for colours in JSON stands beside them.
 */
#include "engine/core/Reflection.h"

#include "engine/core/Log.h"

#include <deque>
#include <unordered_map>

namespace engine {

namespace {
// Looks names up without making a string of them.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Registry {
    std::deque<TypeInfo> types; // stable addresses
    std::unordered_map<std::string, TypeInfo*, NameHash, std::equal_to<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};
// Built on first use, so a type added from a static initialiser in another file finds it ready
// whatever order those run in.
Registry& registry() {
    static Registry r;
    return r;
}
} // namespace

TypeInfo& TypeRegistry::add(TypeInfo info) {
    auto& r = registry();
    r.types.push_back(std::move(info));
    TypeInfo* t = &r.types.back();
    r.byName[t->name] = t;
    r.byType[t->type] = t;
    return *t;
}

const TypeInfo* TypeRegistry::find(std::string_view name) {
    auto& r = registry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) {
    auto& r = registry();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::all() {
    std::vector<const TypeInfo*> out;
    for (auto& t : registry().types)
        out.push_back(&t);
    return out;
}

Json writeFields(const Component& c) {
    Json out = Json::object();
    const TypeInfo* t = c.typeInfo();
    if (!t || !t->self) return out;
    void* self = t->self(const_cast<Component*>(&c));
    for (auto& f : t->fields)
        out[f.name] = f.write(self);
    return out;
}

bool invokeAction(Component& c, std::string_view name, const ActionArg& arg) {
    const TypeInfo* t = c.typeInfo();
    if (!t || !t->self) return false;
    auto it = t->actions.find(name);
    if (it == t->actions.end()) return false;
    it->second.invoke(t->self(&c), arg);
    return true;
}

// None is also the answer for an unknown type or action, so it doesn't prove that the action
// exists.
ActionInfo::Arg actionTakes(const Component& c, std::string_view name) {
    const TypeInfo* t = c.typeInfo();
    if (!t) return ActionInfo::Arg::None;
    auto it = t->actions.find(name);
    return it == t->actions.end() ? ActionInfo::Arg::None : it->second.arg;
}

// Array channels are taken with no scaling or clamping here; string channels are bytes divided by
// 255. "#ff8000" becomes 1, 128 / 255 = 0.502, 0, and alpha 1 because no fourth pair follows.
Color parseColor(const Json& j) {
    Color c;
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        c.r = detail::number(j[0]);
        c.g = detail::number(j[1]);
        c.b = detail::number(j[2]);
        c.a = j.size() == 4 ? detail::number(j[3]) : 1.0f;
        return c;
    }
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (!s.empty() && s[0] == '#' && (s.size() == 7 || s.size() == 9)) {
            auto hex = [&](size_t i) {
                size_t used = 0;
                int v = std::stoi(s.substr(i, 2), &used, 16);
                // stoi stops at the first character that is not a hex digit: "4g" gives 4 with one
                // character used, and is refused.
                if (used != 2) throw FieldError("bad colour \"" + s + "\"");
                return static_cast<float>(v) / 255.0f;
            };
            try {
                c.r = hex(1);
                c.g = hex(3);
                c.b = hex(5);
                c.a = s.size() == 9 ? hex(7) : 1.0f;
            } catch (const std::logic_error&) {
                // stoi throws a logic_error when it finds no digits, as in "zz"; callers get a
                // FieldError instead.
                throw FieldError("bad colour \"" + s + "\"");
            }
            return c;
        }
    }
    throw FieldError("expected a colour: [r, g, b(, a)] or \"#rrggbb(aa)\"");
}

} // namespace engine
