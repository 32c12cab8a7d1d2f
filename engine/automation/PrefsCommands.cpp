// The driver's preference commands. Values are checked against the kind they are stored as, so
// nothing is narrowed on the way in, and a set that is not saved answers why.
#include "engine/automation/Driver.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"

#include <cmath>
#include <limits>

namespace engine {

using nlohmann::json;

namespace {

enum class PrefsType { Int, Float, String };

// A request without "type" is treated as int. A "type" that is not a string falls through to the
// same error as an unknown word.
PrefsType typeMember(const json& r) {
    auto it = r.find("type");
    if (it == r.end()) return PrefsType::Int;
    if (it->is_string()) {
        const std::string t = it->get<std::string>();
        if (t == "int") return PrefsType::Int;
        if (t == "float") return PrefsType::Float;
        if (t == "string") return PrefsType::String;
    }
    throw DriverError("\"type\" must be int, float or string");
}

// The limits passed to integerMember make the cast lossless: 3000000000 is refused there as an
// error instead of wrapping to a negative int.
int intMember(const json& r, const char* name, int fallback) {
    return static_cast<int>(
        integerMember(r, name, fallback, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A finite number that a float holds without turning into infinity.
float floatMember(const json& r, const char* name, float fallback) {
    const double v = numberMember(r, name, fallback);
    // Tested on the double, before the cast: 1e39 is finite as a double but lies above the largest
    // float, about 3.4e38.
    if (std::fabs(v) > std::numeric_limits<float>::max())
        throw DriverError(std::string("\"") + name + "\" is beyond a float's range");
    return static_cast<float>(v);
}

// Only a missing member yields the fallback; a number given here goes to stringMember and is an
// error.
std::string textMember(const json& r, const char* name, const std::string& fallback) {
    if (!r.contains(name)) return fallback;
    return stringMember(r, name);
}

json cmdPrefsGet(Runtime& rt, const json& r) {
    const std::string key = stringMember(r, "key");
    Prefs& p = rt.prefs();
    // "default" is read before the lookup, so a malformed one fails the request even when the key
    // is stored. "has" lets the caller tell a stored value from the default.
    switch (typeMember(r)) {
    case PrefsType::Int:
        return {{"value", p.getInt(key, intMember(r, "default", 0))}, {"has", p.hasKey(key)}};
    case PrefsType::Float:
        return {{"value", p.getFloat(key, floatMember(r, "default", 0.0f))}, {"has", p.hasKey(key)}};
    case PrefsType::String:
        return {{"value", p.getString(key, textMember(r, "default", ""))}, {"has", p.hasKey(key)}};
    }
    return {};
}

json cmdPrefsSet(Runtime& rt, const json& r) {
    const std::string key = stringMember(r, "key");
    // Demanded up front because intMember and floatMember would take their fallback for a missing
    // "value", and the set would quietly store 0.
    requireMember(r, "value");
    Prefs& p = rt.prefs();
    PrefsWrite done;
    switch (typeMember(r)) {
    case PrefsType::Int:
        done = p.setInt(key, intMember(r, "value", 0));
        break;
    case PrefsType::Float:
        done = p.setFloat(key, floatMember(r, "value", 0.0f));
        break;
    case PrefsType::String:
        done = p.setString(key, stringMember(r, "value"));
        break;
    }
    if (!done.ok()) throw DriverError("\"" + key + "\" " + done.error);
    return {};
}

json cmdPrefsHas(Runtime& rt, const json& r) {
    return {{"has", rt.prefs().hasKey(stringMember(r, "key"))}};
}

} // namespace

// The macro builds each object's name from __LINE__, so every registration needs a line of its
// own.
GSA_DRIVER_COMMAND("prefs.get", cmdPrefsGet);
GSA_DRIVER_COMMAND("prefs.set", cmdPrefsSet);
GSA_DRIVER_COMMAND("prefs.has", cmdPrefsHas);

} // namespace engine
