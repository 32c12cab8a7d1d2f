#include "engine/automation/Driver.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <iostream>
#include <map>

namespace engine {

using nlohmann::json;

namespace {
std::map<std::string, DriverHandler>& commands() {
    static std::map<std::string, DriverHandler> c;
    return c;
}
} // namespace

DriverCommand::DriverCommand(const char* name, DriverHandler handler) {
    commands()[name] = std::move(handler);
}

const json& requireMember(const json& request, const char* name) {
    auto it = request.find(name);
    if (it == request.end()) throw DriverError(std::string("missing \"") + name + "\"");
    return *it;
}

json Driver::handle(const json& request) {
    if (!request.is_object()) return {{"ok", false}, {"error", "a command is a JSON object"}};
    auto cmd = request.find("cmd");
    if (cmd == request.end() || !cmd->is_string()) return {{"ok", false}, {"error", "missing \"cmd\""}};
    auto it = commands().find(cmd->get<std::string>());
    if (it == commands().end())
        return {{"ok", false}, {"error", "unknown command \"" + cmd->get<std::string>() + "\""}};
    try {
        json answer = it->second(rt_, request);
        if (!answer.is_object()) answer = json::object();
        answer["ok"] = true;
        return answer;
    } catch (const DriverError& e) {
        return {{"ok", false}, {"error", e.what()}};
    } catch (const json::exception& e) {
        return {{"ok", false}, {"error", std::string("bad request: ") + e.what()}};
    }
}

std::string Driver::handleLine(const std::string& line) {
    json request = json::parse(line, nullptr, false);
    if (request.is_discarded()) return json{{"ok", false}, {"error", "not valid JSON"}}.dump();
    return handle(request).dump();
}

int Driver::run(std::istream& in, std::ostream& out) {
    std::string line;
    while (!rt_.quitRequested() && std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        out << handleLine(line) << std::endl;
    }
    return 0;
}

// The object at a "/"-joined path from a root of the current scene or of the surviving objects.
GameObject* objectAtPath(Runtime& rt, const std::string& path) {
    const size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    for (Scene* s : {&rt.activeScene(), &rt.persistentScene()}) {
        for (auto& r : s->roots()) {
            if (r->name() != first || r->isDestroyed()) continue;
            GameObject* o = slash == std::string::npos ? r.get() : r->findPath(path.substr(slash + 1));
            if (o) return o;
        }
    }
    return nullptr;
}

namespace {

json describe(GameObject& o) {
    json out = {{"exists", true},
                {"shown", o.activeInHierarchy()},
                {"activeSelf", o.activeSelf()},
                {"name", o.name()},
                {"tag", o.tag()},
                {"layer", o.layer()},
                {"childCount", o.childCount()}};
    json children = json::array();
    for (int i = 0; i < o.childCount(); ++i)
        children.push_back(o.child(i)->name());
    out["children"] = children;
    if (auto* t = o.getComponent<ui::Text>()) out["text"] = t->text;
    if (auto* s = o.getComponent<ui::Slider>()) out["value"] = s->value;
    if (auto* b = o.getComponent<ui::Button>()) out["interactable"] = b->interactable;
    json comps = json::object();
    for (auto& c : o.components()) {
        json fields = writeFields(*c);
        fields["enabled"] = c->enabled();
        comps[c->typeName()] = fields;
    }
    out["components"] = comps;
    const Vec3 p = o.transform().position();
    out["position"] = {p.x, p.y, p.z};
    return out;
}

json cmdLoad(Runtime& rt, const json& r) {
    const std::string scene = requireMember(r, "scene").get<std::string>();
    LogCapture capture;
    if (!rt.sceneManager().load(scene)) {
        std::string why = capture.lines().empty() ? "scene not loaded" : capture.lines().back().text;
        throw DriverError(why);
    }
    return {{"scene", rt.activeScene().name()}};
}

json cmdStep(Runtime& rt, const json& r) {
    const double dt = r.value("delta", rt.options().frameDelta);
    if (dt <= 0) throw DriverError("delta must be positive");
    long long frames = 0;
    if (r.contains("seconds")) {
        const double seconds = r["seconds"].get<double>();
        const double end = rt.timeState().time + seconds - 1e-9;
        const long long cap = static_cast<long long>(seconds / dt) + 1; // also ends at time scale 0
        do {
            rt.tick(dt);
            ++frames;
        } while (rt.timeState().time < end && frames < cap && !rt.quitRequested());
    } else {
        const long long n = r.value("frames", 1LL);
        for (; frames < n && !rt.quitRequested(); ++frames)
            rt.tick(dt);
    }
    return {{"frames", frames}, {"time", rt.timeState().time}, {"scene", rt.activeScene().name()}};
}

json cmdGet(Runtime& rt, const json& r) {
    const std::string path = requireMember(r, "path").get<std::string>();
    GameObject* o = objectAtPath(rt, path);
    if (!o) return {{"exists", false}};
    return describe(*o);
}

json cmdPress(Runtime& rt, const json& r) {
    const std::string path = requireMember(r, "path").get<std::string>();
    GameObject* o = objectAtPath(rt, path);
    if (!o) throw DriverError("no object \"" + path + "\"");
    auto* b = o->getComponent<ui::Button>();
    if (!b) throw DriverError("\"" + path + "\" is not a button");
    if (!o->activeInHierarchy()) throw DriverError("\"" + path + "\" is hidden");
    if (!b->interactable) throw DriverError("\"" + path + "\" is not interactable");
    b->press();
    return {};
}

json cmdPrefsGet(Runtime& rt, const json& r) {
    const std::string key = requireMember(r, "key").get<std::string>();
    const std::string type = r.value("type", std::string("int"));
    Prefs& p = rt.prefs();
    if (type == "int") return {{"value", p.getInt(key, r.value("default", 0))}, {"has", p.hasKey(key)}};
    if (type == "float")
        return {{"value", p.getFloat(key, r.value("default", 0.0f))}, {"has", p.hasKey(key)}};
    if (type == "string")
        return {{"value", p.getString(key, r.value("default", std::string()))}, {"has", p.hasKey(key)}};
    throw DriverError("type must be int, float or string");
}

json cmdPrefsSet(Runtime& rt, const json& r) {
    const std::string key = requireMember(r, "key").get<std::string>();
    const std::string type = r.value("type", std::string("int"));
    const json& v = requireMember(r, "value");
    Prefs& p = rt.prefs();
    if (type == "int")
        p.setInt(key, v.get<int>());
    else if (type == "float")
        p.setFloat(key, v.get<float>());
    else if (type == "string")
        p.setString(key, v.get<std::string>());
    else
        throw DriverError("type must be int, float or string");
    return {};
}

json cmdPrefsHas(Runtime& rt, const json& r) {
    return {{"has", rt.prefs().hasKey(requireMember(r, "key").get<std::string>())}};
}

json cmdLog(Runtime&, const json&) {
    json lines = json::array();
    for (auto& l : Log::drain())
        lines.push_back({{"level", logLevelName(l.level)}, {"text", l.text}});
    return {{"lines", lines}};
}

json cmdSeed(Runtime&, const json& r) {
    Random::seed(requireMember(r, "value").get<uint64_t>());
    return {};
}

json cmdQuit(Runtime& rt, const json&) {
    rt.requestQuit();
    return {};
}

json cmdTimeScale(Runtime&, const json& r) {
    if (r.contains("value")) Time::setTimeScale(r["value"].get<float>());
    return {{"value", Time::timeScale()}};
}

} // namespace

GSA_DRIVER_COMMAND("load", cmdLoad);
GSA_DRIVER_COMMAND("step", cmdStep);
GSA_DRIVER_COMMAND("get", cmdGet);
GSA_DRIVER_COMMAND("press", cmdPress);
GSA_DRIVER_COMMAND("prefs.get", cmdPrefsGet);
GSA_DRIVER_COMMAND("prefs.set", cmdPrefsSet);
GSA_DRIVER_COMMAND("prefs.has", cmdPrefsHas);
GSA_DRIVER_COMMAND("log", cmdLog);
GSA_DRIVER_COMMAND("seed", cmdSeed);
GSA_DRIVER_COMMAND("quit", cmdQuit);
GSA_DRIVER_COMMAND("timescale", cmdTimeScale);

} // namespace engine
