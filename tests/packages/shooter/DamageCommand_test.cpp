// The driver's damage command: weapon-hit damage on an object, by path.
#include "ShooterFixture.h"

#include "engine/automation/Driver.h"

namespace shooter::testing {
namespace {

using nlohmann::json;

class DamageCommand : public ShooterTest {
  protected:
    void SetUp() override {
        floor();
        rig = player(Vec3(0), 6);
        soldier = enemy(Vec3(0, 0, 10));
        soldier.head->getComponent<BodyPartZone>()->multiplier = 2;
        hooks().enemyDeath = [this](Enemy& e) { deaths.push_back(e.bodyPart); };
        frame();
    }
    void TearDown() override { hooks().enemyDeath = nullptr; }
    json damage(const std::string& path, const json& amount) {
        return engine::Driver(rt_).handle({{"cmd", "damage"}, {"path", path}, {"amount", amount}});
    }
    PlayerRig rig;
    EnemyParts soldier;
    std::vector<std::string> deaths;
};

TEST_F(DamageCommand, ZonesBodiesAndThePlayerTakeTheirOwnKindOfHit) {
    struct Case {
        const char* path;
        float amount;
        const char* receiver;
        const char* bodyPart;
        float hitPointsAfter;
    };
    const Case cases[] = {
        {"Soldier/Head", 10, "Soldier", "Head", 80}, // the zone's multiplier doubles it
        {"Soldier", 5, "Soldier", "", 75},
        {"Player/FPS Player", 30, "Player/FPS Player", "", 70},
    };
    for (const Case& c : cases) {
        json a = damage(c.path, c.amount);
        ASSERT_TRUE(a["ok"]) << c.path << " " << a.dump();
        EXPECT_EQ(a["receiver"], c.receiver) << c.path;
        EXPECT_EQ(a["bodyPart"], c.bodyPart) << c.path;
        EXPECT_FLOAT_EQ(a["hitPoints"].get<float>(), c.hitPointsAfter) << c.path;
    }
    EXPECT_EQ(soldier.damage->lastBodyPart, "");
    EXPECT_TRUE(deaths.empty());

    // A killing hit through the head zone is a head shot for the death hook.
    ASSERT_TRUE(damage("Soldier/Head", 50)["ok"]);
    EXPECT_EQ(deaths, std::vector<std::string>{"Head"});
}

TEST_F(DamageCommand, BadRequestsChangeNothing) {
    for (const json& amount : {json(-5), json("lots"), json(nullptr)}) {
        json a = damage("Soldier", amount);
        EXPECT_FALSE(a["ok"]) << amount.dump();
        EXPECT_NE(a["error"].get<std::string>().find("amount"), std::string::npos) << a.dump();
    }
    EXPECT_FALSE(damage("Nobody", 10)["ok"]);
    EXPECT_FALSE(damage("Floor", 10)["ok"]);
    EXPECT_FALSE(damage("Player", 10)["ok"]); // a rig's root is above its player, not part of it
    EXPECT_FLOAT_EQ(soldier.damage->hitPoints, 100);
}

} // namespace
} // namespace shooter::testing
