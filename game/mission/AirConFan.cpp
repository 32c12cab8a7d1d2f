/*
 * Turns its object a little in each fixed step, scaled by the step's length so the speed holds at
 * any step rate.
 */
#include "game/mission/AirConFan.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

GSA_COMPONENT(AirConFan);

void AirConFan::fixedUpdate() {
    transform().rotate(engine::Vec3(0, 1, 0), speed * static_cast<float>(engine::Time::fixedDeltaTime));
}
