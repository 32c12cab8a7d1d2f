#pragma once
// How hard the soldiers of mission N fight: early missions forgiving (slow to react, wide of the
// mark, slow to flank), late ones sharp. The table scales each soldier's own settings, so a
// marksman stays deadlier than a scout in every mission.
namespace shooter {
class Enemy;
}

namespace mission {

struct EnemyTuning {
    float accuracy = 1;     // factor on the soldier's accuracy
    float fireInterval = 1; // factor on the time between his shots
    float reactionTime = 0.8f; // seconds from seeing the player to the first shot
    float flankAfter = 6;      // seconds the player may hold one place before a flank
    float alertRadius = 15;    // metres within which he alerts the others
};

// Mission 1 to 20 (numbers outside are clamped).
EnemyTuning tuningForMission(int mission);
// Applies the tuning of `mission` to a soldier starting up.
void tuneEnemy(shooter::Enemy& enemy, int mission);

} // namespace mission
