// Building a mission: the level shown, the player placed, weapons from ownership and flags, enemies
// and pickups spawned, bad data logged.
#include "game/mission/MissionFixture.h"

#include "engine/render/Camera.h"

#include <algorithm>
#include <set>

using namespace mission_testing;
using engine::GameObject;

namespace {

struct Flags {
    bool noWeapons = false, sniperMode = false, lowHealth = false, premiumWeapon = false, grenadeMode = false;
};

LevelInformation withFlags(const Flags& f) {
    LevelInformation r = plainRecord();
    r.levelM4Ammo = 77;
    r.levelGrenadeAmmo = 4;
    r.noWeapons = f.noWeapons;
    r.sniperMode = f.sniperMode;
    r.lowHealth = f.lowHealth;
    r.premiumWeapon = f.premiumWeapon;
    r.grenadeMode = f.grenadeMode;
    return r;
}

} // namespace

// Each flag and the combinations whose order matters. The scene's weapons start unowned; the
// player owns the shotgun and the M4 in the saved state. -1 for the first slot: one of the premium
// weapons (3 to 5), drawn at random.
TEST_F(MissionTest, CatalogueFlagsApplyInOrder) {
    struct Case {
        const char* name;
        Flags flags;
        int firstSlot;
        std::vector<int> owned; // slots 3..7 owned, the premium draw excluded
        bool m4Owned, autoFire, joystick, switchButton;
        float hp, farClip;
        int grenades;
    } cases[] = {
        {"plain", {}, 6, {3}, true, true, true, true, 100, 300, 4},
        {"unarmed", {.noWeapons = true}, 0, {}, false, false, true, false, 100, 300, 4},
        {"unarmed premium",
         {.noWeapons = true, .premiumWeapon = true},
         -1,
         {},
         false,
         false,
         true,
         false,
         100,
         300,
         4},
        {"sniper", {.sniperMode = true}, 7, {3, 7}, true, false, false, false, 100, 200, 4},
        {"sniper premium",
         {.sniperMode = true, .premiumWeapon = true},
         7,
         {3, 7},
         false,
         false,
         false,
         false,
         100,
         200,
         4},
        {"premium", {.premiumWeapon = true}, -1, {3}, false, true, true, true, 100, 300, 4},
        {"low health", {.lowHealth = true}, 6, {3}, true, true, true, true, 10, 300, 4},
        {"grenades", {.grenadeMode = true}, 6, {3}, false, false, true, true, 100, 300, 100},
        {"grenades unarmed",
         {.noWeapons = true, .grenadeMode = true},
         0,
         {},
         false,
         false,
         true,
         false,
         100,
         300,
         100},
    };
    ownedSlots = {{3, true}, {4, false}, {5, false}, {6, true}, {7, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        records = {withFlags(k.flags)};
        GameManager& gm = play("01");
        frames(1);
        const int first = switcher().firstWeapon;
        if (k.firstSlot < 0) {
            EXPECT_GE(first, 3);
            EXPECT_LE(first, 5);
        } else {
            EXPECT_EQ(first, k.firstSlot);
        }
        GameObject* bySlot[] = {gm.shootGun, gm.mp5, gm.ak47, gm.m4, gm.sniper};
        int premiumOwned = 0;
        for (int slot = 3; slot <= 7; ++slot) {
            const bool owned = weapon(bySlot[slot - 3]).owned;
            if (slot == 6) continue;
            if (k.flags.premiumWeapon && slot <= 5) { // the draw may have granted any of these
                premiumOwned += owned;
                continue;
            }
            const bool expect = std::find(k.owned.begin(), k.owned.end(), slot) != k.owned.end();
            EXPECT_EQ(owned, expect) << "slot " << slot;
        }
        if (k.flags.premiumWeapon) {
            EXPECT_GE(premiumOwned, 1) << "the premium weapon";
        }
        if (k.firstSlot < 0) {
            EXPECT_TRUE(weapon(bySlot[first - 3]).owned) << "the premium weapon in hand";
        }
        // Granted for this mission only: the saved state still owns the shotgun and the M4 alone.
        for (int slot : {4, 5, 7})
            EXPECT_EQ(engine::Prefs::GetInt(StaticKey::ForSlot(StaticKey::HaseWeapon, slot)), 0) << slot;
        EXPECT_EQ(weapon(gm.m4).owned, k.m4Owned);
        EXPECT_EQ(player().autoFire, k.autoFire);
        EXPECT_FLOAT_EQ(player().hitPoints, k.hp);
        EXPECT_EQ(weapon(gm.grenade).ammo, k.grenades);
        EXPECT_EQ(weapon(gm.m4).ammo, 77);
        EXPECT_EQ(shown(gm.joystick), k.joystick);
        EXPECT_TRUE(shown(gm.fireButton));
        EXPECT_EQ(shown(gm.gunSwitchButton), k.switchButton);
        EXPECT_FLOAT_EQ(gm.cam->getComponent<engine::Camera>()->farClipPlane, k.farClip);
        EXPECT_FLOAT_EQ(gm.camWeapon->getComponent<engine::Camera>()->farClipPlane,
                        k.farClip == 200 ? 200 : 5);
        // The framework took the first slot's weapon in hand, when it is owned (grenade missions keep
        // slot 6 without the M4: nothing in hand).
        auto* inHand = switcher().currentWeapon();
        const bool firstOwned = first != 0 && weapon(bySlot[first - 3]).owned;
        EXPECT_EQ(inHand ? inHand->slot : 0, firstOwned ? first : 0);
    }
}

// Saved ownership of the M4 alone does not offer the switch button; any other weapon does.
TEST_F(MissionTest, SwitchButtonFollowsOwnershipOfOtherWeapons) {
    const std::pair<int, bool> cases[] = {{6, false}, {3, true}, {4, true}, {5, true}, {7, true}};
    for (auto [slot, offered] : cases) {
        ownedSlots.clear();
        for (int s = 3; s <= 7; ++s)
            ownedSlots.emplace_back(s, s == slot);
        GameManager& gm = play("01");
        EXPECT_EQ(shown(gm.gunSwitchButton), offered) << "slot " << slot;
    }
}

TEST_F(MissionTest, BuildsTheStoredMissionAndCountsItsEnemies) {
    GameManager& gm = play("01");
    EXPECT_EQ(gm.levelNo, "01");
    EXPECT_EQ(gm.levelEnemyCount, 3) << "two spawn points and one placed guard";
    EXPECT_EQ(text(gm.levelEnemyCountText), "03");
    EXPECT_TRUE(shown(gm.allLevels->child(0)));
    EXPECT_FALSE(shown(gm.allLevels->child(1)));
    EXPECT_FALSE(shown(gm.allLevels->child(2)));
    EXPECT_TRUE(shown(gm.levelObjective));
    EXPECT_FALSE(gm.pauseButtonClick);
    EXPECT_EQ(gm.enemyKill, 0);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    // The player stands on the level's start, facing its way.
    EXPECT_NEAR(gm.player->transform().position().x, 3, 1e-4);
    EXPECT_NEAR(gm.player->transform().position().z, -5, 1e-4);
    EXPECT_NEAR(engine::toEulerDegrees(gm.player->transform().rotation()).y, 90, 1e-3);
    // Spawned in order: the two enemies, then health, M4 and ammo pickups, then the barrel.
    std::vector<std::string> names;
    for (auto& r : gm.levelResources)
        names.push_back(r ? r.get()->name() : "(gone)");
    ASSERT_EQ(names.size(), 6u);
    EXPECT_NE(names[0].find("(Clone)"), std::string::npos);
    EXPECT_EQ(std::vector<std::string>(names.begin() + 2, names.end()),
              (std::vector<std::string>{"Pickup_Health(Clone)", "Pickup_M4(Clone)", "Pickup_Ammo(Clone)",
                                        "ExplosiveBarrel(Clone)"}));
    EXPECT_NEAR(gm.levelResources[5].get()->transform().position().x, 10, 1e-4);
}

TEST_F(MissionTest, EmptyLevelShowsZeroZero) {
    GameManager& gm = play("02");
    EXPECT_EQ(gm.levelEnemyCount, 0);
    EXPECT_EQ(text(gm.levelEnemyCountText), "00");
    EXPECT_TRUE(gm.levelResources.empty()) << "no escape goal outside escape missions";
}

TEST_F(MissionTest, LevelToPlayThatIsNoMissionBuildsMissionOne) {
    {
        engine::LogCapture log;
        EXPECT_EQ(play("").levelNo, "01") << "absent: mission 1";
        EXPECT_FALSE(logged(log, engine::LogLevel::Error, "LevelToPlay"));
    }
    const char* cases[] = {"abc", "0", "04", "-1", "2x", " 2"};
    for (const char* value : cases) {
        engine::LogCapture log;
        GameManager& gm = play(value);
        EXPECT_EQ(gm.levelNo, "01") << value;
        EXPECT_EQ(gm.missionNumber(), 1) << value;
        EXPECT_TRUE(shown(gm.allLevels->child(0))) << value;
        EXPECT_TRUE(logged(log, engine::LogLevel::Error, std::string("\"") + value + "\"")) << value;
    }
    EXPECT_EQ(play("3").missionNumber(), 3) << "one digit still names mission 3";
}

TEST_F(MissionTest, MissingLevelChildIsLoggedAndTreatedAsEmpty) {
    engine::LogCapture log;
    GameManager& gm = play("03");
    EXPECT_EQ(gm.levelEnemyCount, 1);
    EXPECT_EQ(gm.levelResources.size(), 1u) << "the one enemy; no pickups or props";
    for (const char* child : {"PickUp/Health", "PickUp/Gun", "PickUp/Ammo", "PickUp/Grenade", "Objects/Mine",
                              "Objects/ExplosiveBarrel"})
        EXPECT_TRUE(
            logged(log, engine::LogLevel::Error, std::string("\"Level03\" has no child \"") + child + "\""))
            << child;
    frames(3); // and the mission runs
    EXPECT_FALSE(gm.missionEnded());
}

// The escape goal stands on the level's marker; walking into it completes the mission.
TEST_F(MissionTest, EscapeGoalCompletesTheMission) {
    records[1].escapeMode = true;
    records[1].levelCompleteBounes = 250;
    GameManager& gm = play("02");
    ASSERT_TRUE(gm.destinationPointRefrance);
    ASSERT_EQ(gm.levelResources.size(), 1u);
    EXPECT_NEAR(gm.levelResources[0].get()->transform().position().z, 3, 1e-4);
    gm.ObjectiveContinue();
    engine::input().move = {0, 1};
    for (int i = 0; i < 180 && !gm.missionEnded(); ++i)
        frames(1);
    engine::input().move = {0, 0};
    EXPECT_TRUE(gm.missionEnded());
    seconds(2.05);
    EXPECT_TRUE(shown(gm.levelCompleteScreen));
    EXPECT_EQ(engine::Prefs::GetInt(StaticKey::GameCash), 250);
}

// Enemy templates are drawn independently for each spawn point from the first six.
TEST_F(MissionTest, EnemyTemplatesAreDrawnPerSpawnPoint) {
    ASSERT_GE(play("01").enemyRefrance.size(), 6u);
    std::set<std::string> seen;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        GameManager& g = play("01", seed);
        for (int i = 0; i < 2; ++i)
            seen.insert(g.levelResources[static_cast<size_t>(i)].get()->name());
    }
    EXPECT_GE(seen.size(), 2u);
}
