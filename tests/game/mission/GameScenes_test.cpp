// The two game scenes as shipped: every mission of both sets builds from its level without an error
// or a warning about the scene's own data, and the escape missions place their goal.
#include "support/TestRuntime.h"

#include "game/data/GameData.h"
#include "game/data/StaticKey.h"
#include "game/mission/GameManager.h"

#include "packages/shooter/FpsPlayer.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputState.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace {

class GameScenes : public ::testing::TestWithParam<const char*> {};

TEST_P(GameScenes, EveryMissionBuildsFromItsLevel) {
    testing_support::TestRuntime rt({.seed = 11});
    ASSERT_TRUE(rt.sceneManager().load(GetParam()));
    ASSERT_NE(GameData::instance, nullptr);
    const auto& catalogue = GameData::instance->allLevelInformation;
    GameManager* gm = engine::find("GameManager")->getComponent<GameManager>();
    ASSERT_EQ(gm->allLevels->childCount(), static_cast<int>(catalogue.size()));
    ASSERT_EQ(catalogue.size(), 20u);
    for (int n = 1; n <= 20; ++n) {
        SCOPED_TRACE(n);
        engine::Prefs::SetString(StaticKey::LevelToPlay, FormatTwoDigits(n));
        engine::LogCapture log;
        ASSERT_TRUE(rt.sceneManager().load(GetParam()));
        gm = engine::find("GameManager")->getComponent<GameManager>();
        rt.tick(1.0 / 60);
        for (const auto& line : log.lines())
            EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
        EXPECT_EQ(gm->missionNumber(), n);
        engine::GameObject* level = gm->allLevels->child(n - 1);
        EXPECT_EQ(level->name(), "Level" + FormatTwoDigits(n));
        EXPECT_TRUE(level->activeInHierarchy());
        const int spawns = level->findChild("Enemies")->childCount();
        const int placed = level->findChild("MaleSoldierNPC_Walk")->childCount();
        EXPECT_EQ(gm->levelEnemyCount, spawns + placed);
        EXPECT_EQ(gm->levelEnemyCountText->text, FormatTwoDigits(spawns + placed));
        const auto& record = catalogue[static_cast<size_t>(n - 1)];
        EXPECT_FALSE(gm->levelDescriptionText->text.empty());
        if (!record.noWeapons) {
            EXPECT_GT(spawns + placed, 0) << "an armed mission has someone to fight";
        }
        bool goal = false;
        for (auto& r : gm->levelResources)
            goal = goal || (r && r.get()->name().rfind("DestinationPoint", 0) == 0);
        EXPECT_EQ(goal, record.escapeMode && gm->destinationPointRefrance);
        if (record.escapeMode) {
            EXPECT_NE(level->findChild("DestinationPoint"), nullptr);
        }
    }
}

// The player rig of a game scene picks up what it walks into: a spawned M4 pickup switches
// auto-fire on, even in a mission that set it off.
TEST_P(GameScenes, WalkingOntoAnM4PickupSwitchesAutoFireOn) {
    testing_support::TestRuntime rt;
    ASSERT_TRUE(rt.sceneManager().load(GetParam()));
    GameManager* gm = engine::find("GameManager")->getComponent<GameManager>();
    shooter::FpsPlayer* fps = gm->fpsPlayer();
    ASSERT_NE(fps, nullptr);
    ASSERT_TRUE(gm->m4Refrance);
    gm->ObjectiveContinue();
    rt.tick(1.0 / 60);
    fps->autoFire = false;
    const engine::Vec3 feet = gm->player->transform().position();
    const engine::Vec3 ahead = fps->transform().forward();
    engine::GameObject* pickup = engine::instantiate(
        gm->m4Refrance, feet + engine::Vec3(ahead.x, 0, ahead.z) * 1.5f, gm->player->transform().rotation());
    ASSERT_EQ(pickup->name(), "Pickup_M4(Clone)");
    engine::input().move = engine::Vec2(0, 1);
    for (int i = 0; i < 90 && !fps->autoFire; ++i)
        rt.tick(1.0 / 60);
    engine::input().move = engine::Vec2(0, 0);
    EXPECT_TRUE(fps->autoFire);
}

// The scene carries its own singleton holders; once they are registered, the copies that come with
// a reload go entirely, so each name leads to the one that is in use.
TEST_P(GameScenes, AReloadLeavesOneObjectPerSingleton) {
    testing_support::TestRuntime rt;
    ASSERT_TRUE(rt.sceneManager().load(GetParam()));
    ASSERT_TRUE(rt.sceneManager().load(GetParam()));
    rt.tick(1.0 / 60);
    for (const char* name : {"GameData", "AdvertisementManager", "GameAnalyticsWithFirebase"}) {
        int named = 0;
        engine::forEachObject([&](engine::GameObject& g) {
            named += g.name() == name;
            return true;
        });
        EXPECT_EQ(named, 1) << name;
        ASSERT_NE(engine::find(name), nullptr) << name;
        EXPECT_FALSE(engine::find(name)->components().empty()) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(DayAndNight, GameScenes, ::testing::Values("GamePlay", "GamePlayNight"));

} // namespace
