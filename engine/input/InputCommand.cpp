// Automation: {"cmd":"input","move":[0,1],"fireHeld":true} writes the game-facing input state as the
// controls would. Held states (move, fireHeld, aimHeld) stay until written again; presses and the
// look delta count for the next frame only, as the frame's end clears them. Members left out keep
// their values. The answer is the whole state and whether the mouse is captured.
#include "engine/automation/Driver.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputState.h"

namespace engine {

namespace {

using nlohmann::json;

Vec2 readVec2(const json& r, const char* name) {
    const json& v = r.at(name);
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        throw DriverError(std::string(name) + " must be [x, y]");
    return {v[0].get<float>(), v[1].get<float>()};
}

void readFlag(const json& r, const char* name, bool& flag) {
    if (!r.contains(name)) return;
    if (!r[name].is_boolean()) throw DriverError(std::string(name) + " must be true or false");
    flag = r[name].get<bool>();
}

json cmdInput(Runtime&, const json& r) {
    // Check everything before writing anything, so a bad request changes nothing.
    InputState next = input();
    if (r.contains("move")) {
        next.move = readVec2(r, "move");
        if (glm::length(next.move) > 1) next.move = glm::normalize(next.move);
    }
    if (r.contains("look")) next.look = readVec2(r, "look");
    readFlag(r, "fireHeld", next.fireHeld);
    readFlag(r, "firePressed", next.firePressed);
    readFlag(r, "aimHeld", next.aimHeld);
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
            {"reloadPressed", in.reloadPressed},
            {"switchWeaponPressed", in.switchWeaponPressed},
            {"grenadePressed", in.grenadePressed},
            {"jumpPressed", in.jumpPressed},
            {"cursorCaptured", Cursor::captured()}};
}

} // namespace

GSA_DRIVER_COMMAND("input", cmdInput);

} // namespace engine
