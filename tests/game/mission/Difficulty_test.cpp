// How hard the soldiers fight by mission: every setting moves one way from mission 1 to 20 in small
// steps (no mission much harder than the one before), and the tuning scales a soldier's own skill.
#include "game/mission/Difficulty.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "packages/shooter/Enemy.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using mission::EnemyTuning;
using mission::tuningForMission;

TEST(Difficulty, EverySettingHardensStepByStepWithoutACliff) {
    struct Setting {
        const char* name;
        std::function<float(const EnemyTuning&)> get;
        int harder; // +1 when a larger value is harder
    } settings[] = {
        {"accuracy", [](const EnemyTuning& k) { return k.accuracy; }, +1},
        {"fire interval", [](const EnemyTuning& k) { return k.fireInterval; }, -1},
        {"reaction time", [](const EnemyTuning& k) { return k.reactionTime; }, -1},
        {"flank after", [](const EnemyTuning& k) { return k.flankAfter; }, -1},
        {"alert radius", [](const EnemyTuning& k) { return k.alertRadius; }, +1},
    };
    for (const Setting& s : settings) {
        SCOPED_TRACE(s.name);
        const float whole = s.harder * (s.get(tuningForMission(20)) - s.get(tuningForMission(1)));
        ASSERT_GT(whole, 0) << "mission 20 is harder than mission 1";
        for (int n = 1; n < 20; ++n) {
            const float step = s.harder * (s.get(tuningForMission(n + 1)) - s.get(tuningForMission(n)));
            EXPECT_GE(step, 0) << "mission " << n + 1 << " is no easier than " << n;
            EXPECT_LE(step, whole / 10) << "mission " << n + 1 << " is not a cliff after " << n;
        }
        // Numbers outside the catalogue are played as its first and last missions.
        EXPECT_EQ(s.get(tuningForMission(0)), s.get(tuningForMission(1)));
        EXPECT_EQ(s.get(tuningForMission(40)), s.get(tuningForMission(20)));
    }
}

TEST(Difficulty, TuningScalesEachSoldiersOwnSkill) {
    engine::Runtime rt;
    auto soldier = [](float accuracy, float fireInterval) {
        engine::GameObject* o = engine::GameObject::create("Soldier");
        auto* e = o->addComponent<shooter::Enemy>();
        e->accuracy = accuracy;
        e->fireInterval = fireInterval;
        return e;
    };
    shooter::Enemy* scout = soldier(0.4f, 0.6f);
    shooter::Enemy* marksman = soldier(0.8f, 1.5f);
    shooter::Enemy* ace = soldier(0.9f, 1.0f);
    for (shooter::Enemy* e : {scout, marksman, ace})
        mission::tuneEnemy(*e, 20);
    const EnemyTuning k = tuningForMission(20);
    EXPECT_FLOAT_EQ(scout->accuracy, 0.4f * k.accuracy);
    EXPECT_GT(marksman->accuracy, scout->accuracy) << "the marksman stays the better shot";
    EXPECT_LE(ace->accuracy, 0.95f) << "nobody hits every time";
    EXPECT_FLOAT_EQ(marksman->fireInterval, 1.5f * k.fireInterval);
    EXPECT_EQ(scout->reactionTime, k.reactionTime);
    EXPECT_EQ(scout->flankAfter, k.flankAfter);
}

} // namespace
