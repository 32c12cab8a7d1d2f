#pragma once
// The automation driver: one JSON command a line in, one JSON answer a line out.
//   {"cmd":"step","frames":10}  ->  {"ok":true,...}   or   {"ok":false,"error":"..."}
// Subsystems add their own commands with GSA_DRIVER_COMMAND.
#include <nlohmann/json.hpp>

#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>

namespace engine {

class Runtime;
class GameObject;

struct DriverError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Handles one request and returns the answer's members (the driver adds "ok"); throws DriverError.
using DriverHandler = std::function<nlohmann::json(Runtime&, const nlohmann::json& request)>;

struct DriverCommand {
    DriverCommand(const char* name, DriverHandler handler);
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
GameObject* objectAtPath(Runtime& rt, const std::string& path);
const nlohmann::json& requireMember(const nlohmann::json& request, const char* name);

} // namespace engine

#define GSA_DRIVER_CAT2(a, b) a##b
#define GSA_DRIVER_CAT(a, b) GSA_DRIVER_CAT2(a, b)
#define GSA_DRIVER_COMMAND(name, handler)                                                                    \
    static ::engine::DriverCommand GSA_DRIVER_CAT(gsaDriverCommand_, __LINE__)(name, handler)
