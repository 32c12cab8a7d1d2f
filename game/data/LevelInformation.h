/*
 * Carries one mission's settings as plain values, listed by name for reflection and read directly
 * or through the getters. GameData keeps these records in a vector and finds them by position, not
 * by levelNo, which is text. A record built without data has empty strings, zero amounts and every
 * flag false; GameData returns such a record for an index outside its list.
 */
#pragma once
// One mission's record in the level catalogue.
#include "engine/core/Reflection.h"

#include <cstdint>
#include <string>

namespace LevelDataType {

struct LevelInformation {
    std::string levelNo;
    std::string levelDescription;
    int32_t levelM4Ammo = 0; // rounds
    int32_t levelGrenadeAmmo = 0; // grenades
    bool noWeapons = false;
    bool sniperMode = false;
    bool lowHealth = false;
    bool premiumWeapon = false;
    bool grenadeMode = false;
    bool escapeMode = false;
    int32_t levelCompleteBounes = 0; // cash; "Bounes" as the level catalogue file spells it

    const std::string& getLevelNo() const { return levelNo; }
    const std::string& getLevelDescription() const { return levelDescription; }
    int32_t getLevelM4Ammo() const { return levelM4Ammo; }
    int32_t getLevelGrenadeAmmo() const { return levelGrenadeAmmo; }
    // True means noWeapons is set, so a default record answers false here.
    bool getWeaponStatus() const { return noWeapons; }
    bool getSniperStatus() const { return sniperMode; }

    static void reflect(engine::Reflect<LevelInformation>& r) {
        // The strings are the names data uses for the fields, so a renamed member must keep its
        // string.
        r.field("levelNo", &LevelInformation::levelNo)
            .field("levelDescription", &LevelInformation::levelDescription)
            .field("levelM4Ammo", &LevelInformation::levelM4Ammo)
            .range(0, 1000, "count")
            .field("levelGrenadeAmmo", &LevelInformation::levelGrenadeAmmo)
            .range(0, 100, "count")
            .field("noWeapons", &LevelInformation::noWeapons)
            .field("sniperMode", &LevelInformation::sniperMode)
            .field("lowHealth", &LevelInformation::lowHealth)
            .field("premiumWeapon", &LevelInformation::premiumWeapon)
            .field("grenadeMode", &LevelInformation::grenadeMode)
            .field("escapeMode", &LevelInformation::escapeMode)
            .field("levelCompleteBounes", &LevelInformation::levelCompleteBounes)
            .range(0, 100000, "cash");
    }
};

} // namespace LevelDataType
