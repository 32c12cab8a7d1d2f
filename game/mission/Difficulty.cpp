/*
 * Turns a mission number into enemy settings by straight-line interpolation, then writes them into
 * a soldier's skill. Accuracy and fire interval multiply the soldier's own values, while the other
 * three replace them.
 */
#include "game/mission/Difficulty.h"

#include "packages/shooter/GameBoundary.h"

#include <algorithm>

namespace mission {

EnemyTuning tuningForMission(int mission) {
    // t runs evenly from 0 (mission 1) to 1 (mission 20): a curve without steps.
    const float t = static_cast<float>(std::clamp(mission, 1, 20) - 1) / 19.0f;
    EnemyTuning k;
    k.accuracy = 0.6f + 0.5f * t;
    k.fireInterval = 1.35f - 0.4f * t;
    k.reactionTime = 1.3f - 0.7f * t;
    k.flankAfter = 12 - 6 * t;
    k.alertRadius = 10 + 8 * t;
    return k;
}

void tuneEnemy(shooter::Enemy& enemy, int mission) {
    const EnemyTuning k = tuningForMission(mission);
    shooter::SoldierSkill skill = shooter::soldierSkill(enemy);
    // The cap keeps some misses: 0.9 in mission 20 gives 0.9 * 1.1 = 0.99, stored as 0.95.
    skill.accuracy = std::min(0.95f, skill.accuracy * k.accuracy);
    skill.fireInterval *= k.fireInterval;
    skill.reactionTime = k.reactionTime;
    skill.flankAfter = k.flankAfter;
    skill.alertRadius = k.alertRadius;
    shooter::setSoldierSkill(enemy, skill);
}

} // namespace mission
