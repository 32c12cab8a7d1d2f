// In both game scenes every gun of the player's rig plays a shot of its own: no two guns share a
// clip, and each clip is the one made for that gun.
#include "support/TestRuntime.h"

#include "game/data/StaticKey.h"
#include "game/mission/GameManager.h"

#include "packages/shooter/FpsPlayer.h"
#include "packages/shooter/Weapon.h"
#include "packages/shooter/WeaponSwitcher.h"
#include "packages/sound/SoundManager.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

class GunSounds : public ::testing::TestWithParam<const char*> {};

// Runs once per scene name. Each slot goes through the same round: select the gun, silence
// everything, fire once, then read the shot's clip from the sounds still playing.
TEST_P(GunSounds, EveryGunPlaysItsOwnClip) {
    testing_support::TestRuntime rt;
    // Written before the load, so the scene starts with slots 3 to 7 already saved as owned.
    for (int slot = 3; slot <= 7; ++slot)
        engine::Prefs::SetInt(StaticKey::ForSlot(StaticKey::HaseWeapon, slot), 1);
    ASSERT_TRUE(rt.sceneManager().load(GetParam()));
    GameManager* gm = engine::find("GameManager")->getComponent<GameManager>();
    gm->ObjectiveContinue();
    rt.tick(1.0 / 60);
    shooter::FpsPlayer* fps = gm->fpsPlayer();
    shooter::WeaponSwitcher* switcher = gm->weaponSwitcher();
    ASSERT_TRUE(fps && switcher);
    auto& sm = sound::SoundManager::instance();

    const std::map<int, std::string> expected = {
        {3, "gunshot_shotgun"}, {4, "gunshot_mp5"}, {5, "gunshot_ak47"}, {6, "gunshot_m4"}, {7, "gunshot_sniper"}};
    std::set<std::string> heard;
    for (const auto& [slot, clip] : expected) {
        SCOPED_TRACE(slot);
        shooter::Weapon* gun = switcher->weaponInSlot(slot);
        ASSERT_NE(gun, nullptr);
        gun->owned = true;
        ASSERT_TRUE(switcher->selectWeapon(slot));
        // An empty gun gets one round for the shot; a gun with 30 keeps its 30.
        gun->bulletsLeft = std::max(gun->bulletsLeft, 1);
        // Without this the previous gun's shot could still be playing and be counted with this
        // one, breaking the check for exactly one.
        sm.stopAllSounds();
        shooter::Aim aim;
        aim.origin = fps->eyePosition();
        aim.direction = engine::Vec3(0, 1, 0); // into the sky: nothing to hit, only the shot
        aim.ignore = &fps->gameObject();
        ASSERT_TRUE(gun->tryFire(aim).fired);
        std::vector<std::string> shots;
        // rfind at position 0 is a prefix test, so other sounds playing at that moment are left
        // out.
        for (const auto& a : sm.playing(sound::AudioType::Sound))
            if (a->clip().name().rfind("gunshot_", 0) == 0) shots.push_back(a->clip().name());
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_EQ(shots.front(), clip);
        heard.insert(shots.front());
    }
    // A set drops duplicates: if two of the five guns shared a clip, it would hold 4 names.
    EXPECT_EQ(heard.size(), expected.size()) << "no two guns share a clip";
}

INSTANTIATE_TEST_SUITE_P(DayAndNight, GunSounds, ::testing::Values("GamePlay", "GamePlayNight"));

} // namespace
