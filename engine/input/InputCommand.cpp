// Automation: {"cmd":"input","move":[0,1],"fireHeld":true} writes the game-facing input state as the
// controls would. Held states (move, fireHeld, aimHeld) stay until written again; presses and the
// look delta count for the next frame only, as the frame's end clears them. Members left out keep
// their values. The answer is the whole state and whether the mouse is captured.
#include "engine/automation/Driver.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputState.h"

#include <cmath>

namespace engine {

namespace {

using nlohmann::json;

// Larger values are mistakes, not input: move is cut to length 1 anyway, and a look of this many
// degrees in one frame would only wind the view around and lose precision.
constexpr double kMaxMove = 1000;
constexpr double kMaxLook = 3600;

Vec2 readVec2(const json& r, const char* name, double limit) {
    const json& v = r.at(name);
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        throw DriverError(std::string("\"") + name + "\" must be [x, y]");
    const double x = v[0].get<double>(), y = v[1].get<double>();
    if (!std::isfinite(x) || !std::isfinite(y) || std::abs(x) > limit || std::abs(y) > limit)
        throw DriverError(std::string("\"") + name + "\" must hold finite numbers from " +
                          std::to_string(static_cast<int>(-limit)) + " to " +
                          std::to_string(static_cast<int>(limit)));
    return {static_cast<float>(x), static_cast<float>(y)};
}

void readFlag(const json& r, const char* name, bool& flag) {
    if (!r.contains(name)) return;
    if (!r[name].is_boolean()) throw DriverError(std::string("\"") + name + "\" must be true or false");
    flag = r[name].get<bool>();
}

json cmdInput(Runtime&, const json& r) {
    // Check everything before writing anything, so a bad request changes nothing.
    InputState next = input();
    if (r.contains("move")) {
        next.move = readVec2(r, "move", kMaxMove);
        if (glm::length(next.move) > 1) next.move = glm::normalize(next.move);
    }
    if (r.contains("look")) next.look = readVec2(r, "look", kMaxLook);
    readFlag(r, "fireHeld", next.fireHeld);
    readFlag(r, "firePressed", next.firePressed);
    readFlag(r, "aimHeld", next.aimHeld);
    readFlag(r, "crouchHeld", next.crouchHeld);
    readFlag(r, "reloadPressed", next.reloadPressed);
    readFlag(r, "switchWeaponPressed", next.switchWeaponPressed);
    readFlag(r, "grenadePressed", next.grenadePressed);
    readFlag(r, "jumpPressed", next.jumpPressed);
    InputState& in = input();
    in = next;
    return {{"move", {in.move.x, in.move.y}},
            {"look", {in.look.x, in.look.y}},
            {"fireHeld", in.fireHeld},
            {"firePressed", in.firePressed},
            {"aimHeld", in.aimHeld},
            {"crouchHeld", in.crouchHeld},
            {"reloadPressed", in.reloadPressed},
            {"switchWeaponPressed", in.switchWeaponPressed},
            {"grenadePressed", in.grenadePressed},
            {"jumpPressed", in.jumpPressed},
            {"cursorCaptured", Cursor::captured()}};
}

} // namespace

GSA_DRIVER_COMMAND("input", cmdInput);

} // namespace engine
