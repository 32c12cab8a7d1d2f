// Enemy and player deaths in a mission: the count, the Head Shot / Body Shot panel, the kill's
// points, the completion on the last kill, and the failure on the player's death. Damage is dealt
// with the automation driver's damage command, as a weapon hit would.
#include "game/mission/MissionFixture.h"

#include "game/mission/HitAnalyser.h"

#include "engine/automation/Driver.h"
#include "packages/shooter/AnimationParameters.h"
#include "packages/shooter/Enemy.h"
#include "packages/shooter/EnemyDamage.h"

using namespace mission_testing;
using nlohmann::json;

namespace {

class KillFeedback : public MissionTest {
  protected:
    json drive(json request) { return engine::Driver(*rt).handle(request); }
    json hit(const std::string& path, float amount) {
        return drive({{"cmd", "damage"}, {"path", path}, {"amount", amount}});
    }
    // The spawned enemy k of Level01 and its head zone.
    std::string enemy(size_t k) { return manager().levelResources[k].get()->path(); }
    std::string head(size_t k) { return enemy(k) + "/Body/Head"; }
    shooter::Enemy& enemyAt(size_t k) {
        return *manager().levelResources[k].get()->getComponent<shooter::Enemy>();
    }
    HitAnalyser& display() { return *engine::find("HitAnalyser")->getComponent<HitAnalyser>(); }
    bool panelShown() { return shown(display().Obj); }
    std::string panelText() { return display().hitPointName->text; }
    int panelPoints() { return std::stoi(display().scoreValue->text); }
};

} // namespace

TEST_F(KillFeedback, HeadKillIsWorthAHundred) {
    GameManager& gm = play("01");
    frames(2);
    EXPECT_FALSE(panelShown()) << "hidden when the display is enabled";
    ASSERT_TRUE(hit(head(0), 1000)["ok"].get<bool>());
    EXPECT_EQ(gm.levelEnemyCount, 2);
    EXPECT_EQ(text(gm.levelEnemyCountText), "02");
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(panelText(), "Head Shot");
    EXPECT_EQ(panelPoints(), 100);
    EXPECT_EQ(gm.enemyKill, 100);
    shooter::Enemy& dead = enemyAt(0);
    EXPECT_FALSE(dead.alive);
    EXPECT_EQ(dead.points, 100);
    EXPECT_EQ(dead.animator()->getInteger("AnimState"), 10);
    ASSERT_EQ(dead.animator()->firedTriggers().size(), 1u);
    const std::string trigger = dead.animator()->firedTriggers()[0];
    EXPECT_TRUE(trigger == "Die1" || trigger == "Die2" || trigger == "Die3") << trigger;
    EXPECT_TRUE(dead.corpseRemoval()->enabled());
    // A second after it was shown the panel hides again.
    seconds(0.9);
    EXPECT_TRUE(panelShown());
    seconds(0.2);
    EXPECT_FALSE(panelShown());
}

// Kills not through the head zone: a hit on the body, a head hit followed by a body hit, damage
// that carries no body part (an explosion) — all Body Shot with 20 to 69 points.
// Enemies killed before their first frame (before their start-up lookups) still count.
TEST_F(KillFeedback, KillsBeforeTheFirstFrameCount) {
    GameManager& gm = play("01");
    ASSERT_TRUE(hit(head(0), 1000)["ok"].get<bool>());
    EXPECT_EQ(gm.levelEnemyCount, 2);
    EXPECT_EQ(gm.enemyKill, 100);
    EXPECT_EQ(panelText(), "Head Shot");
}

