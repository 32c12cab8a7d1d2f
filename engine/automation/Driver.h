#pragma once
// The automation driver: one JSON command a line in, one JSON answer a line out.
//   {"cmd":"step","frames":10}  ->  {"ok":true,...}   or   {"ok":false,"error":"..."}
// Subsystems add their own commands with GSA_DRIVER_COMMAND, and what "get" tells of their
// components with GSA_DRIVER_DESCRIPTION.
#include <nlohmann/json.hpp>

#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>

namespace engine {

class Runtime;
class GameObject;
class Component;

struct DriverError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Handles one request and returns the answer's members (the driver adds "ok"); throws DriverError.
using DriverHandler = std::function<nlohmann::json(Runtime&, const nlohmann::json& request)>;

struct DriverCommand {
    DriverCommand(const char* name, DriverHandler handler);
};

// Adds members to what "get" tells of an object: each kind of component that has something to say
// beyond its fields (a text's words, a slider's value) registers it with GSA_DRIVER_DESCRIPTION, so
// the driver itself knows no widget.
using DriverDescriber = void (*)(GameObject& object, nlohmann::json& out);

struct DriverDescription {
    explicit DriverDescription(DriverDescriber describer);
};

class Driver {
  public:
    explicit Driver(Runtime& rt) : rt_(rt) {}
    // Answers one request.
    nlohmann::json handle(const nlohmann::json& request);
    // Answers one request given as a line of text.
    std::string handleLine(const std::string& line);
    // Reads commands until "quit" or the end of input; returns the exit code.
    int run(std::istream& in, std::ostream& out);

  private:
    Runtime& rt_;
};

// Helpers for command handlers.
// The object at a path from a root of the current scene or of the surviving objects: names joined
// by "/", "Name[k]" for the k-th of same-named siblings (roots count the current scene's first).
GameObject* objectAtPath(Runtime& rt, const std::string& path);
// As objectAtPath, but a missing object is a DriverError.
GameObject& requireObject(Runtime& rt, const std::string& path);
// The first live component of that registered type name on the object; a DriverError if none.
Component& requireComponent(GameObject& o, const std::string& path, const std::string& type);

// Request members, checked: a member that is missing (where required) or of the wrong kind is a
// DriverError that names it.
const nlohmann::json& requireMember(const nlohmann::json& request, const char* name);
std::string stringMember(const nlohmann::json& request, const char* name);
bool boolMember(const nlohmann::json& request, const char* name, bool fallback);
// A finite number.
double numberMember(const nlohmann::json& request, const char* name, double fallback);
// A whole number within [lo, hi].
long long integerMember(const nlohmann::json& request, const char* name, long long fallback, long long lo,
                        long long hi);

} // namespace engine

#define GSA_DRIVER_CAT2(a, b) a##b
#define GSA_DRIVER_CAT(a, b) GSA_DRIVER_CAT2(a, b)
#define GSA_DRIVER_COMMAND(name, handler)                                                                    \
    static ::engine::DriverCommand GSA_DRIVER_CAT(gsaDriverCommand_, __LINE__)(name, handler)
#define GSA_DRIVER_DESCRIPTION(describer)                                                                    \
    static ::engine::DriverDescription GSA_DRIVER_CAT(gsaDriverDescription_, __LINE__)(describer)
