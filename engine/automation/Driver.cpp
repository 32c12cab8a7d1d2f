/*
 * Answers JSON requests by looking "cmd" up in a table of handlers and turning what the handler
 * returns or throws into one JSON answer. Control runs from run to handleLine to handle to the
 * handler; the table is filled beforehand by static DriverCommand objects, here and in other
 * sources. Handlers read their request through the checked member helpers and find objects through
 * the path helpers, which report failure by throwing DriverError for handle to catch. The built-in
 * commands at the end load scenes, run frames and describe objects. The reading loop does not tick
 * the runtime itself, so frames are run by asking for a step.
 */
#include "engine/automation/Driver.h"

#include "engine/core/Log.h"
#include "engine/core/ObjectPath.h"
#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <iostream>
#include <map>
#include <vector>

namespace engine {

using nlohmann::json;

namespace {
// A function-local static is built on first use, so DriverCommand objects in other sources can
// register during static initialisation whatever order those sources are initialised in. The same
// holds for describers().
std::map<std::string, DriverHandler>& commands() {
    static std::map<std::string, DriverHandler> c;
    return c;
}
std::vector<DriverDescriber>& describers() {
    static std::vector<DriverDescriber> d;
    return d;
}
} // namespace

DriverCommand::DriverCommand(const char* name, DriverHandler handler) {
    // Names must be unique: a second registration under one name replaces the first.
    commands()[name] = std::move(handler);
}

DriverDescription::DriverDescription(DriverDescriber describer) {
    describers().push_back(describer);
}

// Returns a reference into the request, so it is valid while the request lives. A member that is
// present but null counts as found and is left to the caller's type check.
const json& requireMember(const json& request, const char* name) {
    auto it = request.find(name);
    if (it == request.end()) throw DriverError(std::string("missing \"") + name + "\"");
    return *it;
}

std::string stringMember(const json& request, const char* name) {
    const json& v = requireMember(request, name);
    if (!v.is_string()) throw DriverError(std::string("\"") + name + "\" must be a string");
    return v.get<std::string>();
}

bool boolMember(const json& request, const char* name, bool fallback) {
    auto it = request.find(name);
    // The fallback stands for an absent member; an explicit null is of the wrong kind and throws.
    // numberMember and integerMember do the same, and they return the fallback without checking
    // it.
    if (it == request.end()) return fallback;
    if (!it->is_boolean()) throw DriverError(std::string("\"") + name + "\" must be true or false");
    return it->get<bool>();
}

double numberMember(const json& request, const char* name, double fallback) {
    auto it = request.find(name);
    if (it == request.end()) return fallback;
    if (!it->is_number()) throw DriverError(std::string("\"") + name + "\" must be a number");
    const double v = it->get<double>();
    if (!std::isfinite(v)) throw DriverError(std::string("\"") + name + "\" must be a finite number");
    return v;
}

long long integerMember(const json& request, const char* name, long long fallback, long long lo,
                        long long hi) {
    auto it = request.find(name);
    if (it == request.end()) return fallback;
    const std::string range = " from " + std::to_string(lo) + " to " + std::to_string(hi);
    // The parser stores a whole number without a minus sign as unsigned, so it has to be compared
    // as unsigned first; read as long long straight away, a value above LLONG_MAX would turn
    // negative.
    if (it->is_number_integer()) {
        // Unsigned members above the signed range are out of range too.
        if (it->is_number_unsigned() && it->get<unsigned long long>() > static_cast<unsigned long long>(hi))
            throw DriverError(std::string("\"") + name + "\" must be a whole number" + range);
        const long long v = it->get<long long>();
        if (v < lo || v > hi)
            throw DriverError(std::string("\"") + name + "\" must be a whole number" + range);
        return v;
    }
    // A number written with a fraction part or exponent is accepted when it is whole: with limits
    // 0 to 1000000, 10.0 gives 10 while 2.5 falls through to the error.
    if (it->is_number_float()) {
        const double d = it->get<double>();
        if (std::isfinite(d) && d == std::floor(d) && d >= static_cast<double>(lo) &&
            d <= static_cast<double>(hi))
            return static_cast<long long>(d);
    }
    throw DriverError(std::string("\"") + name + "\" must be a whole number" + range);
}

// Reports a malformed request, an unknown command, a DriverError and a JSON library error as
// {"ok":false,"error":...}. Exceptions of other types pass through to the caller.
json Driver::handle(const json& request) {
    if (!request.is_object()) return {{"ok", false}, {"error", "a command is a JSON object"}};
    auto cmd = request.find("cmd");
    if (cmd == request.end() || !cmd->is_string()) return {{"ok", false}, {"error", "missing \"cmd\""}};
    auto it = commands().find(cmd->get<std::string>());
    if (it == commands().end())
        return {{"ok", false}, {"error", "unknown command \"" + cmd->get<std::string>() + "\""}};
    try {
        json answer = it->second(rt_, request);
        // A handler with nothing to tell returns {}, which is a null value; it is made an object
        // so that "ok" can be added. "ok" is set last and so overrides a member of that name from
        // the handler.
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
    // With exceptions turned off, parse returns a discarded value for bad text, so a broken line
    // gets an answer and the loop in run goes on.
    json request = json::parse(line, nullptr, false);
    if (request.is_discarded()) return json{{"ok", false}, {"error", "not valid JSON"}}.dump();
    return handle(request).dump();
}

int Driver::run(std::istream& in, std::ostream& out) {
    std::string line;
    // The quit flag is tested before getline, so after "quit" has been answered the loop ends
    // without waiting for another line.
    while (!rt_.quitRequested() && std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // endl also flushes, which a client that waits for each answer before sending its next
        // command depends on.
        out << handleLine(line) << std::endl;
    }
    return 0;
}

// Splits off the first segment to choose a root and leaves the rest to findPath: "A/B/C" gives "A"
// and "B/C". Returns null when nothing matches.
GameObject* objectAtPath(Runtime& rt, const std::string& path) {
    const size_t slash = path.find('/');
    const std::string_view first = std::string_view(path).substr(0, slash);
    const std::string_view rest =
        slash == std::string::npos ? std::string_view() : std::string_view(path).substr(slash + 1);
    const auto resolveIn = [&](GameObject* root) -> GameObject* {
        if (!root) return nullptr;
        return rest.empty() ? root : root->findPath(rest);
    };
    const ObjectList& active = rt.activeScene().roots();
    const ObjectList& surviving = rt.persistentScene().roots();
    if (GameObject* o = resolveIn(pickSibling({&active, &surviving}, first))) return o;
    // An index names one particular root, so there is no search beyond it. With two roots called
    // "Level" of which the second alone has a "Door", "Level/Door" is still found by the loop
    // below.
    if (parsePathSegment(first).index >= 0) return nullptr;
    // Without an index, a later root of the same name may hold the rest of the path.
    for (const ObjectList* list : {&active, &surviving})
        for (auto& r : *list)
            if (!r->isDestroyed() && r->name() == first)
                if (GameObject* o = resolveIn(r.get())) return o;
    return nullptr;
}

GameObject& requireObject(Runtime& rt, const std::string& path) {
    GameObject* o = objectAtPath(rt, path);
    if (!o) throw DriverError("no object \"" + path + "\"");
    return *o;
}

Component& requireComponent(GameObject& o, const std::string& path, const std::string& type) {
    // Components without type info are passed over, which lets callers use typeInfo() on the
    // result unchecked. The path serves the error message alone.
    for (auto& c : o.components())
        if (c->typeName() == type && c->typeInfo() && !c->isDestroyed()) return *c;
    throw DriverError("\"" + path + "\" has no component \"" + type + "\"");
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
    for (auto& c : o.children())
        if (!c->isDestroyed()) children.push_back(c->segment());
    out["children"] = children;
    // Describers share one object and run in registration order, before "components", "position",
    // "rotation" and "scale" are written, so a describer's member under one of those names would
    // be overwritten.
    for (DriverDescriber d : describers())
        d(o, out);
    json comps = json::object();
    for (auto& c : o.components()) {
        json fields = writeFields(*c);
        // Added beside the declared fields under the same name that the "set" command accepts.
        fields["enabled"] = c->enabled();
        comps[c->typeName()] = fields;
    }
    out["components"] = comps;
    const Vec3 p = o.transform().position();
    out["position"] = {p.x, p.y, p.z};
    const Vec3 e = toEulerDegrees(o.transform().rotation());
    out["rotation"] = {e.x, e.y, e.z};
    const Vec3 sc = o.transform().localScale();
    out["scale"] = {sc.x, sc.y, sc.z};
    return out;
}

// Scene names are plain names: no folders, so a request reads only the game's own scene files.
bool plainSceneName(const std::string& name) {
    if (name.empty()) return false;
    for (char ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_' && ch != '-') return false;
    return true;
}

json cmdLoad(Runtime& rt, const json& r) {
    const std::string scene = stringMember(r, "scene");
    if (!plainSceneName(scene))
        throw DriverError("\"scene\" must be a plain scene name (letters, digits, _ and -), not \"" + scene +
                          "\"");
    // load returns just success or failure, so the capture has to exist before the call; the last
    // line logged meanwhile becomes the error text.
    LogCapture capture;
    if (!rt.sceneManager().load(scene)) {
        std::string why = capture.lines().empty() ? "scene not loaded" : capture.lines().back().text;
        throw DriverError(why);
    }
    return {{"scene", rt.activeScene().name()}};
}

// One step runs at most this many frames, so a mistyped request cannot hold the driver for hours.
constexpr long long kMaxStepFrames = 1'000'000;

// Runs frames by "seconds" of game time or, without that member, by a count of "frames" that
// defaults to 1. If both are given, "seconds" wins. "seconds" of 0 still runs one frame, while
// "frames" of 0 runs none.
json cmdStep(Runtime& rt, const json& r) {
    const double dt = numberMember(r, "delta", rt.options().frameDelta);
    // As --frame-delta: a frame is between a microsecond and a second long.
    if (!(dt >= 1e-6 && dt <= 1)) throw DriverError("\"delta\" must be from 1e-06 to 1 seconds");
    long long frames = 0;
    if (r.contains("seconds")) {
        const double seconds = numberMember(r, "seconds", 0);
        if (seconds < 0) throw DriverError("\"seconds\" must not be negative");
        // Tested before the quotient is cast to long long below, so the cast stays in range even
        // for a request such as 1e300 seconds.
        if (seconds / dt > static_cast<double>(kMaxStepFrames))
            throw DriverError("\"seconds\" asks for more than " + std::to_string(kMaxStepFrames) +
                              " frames in one step");
        // The 1e-9 keeps rounding in the summed time from costing an extra frame. At normal time
        // scale, 1 second at a delta of 0.25 reaches the end after 4 frames, one short of the cap
        // of 5.
        const double end = rt.timeState().time + seconds - 1e-9;
        const long long cap = static_cast<long long>(seconds / dt) + 1; // also ends at time scale 0
        do {
            rt.tick(dt);
            ++frames;
        } while (rt.timeState().time < end && frames < cap && !rt.quitRequested());
    } else {
        const long long n = integerMember(r, "frames", 1, 0, kMaxStepFrames);
        // A quit requested during a frame ends the step early, and "frames" in the answer then
        // tells how many really ran.
        for (; frames < n && !rt.quitRequested(); ++frames)
            rt.tick(dt);
    }
    return {{"frames", frames}, {"time", rt.timeState().time}, {"scene", rt.activeScene().name()}};
}

json cmdGet(Runtime& rt, const json& r) {
    const std::string path = stringMember(r, "path");
    GameObject* o = objectAtPath(rt, path);
    // A missing object is a normal answer with "ok" true, so a script can test for existence
    // without handling an error.
    if (!o) return {{"exists", false}};
    return describe(*o);
}

json cmdLog(Runtime&, const json&) {
    json lines = json::array();
    for (auto& l : Log::drain())
        lines.push_back({{"level", logLevelName(l.level)}, {"text", l.text}});
    return {{"lines", lines}};
}

json cmdSeed(Runtime&, const json& r) {
    // Needed because integerMember would quietly seed with its fallback of 0 if "value" were
    // absent.
    requireMember(r, "value");
    Random::seed(static_cast<uint64_t>(integerMember(r, "value", 0, 0, LLONG_MAX)));
    return {};
}

json cmdQuit(Runtime& rt, const json&) {
    rt.requestQuit();
    return {};
}

// Without "value" this just reports the current scale. A scale of 0 is allowed, and cmdStep's
// frame cap is what ends a step by seconds in that case.
json cmdTimeScale(Runtime&, const json& r) {
    if (r.contains("value")) {
        const double v = numberMember(r, "value", 1);
        if (v < 0 || v > Time::maxTimeScale)
            throw DriverError("\"value\" must be from 0 to " + std::to_string(static_cast<int>(Time::maxTimeScale)));
        Time::setTimeScale(static_cast<float>(v));
    }
    return {{"value", Time::timeScale()}};
}

} // namespace

GSA_DRIVER_COMMAND("load", cmdLoad);
GSA_DRIVER_COMMAND("step", cmdStep);
GSA_DRIVER_COMMAND("get", cmdGet);
GSA_DRIVER_COMMAND("log", cmdLog);
GSA_DRIVER_COMMAND("seed", cmdSeed);
GSA_DRIVER_COMMAND("quit", cmdQuit);
GSA_DRIVER_COMMAND("timescale", cmdTimeScale);

} // namespace engine
