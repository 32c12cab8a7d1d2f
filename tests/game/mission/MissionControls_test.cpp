// The in-mission controls follow what the player can do: an unarmed player's fire button is dimmed
// with a hint and the reload button greyed (both still shown), the ammunition box hidden until a gun
// is in hand; the scope shows only with a zooming gun; jump and crouch only where the player walks.
// An escape mission states its goal with the distance to it.
#include "game/mission/MissionFixture.h"

#include "game/mission/ObjectiveHud.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "packages/shooter/DeathFade.h"
#include "packages/touch/FireButton.h"
#include "packages/touch/TouchSystem.h"

using namespace mission_testing;

namespace {

class MissionControlsTest : public MissionTest {
  protected:
    engine::GameObject* hud(const std::string& path) const { return engine::find("GamePlayUI/" + path); }
    touch::FireButton& fire() const {
        return *hud("TouchControls/FireButton")->getComponent<touch::FireButton>();
    }
    bool reloadUsable() const { return hud("ReloadButton")->getComponent<engine::ui::Button>()->interactable; }
};

} // namespace

TEST_F(MissionControlsTest, WhatShowsFollowsTheMissionAndTheGunInHand) {
    const struct {
        const char* name;
        void (*flags)(LevelInformation&);
        bool armed, scope, walking;
        const char* unarmedLabel;
    } kinds[] = {
        {"plain", [](LevelInformation&) {}, true, false, true, ""},
        {"unarmed", [](LevelInformation& r) { r.noWeapons = true; }, false, false, true, "FIND\nA GUN"},
        {"sniper", [](LevelInformation& r) { r.sniperMode = true; }, true, true, false, ""},
        // No gun to find: the hint points at the grenades instead.
        {"grenades only", [](LevelInformation& r) { r.grenadeMode = true; }, false, false, true, "USE\nGRENADES"},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        records[0] = plainRecord();
        k.flags(records[0]);
        GameManager& gm = play("01");
        frames(2);
        EXPECT_TRUE(shown(hud("TouchControls/FireButton"))) << "the set-up shows it; only its look changes";
        EXPECT_EQ(fire().dimmed, !k.armed);
        EXPECT_EQ(fire().label, k.armed ? "FIRE" : k.unarmedLabel);
        EXPECT_EQ(reloadUsable(), k.armed);
        EXPECT_TRUE(shown(hud("ReloadButton")));
        EXPECT_EQ(shown(hud("Ammo")), k.armed);
        EXPECT_EQ(shown(hud("TouchControls/AimButton")), k.scope);
        EXPECT_EQ(shown(hud("TouchControls/JumpButton")), k.walking);
        EXPECT_EQ(shown(hud("TouchControls/CrouchButton")), k.walking);
        if (!k.armed) {
            // A gun picked up: everything comes back.
            gm.m4->getComponent<shooter::Weapon>()->owned = true;
            ASSERT_TRUE(switcher().selectWeapon(6));
            frames(2);
            EXPECT_FALSE(fire().dimmed);
            EXPECT_EQ(fire().label, "FIRE");
            EXPECT_TRUE(reloadUsable());
            EXPECT_TRUE(shown(hud("Ammo")));
        }
    }
}

// The HUD and the touch controls go with the death veil, but nothing specified is hidden, and the
// next mission draws them fully again (the touch controls outlive the scene).
TEST_F(MissionControlsTest, TheHudAndTouchControlsFadeWithTheDeathVeil) {
    records[0] = plainRecord();
    play("01");
    frames(2);
    auto* group = hud("")->getComponent<engine::ui::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    touch::TouchSystem* touches = touch::TouchSystem::current();
    ASSERT_NE(touches, nullptr);
    auto* veil = engine::find("Player/PlayerFade/Veil")->getComponent<shooter::DeathFade>();
    ASSERT_NE(veil, nullptr);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_FLOAT_EQ(touches->opacity(), 1);

    player().applyDamage(100000);
    frames(1);
    EXPECT_FLOAT_EQ(group->alpha, 1) << "still drawn while the view starts to fall";
    seconds(0.8);
    EXPECT_GT(group->alpha, 0.05f);
    EXPECT_LT(group->alpha, 0.95f);
    EXPECT_NEAR(group->alpha, 1 - veil->progress(), 1e-4f);
    EXPECT_FLOAT_EQ(touches->opacity(), group->alpha);
    seconds(1.1);
    EXPECT_NEAR(group->alpha, 0, 1e-4f) << "gone before the end panel";
    EXPECT_NEAR(touches->opacity(), 0, 1e-4f);
    for (const char* path : {"", "TouchControls/FireButton", "TouchControls/Joystick", "PauseButton"})
        EXPECT_TRUE(shown(hud(path))) << path << " stays shown";

    EXPECT_TRUE(rt->sceneManager().load("GamePlay"));
    frames(2);
    EXPECT_FLOAT_EQ(touches->opacity(), 1);
    EXPECT_FLOAT_EQ(hud("")->getComponent<engine::ui::CanvasGroup>()->alpha, 1);
}