TEST_F(KillFeedback, OtherKillsAreBodyShots) {
    struct Case {
        const char* name;
        bool headFirst;
        bool explosion;
    } cases[] = {{"body", false, false}, {"head then body", true, false}, {"explosion", false, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        for (uint64_t seed = 1; seed <= 4; ++seed) {
            GameManager& gm = play("01", seed);
            frames(2);
            if (k.headFirst) {
                ASSERT_TRUE(hit(head(0), 1)["ok"].get<bool>());
            }
            if (k.explosion) {
                auto* dmg = enemyAt(0).damage();
                shooter::Damage d;
                d.amount = 1000;
                d.kind = shooter::DamageKind::Explosion;
                dmg->takeDamage(d);
            } else {
                ASSERT_TRUE(hit(enemy(0), 1000)["ok"].get<bool>());
            }
            EXPECT_EQ(panelText(), "Body Shot");
            const int points = panelPoints();
            EXPECT_GE(points, 20);
            EXPECT_LE(points, 69);
            EXPECT_EQ(gm.enemyKill, points);
            EXPECT_EQ(enemyAt(0).points, points);
        }
    }
}

TEST_F(KillFeedback, TwoKillsShowTheSecondAndAddUp) {
    GameManager& gm = play("01");
    frames(2);
    hit(enemy(0), 1000);
    const int first = gm.enemyKill;
    seconds(0.6);
    hit(head(1), 1000);
    EXPECT_EQ(panelText(), "Head Shot");
    EXPECT_EQ(gm.enemyKill, first + 100);
    seconds(0.6);
    EXPECT_TRUE(panelShown()) << "the second kill started its own second";
    // Damage to a dead enemy changes nothing.
    hit(head(1), 1000);
    EXPECT_EQ(gm.enemyKill, first + 100);
    EXPECT_EQ(gm.levelEnemyCount, 1);
}

// The last kill shows "00" and completes the mission before its points are added; they still count
// in the payout two seconds later.
TEST_F(KillFeedback, LastKillCompletesTheMission) {
    records[0].levelCompleteBounes = 150;
    GameManager& gm = play("01");
    frames(2);
    hit(head(0), 1000);
    hit(head(1), 1000);
    EXPECT_FALSE(gm.missionEnded());
    int killAtCompletion = -1;
    // The placed guard dies last: the hook calls LevelComplete before step 7 adds its points.
    engine::Prefs::SetInt(StaticKey::GameCash, 0);
    ASSERT_TRUE(hit("Levels/Level01/MaleSoldierNPC_Walk/Guard/Body/Head", 1000)["ok"].get<bool>());
    killAtCompletion = gm.enemyKill;
    EXPECT_TRUE(gm.missionEnded());
    EXPECT_EQ(text(gm.levelEnemyCountText), "00");
    EXPECT_EQ(killAtCompletion, 300);
    seconds(2.05);
    EXPECT_TRUE(shown(gm.levelCompleteScreen));
    EXPECT_EQ(engine::Prefs::GetInt(StaticKey::GameCash), 450);
    EXPECT_EQ(text(gm.totleScoreText), "450");
}

TEST_F(KillFeedback, PlayerDeathFailsTheMission) {
    GameManager& gm = play("01");
    frames(2);
    ASSERT_TRUE(hit("Player/FPS Player", 1000)["ok"].get<bool>());
    EXPECT_TRUE(gm.missionEnded());
    seconds(2.05);
    EXPECT_TRUE(shown(gm.levelFaildScreen));
    EXPECT_FALSE(shown(gm.levelCompleteScreen));
}

TEST_F(KillFeedback, DriverReadsAndCallsTheMissionByName) {
    play("01");
    frames(2);
    json got = drive({{"cmd", "get"}, {"path", "GameManager"}});
    const json& fields = got["components"]["GameManager"];
    EXPECT_EQ(fields["levelEnemyCount"], 3);
    EXPECT_EQ(fields["levelNo"], "01");
    EXPECT_EQ(fields["pauseButtonClick"], false);
    EXPECT_EQ(fields["levelResources"].size(), 6u);
    json found = drive({{"cmd", "find"}, {"component", "Enemy"}});
    EXPECT_EQ(found["paths"].size(), 3u);
    EXPECT_TRUE(drive({{"cmd", "call"},
                       {"path", "GameManager"},
                       {"component", "GameManager"},
                       {"op", "PauseGame"}})["ok"]
                    .get<bool>());
    EXPECT_EQ(
        drive({{"cmd", "get"}, {"path", "GameManager"}})["components"]["GameManager"]["pauseButtonClick"],
        true);
}
