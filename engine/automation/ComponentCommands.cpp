// Driver commands on components by their registered names:
//   {"cmd":"find","component":"Enemy"}                                  -> {"paths":[...]}
//   {"cmd":"call","path":"GameManager","component":"GameManager","op":"PauseGame"}
//   {"cmd":"call","path":"AdvertisementManager","component":"AdvertisementManager","op":"CheckInternet"}
//                                                                       -> {"result":true}
//   {"cmd":"set","path":"Crate","component":"BoxCollider","field":"size","value":[2,2,2]}
//   {"cmd":"fields","component":"Enemy"}  -> {"fields":{"walkSpeed":{"unit":"m/s","from":0,"to":20,...},...}}
#include "engine/automation/Driver.h"
#include "engine/core/ObjectPath.h"
#include "engine/core/Reflection.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneBuilder.h"

#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>

namespace engine {

namespace {

using nlohmann::json;

// Walks the name one "/"-separated segment at a time and refuses it at the first bad one.
// "props/crate" passes as "props" then "crate"; "../crate", "a//b" and "/a" fail on a segment that
// is ".." or empty.
bool plainTemplateName(std::string_view name) {
    if (name.empty()) return false;
    // The bound is <= so that a trailing slash is caught: for "a/" the second round starts at 2,
    // the size, finds an empty segment and refuses the name.
    for (size_t start = 0; start <= name.size();) {
        const size_t end = std::min(name.find('/', start), name.size());
        const std::string_view segment = name.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        for (char ch : segment)
            if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_' && ch != '-' && ch != ' ' &&
                ch != '.')
                return false;
        start = end + 1;
    }
    return true;
}

// Field values in scene-file form, with references resolved as driver paths.
class DriverLoadContext : public LoadContext {
  public:
    explicit DriverLoadContext(Runtime& rt) : rt_(rt) {}
    void defer(std::function<void()> fixup) override { fixups_.push_back(std::move(fixup)); }
    GameObject* resolveObject(std::string_view path) override {
        GameObject* o = objectAtPath(rt_, std::string(path));
        // A FieldError here, where requireObject would throw a DriverError: cmdSet catches
        // FieldError, undoes the write and adds the component and field to the message.
        if (!o) throw FieldError("no object \"" + std::string(path) + "\"");
        return o;
    }
    ObjectTemplate loadTemplate(std::string_view name) override {
        // Template names are plain names in folders under the templates folder, nothing above it.
        if (!plainTemplateName(name))
            throw FieldError("\"" + std::string(name) + "\" is not a template name");
        ObjectTemplate t = findTemplate(name);
        if (!t) throw FieldError("no template \"" + std::string(name) + "\"");
        return t;
    }
    std::string assetPath(std::string_view relative) override { return engine::assetPath(relative); }
    void resolve() {
        // The list is moved out before it runs, so a fixup that calls defer() does not grow the
        // vector being walked.
        auto fixups = std::move(fixups_);
        fixups_.clear();
        for (auto& f : fixups)
            f();
    }

