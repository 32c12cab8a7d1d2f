/*
 * Turns the object about Y by speed times frame time, so a full turn takes the same time at any
 * frame rate.
 */
#include "game/mission/ItemRotate.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

GSA_COMPONENT(ItemRotate);

void ItemRotate::update() {
    if (!rotate) return;
    transform().rotate(engine::Vec3(0, 1, 0), static_cast<float>(rotationSpeed) * engine::Time::deltaTime());
}
