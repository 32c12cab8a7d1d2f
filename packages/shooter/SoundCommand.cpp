// Driver command {"cmd":"shooter.sound","sound":"EnemyFire","at":[x,y,z]}: a sound event of the
// framework where it would happen in the fight, as a gun, a grenade or a soldier's step makes it
// (played through the sound hook and shown by the sound cues when they are on).
#include "engine/automation/Driver.h"
#include "packages/shooter/ShooterSystem.h"

#include <cmath>

namespace shooter {

namespace {

using nlohmann::json;

json cmdSound(engine::Runtime&, const json& r) {
    const std::string sound = engine::stringMember(r, "sound");
    if (sound.empty()) throw engine::DriverError("\"sound\" must name a sound event");
    const json& at = engine::requireMember(r, "at");
    if (!at.is_array() || at.size() != 3)
        throw engine::DriverError("\"at\" must be a position [x, y, z]");
    engine::Vec3 p;
    for (int i = 0; i < 3; ++i) {
        if (!at[i].is_number() || !std::isfinite(at[i].get<double>()))
            throw engine::DriverError("\"at\" must be a position [x, y, z]");
        p[i] = at[i].get<float>();
    }
    playSound(sound, p);
    return json::object();
}

} // namespace

} // namespace shooter

GSA_DRIVER_COMMAND("shooter.sound", shooter::cmdSound);