  private:
    Runtime& rt_;
    std::vector<std::function<void()>> fixups_;
};

json cmdFind(Runtime& rt, const json& r) {
    const std::string type = stringMember(r, "component");
    // A misspelt type is an error, since an empty list would read as "none in the scene".
    if (!TypeRegistry::find(type)) throw DriverError("unknown component type \"" + type + "\"");
    json paths = json::array();
    walkWithPaths({&rt.activeScene().roots(), &rt.persistentScene().roots()}, "",
                  [&](GameObject& o, const std::string& path) {
                      if (!o.activeInHierarchy()) return false; // its children are hidden too
                      for (auto& c : o.components())
                          if (!c->isDestroyed() && c->typeName() == type) {
                              paths.push_back(path);
                              break;
                          }
                      return true;
                  });
    return {{"paths", paths}};
}

ActionArg readActionArg(const json& r, ActionInfo::Arg kind, const std::string& op) {
    // Checked before the kind, so a call without "arg" is accepted for every operation and hands
    // it a default ActionArg.
    if (!r.contains("arg")) return {};
    switch (kind) {
    case ActionInfo::Arg::None:
        throw DriverError("\"arg\": " + op + " takes no argument");
    case ActionInfo::Arg::Int:
        // A flag operation takes true and false as 1 and 0.
        if (r["arg"].is_boolean()) return r["arg"].get<bool>() ? 1 : 0;
        // The limits are those of int, so the cast keeps the value: 3000000000 is refused rather
        // than wrapped.
        return static_cast<int>(integerMember(r, "arg", 0, INT_MIN, INT_MAX));
    case ActionInfo::Arg::String:
        return stringMember(r, "arg");
    case ActionInfo::Arg::Float:
        if (r["arg"].is_boolean()) return r["arg"].get<bool>() ? 1.0f : 0.0f;
        {
            const double v = numberMember(r, "arg", 0);
            // Tested as a double before the cast, as converting a value beyond float's range is
            // undefined; 1e39 is a finite double but above FLT_MAX, about 3.4e38.
            if (std::fabs(v) > FLT_MAX) throw DriverError("\"arg\" must be a number within a float's range");
            return static_cast<float>(v);
        }
    }
    return {};
}

json cmdCall(Runtime& rt, const json& r) {
    const std::string path = stringMember(r, "path");
    const std::string type = stringMember(r, "component");
    const std::string op = stringMember(r, "op");
    Component& c = requireComponent(requireObject(rt, path), path, type);
    // requireComponent returns a component that has type info, so no null check is needed here or
    // in cmdSet.
    const TypeInfo* t = c.typeInfo();
    auto it = t->actions.find(op);
    if (it == t->actions.end()) throw DriverError(type + " has no operation \"" + op + "\"");
    const ActionArg arg = readActionArg(r, it->second.arg, op);
    // Where there is a result function it runs in place of invoke, so the operation is not run
    // twice. Without one, the empty return becomes {"ok":true} in Driver::handle.
    if (it->second.result) return {{"result", it->second.result(t->self(&c), arg)}};
    it->second.invoke(t->self(&c), arg);
    return {};
}

// Writes one field as an all-or-nothing change: the old value is saved, the new one is read from
// JSON and its references are resolved, and a FieldError or JSON error in either step puts the old
// value back.
json cmdSet(Runtime& rt, const json& r) {
    const std::string path = stringMember(r, "path");
    const std::string type = stringMember(r, "component");
    const std::string field = stringMember(r, "field");
    const json& value = requireMember(r, "value");
    Component& c = requireComponent(requireObject(rt, path), path, type);
    // "enabled" goes through setEnabled, so it is handled before the lookup among the type's
    // declared fields and needs no undo.
    if (field == "enabled") {
        if (!value.is_boolean()) throw DriverError("\"value\": " + type + ".enabled must be true or false");
        c.setEnabled(value.get<bool>());
        return {{"value", c.enabled()}};
    }
    const TypeInfo* t = c.typeInfo();
    const FieldInfo* f = t->field(field);
    if (!f) throw DriverError(type + " has no field \"" + field + "\"");
    void* self = t->self(&c);
    const auto undo = f->save(self);
    DriverLoadContext ctx(rt);
    std::string error;
    try {
        f->read(self, value, ctx);
        ctx.resolve();
    } catch (const FieldError& e) {
        error = e.what();
    } catch (const json::exception&) {
        error = "a value of the wrong kind";
    }
    if (!error.empty()) {
        undo(self); // a refused value changes nothing
        throw DriverError("\"value\": " + type + "." + field + ": " + error);
    }
    ComponentAccess::validate(c);
    // Read back from the component after validate, so the answer is what the field holds now and
    // not an echo of the request.
    return {{"value", f->write(self)}};
}

// What each declared field of a registered type takes: its choices or range as a load or a set
// names them, and a number's unit and limits.
json cmdFields(Runtime&, const json& r) {
    const std::string type = stringMember(r, "component");
    const TypeInfo* t = TypeRegistry::find(type);
    if (!t) throw DriverError("unknown component type \"" + type + "\"");
    json fields = json::object();
    for (const FieldInfo& f : t->fields) {
        // The entry is stored first and then filled through the reference; a field with neither
        // choices nor limits stays as {}, so its name is still listed.
        json& about = fields[f.name] = json::object();
        if (!f.allowed.empty()) about["allowed"] = f.allowed;
        if (f.limited()) {
            about["unit"] = f.unit;
            about["from"] = f.low;
            about["to"] = f.high;
        }
    }
    return {{"fields", fields}};
}

} // namespace

// Each macro defines a static object named after its source line, whose constructor adds the
// handler to the driver's table.
GSA_DRIVER_COMMAND("fields", cmdFields);
GSA_DRIVER_COMMAND("find", cmdFind);
GSA_DRIVER_COMMAND("call", cmdCall);
GSA_DRIVER_COMMAND("set", cmdSet);

} // namespace engine