TEST_F(MissionControlsTest, AnEscapeMissionShowsTheDistanceToItsGoal) {
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "escape" : "kill them all");
        records[0] = plainRecord();
        records[0].escapeMode = escape;
        GameManager& gm = play("01");
        frames(3);
        auto* objective = hud("")->getComponent<ObjectiveHud>();
        ASSERT_NE(objective, nullptr);
        EXPECT_EQ(shown(hud("GoalPanel")), escape);
        EXPECT_TRUE(shown(hud("EnemyCounter")));
        if (!escape) continue;
        engine::GameObject* goal = objective->goal();
        ASSERT_NE(goal, nullptr);
        const engine::Vec3 d = goal->transform().position() - gm.fpsPlayer()->transform().position();
        EXPECT_EQ(text(hud("GoalPanel/Distance")->getComponent<engine::ui::Text>()),
                  ObjectiveHud::DistanceLabel(std::sqrt(d.x * d.x + d.z * d.z)));
        EXPECT_TRUE(shown(hud("MarkerLayer/GoalMarker")));
    }
}

TEST(ObjectiveHudLabels, DistancesReadInWholeMetres) {
    const struct {
        float metres;
        const char* shown;
    } cases[] = {{0, "0 m"}, {12.4f, "12 m"}, {12.5f, "13 m"}, {-3, "0 m"}, {1e30f, "99999 m"}, {999.6f, "1000 m"}};
    for (const auto& k : cases)
        EXPECT_EQ(ObjectiveHud::DistanceLabel(k.metres), k.shown) << k.metres;
}

// The health bar carries its number, whole points rounded up so a player alive never reads 0; and
// a switch names the gun now in hand for a moment (the one held at the start is not announced).
TEST_F(MissionControlsTest, TheHealthBarShowsItsNumberAndASwitchNamesTheGun) {
    const struct {
        float hitPoints;
        const char* shown;
    } healths[] = {{100, "HEALTH 100"}, {72.2f, "HEALTH 73"}, {0.1f, "HEALTH 1"}, {0, "HEALTH 0"}, {-5, "HEALTH 0"}};
    ownedSlots = {{4, true}};
    play("01");
    frames(2);
    const auto* label = hud("PlayerHealth/Label")->getComponent<engine::ui::Text>();
    for (const auto& h : healths) {
        SCOPED_TRACE(h.hitPoints);
        hud("PlayerHealth")->getComponent<engine::ui::Slider>()->value = h.hitPoints;
        frames(1);
        EXPECT_EQ(label->text, h.shown);
    }

    EXPECT_FALSE(shown(hud("WeaponName")));
    ASSERT_TRUE(switcher().selectWeapon(4));
    frames(1);
    ASSERT_TRUE(shown(hud("WeaponName")));
    EXPECT_EQ(text(hud("WeaponName/Label")->getComponent<engine::ui::Text>()), "MP5");
    seconds(1.0);
    EXPECT_TRUE(shown(hud("WeaponName")));
    seconds(0.7);
    EXPECT_FALSE(shown(hud("WeaponName")));
    // Back to the first gun: named again.
    ASSERT_TRUE(switcher().selectWeapon(6));
    frames(1);
    EXPECT_EQ(text(hud("WeaponName/Label")->getComponent<engine::ui::Text>()), "M4");
    EXPECT_TRUE(shown(hud("WeaponName")));
}
