/*
 * Runs the calls and listeners bound to a control, and converts the bound calls to and from JSON.
 * Loading has two stages: read fills in names and arguments at once, then a deferred step resolves
 * each target path, checks the binding and stores the object. invoke keeps no component pointer;
 * it searches the target's components by type name on each run. Code listeners are not part of the
 * JSON, so write leaves them out.
 */
#include "engine/core/Action.h"

#include "engine/core/Log.h"

#include <cmath>

namespace engine {

void ActionList::invoke(std::optional<float> value) const {
    // Copy first: an operation may change the list (a screen rebinding its buttons).
    const auto calls_ = calls;
    // Copied before the first call as well, so a listener added by a bound call waits for the next
    // invoke, and one removed by it still runs this time.
    const auto listeners = listeners_;
    for (const auto& call : calls_) {
        GameObject* target = call.target.get();
        if (!target) {
            Log::warning("Button action {}.{} has no target", call.component, call.method);
            continue;
        }
        bool done = false;
        for (auto& c : target->components()) {
            // Components without type information are passed over. The search ends at the first
            // match even if the operation fails there, so a second component of the same type is
            // not tried.
            if (c->typeName() != call.component || !c->typeInfo()) continue;
            // The control's value is used only when the binding has no argument of its own and the
            // operation takes a fraction. A slider at 0.4 then passes 0.4, while a binding with
            // "arg": 1 still passes 1.
            const bool passValue = value && std::holds_alternative<std::monostate>(call.arg) &&
                                   actionTakes(*c, call.method) == ActionInfo::Arg::Float;
            done = invokeAction(*c, call.method, passValue ? ActionArg(*value) : call.arg);
            break;
        }
        // Still false in two cases: no component matched, or invokeAction reported failure.
        if (!done)
            Log::warning("Button action {}.{} not found on \"{}\"", call.component, call.method,
                         target->name());
    }
    // Each listener tests its owner as it is called, so one whose component was destroyed by an
    // earlier call in this run is skipped.
    for (auto& l : listeners)
        l();
}

namespace {
const char* argKind(ActionInfo::Arg a) {
    switch (a) {
    case ActionInfo::Arg::None:
        return "no argument";
    case ActionInfo::Arg::Int:
        return "an integer argument";
    case ActionInfo::Arg::String:
        return "a string argument";
    case ActionInfo::Arg::Float:
        return "a fraction";
    }
    return "no argument";
}

// An argument that was never set holds std::monostate and falls through to None.
ActionInfo::Arg kindOf(const ActionArg& a) {
    if (std::holds_alternative<float>(a)) return ActionInfo::Arg::Float;
    if (std::holds_alternative<int>(a)) return ActionInfo::Arg::Int;
    if (std::holds_alternative<std::string>(a)) return ActionInfo::Arg::String;
    return ActionInfo::Arg::None;
}
} // namespace

// A binding is checked when its scene loads, so a misspelt operation fails the load instead of a
// click doing nothing.
std::optional<std::string> checkBinding(const GameObject& target, const ActionCall& call) {
    const Component* carrier = nullptr;
    // Picks the first registered component of that name, the same rule as invoke, so the component
    // checked here is the kind of match a click will find.
    for (auto& c : target.components())
        if (c->typeName() == call.component && c->typeInfo()) {
            carrier = c.get();
            break;
        }
    if (!carrier) return "the object has no component " + call.component;
    const auto& actions = carrier->typeInfo()->actions;
    const auto it = actions.find(call.method);
    if (it == actions.end()) return call.component + " has no operation \"" + call.method + "\"";
    // An operation on a fraction takes a whole number too, or nothing: then a slider hands it its value.
    const bool fits = it->second.arg == kindOf(call.arg) ||
                      (it->second.arg == ActionInfo::Arg::Float && kindOf(call.arg) != ActionInfo::Arg::String);
    // For example, 0.5 bound to an integer operation is refused with "the operation takes an
    // integer argument, the binding gives a fraction". An integer operation bound without an
    // argument is refused too.
    if (!fits)
        return std::string("the operation takes ") + argKind(it->second.arg) + ", the binding gives " +
               argKind(kindOf(call.arg));
    return std::nullopt;
}

void FieldIO<ActionList>::read(const Json& j, ActionList& v, LoadContext& ctx) {
    v.calls.clear();
    if (j.is_null()) return;
    if (!j.is_array()) throw FieldError("expected an array of calls");
    // Sized once, before the loop: the deferred steps keep pointers to these elements, and growing
    // the vector later would move them. The list must stay in place and keep its size until those
    // steps have run.
    v.calls.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& c = j[i];
        if (!c.is_object() || !c.contains("target") || !c.contains("method") || !c.contains("component"))
            throw FieldError("[" + std::to_string(i) + "] a call needs target, component and method");
        ActionCall& call = v.calls[i];
        call.component = c.at("component").get<std::string>();
        call.method = c.at("method").get<std::string>();
        // The JSON spelling picks the kind: 3 is stored as an int, 3.0 as a float. Without "arg"
        // the argument stays unset; true or null is an error.
        if (const auto it = c.find("arg"); it != c.end()) {
            if (it->is_number_integer())
                call.arg = it->get<int>();
            else if (it->is_number_float() && std::isfinite(it->get<double>()))
                call.arg = it->get<float>();
            else if (it->is_string())
                call.arg = it->get<std::string>();
            else
                throw FieldError("[" + std::to_string(i) + "] arg must be a number or a string");
        }
        std::string path = c.at("target").get<std::string>();
        ActionCall* target = &call;
        // path and i are captured by value because the loop has moved on when this runs; ctx is
        // captured by reference and must still exist then.
        ctx.defer([target, path, i, &ctx] {
            GameObject* o = ctx.resolveObject(path);
            if (auto problem = checkBinding(*o, *target))
                throw FieldError("[" + std::to_string(i) + "] " + target->component + "." + target->method +
                                 " on \"" + path + "\": " + *problem);
            target->target = ObjectRef(o);
        });
    }
}

Json FieldIO<ActionList>::write(const ActionList& v) {
    Json out = Json::array();
    for (auto& c : v.calls) {
        Json e = {{"target", c.target ? Json(c.target.get()->path()) : Json(nullptr)},
                  {"component", c.component},
                  {"method", c.method}};
        // The variant holds one kind at a time, so at most one of these applies. An unset argument
        // writes no "arg", which read turns back into an unset one.
        if (std::holds_alternative<int>(c.arg)) e["arg"] = std::get<int>(c.arg);
        if (std::holds_alternative<std::string>(c.arg)) e["arg"] = std::get<std::string>(c.arg);
        if (std::holds_alternative<float>(c.arg)) e["arg"] = std::get<float>(c.arg);
        out.push_back(e);
    }
    return out;
}

} // namespace engine
