#pragma once
// One weapon of the store list, as the scene sets it up.
#include "engine/core/Reflection.h"
#include "engine/image/ImageFields.h"

#include <cstdint>
#include <string>

namespace weaponDataType {

struct WeaponInformation {
    int32_t index = 0; // the weapon slot; every per-weapon key is formed with it
    std::string name;
    std::string weaponDetail;
    engine::SpriteRef sprite;
    int32_t price = 0; // for buying, and again for each upgrade
    int32_t damage = 0; // base damage, before upgrades
    int32_t force = 0; // base force, before upgrades
    // What the gun does in a mission, shown beside its damage.
    float fireRate = 0; // shots per second
    int32_t magazine = 0; // rounds in a clip
    int32_t range = 0; // metres

    static void reflect(engine::Reflect<WeaponInformation>& r) {
        r.field("index", &WeaponInformation::index)
            .range(3, 7, "index")
            .field("name", &WeaponInformation::name)
            .field("weaponDetail", &WeaponInformation::weaponDetail)
            .field("sprite", &WeaponInformation::sprite)
            .field("price", &WeaponInformation::price)
            .range(0, 1000000, "cash")
            .field("damage", &WeaponInformation::damage)
            .range(0, 1000, "hit points")
            .field("force", &WeaponInformation::force)
            .range(0, 1000, "N")
            .field("fireRate", &WeaponInformation::fireRate)
            .range(0, 100, "1/s")
            .field("magazine", &WeaponInformation::magazine)
            .range(0, 1000, "count")
            .field("range", &WeaponInformation::range)
            .range(0, 2000, "m");
    }
};

} // namespace weaponDataType
