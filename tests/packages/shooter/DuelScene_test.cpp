// The sample level: a scripted player walks into a guard's view and the two fight until one dies.
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputState.h"
#include "engine/scene/SceneManager.h"
#include "packages/shooter/AnimationParameters.h"
#include "packages/shooter/Enemy.h"
#include "packages/shooter/EnemyDamage.h"
#include "packages/shooter/FpsPlayer.h"
#include "packages/shooter/ShooterSystem.h"
#include "packages/shooter/Weapon.h"
#include "packages/shooter/WeaponSwitcher.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::Vec3;

// An assets folder holding the test scenes beside the game's own templates.
struct DuelAssets {
    // The process id in the name keeps test processes running side by side out of each other's
    // folder, and clearing it first drops what a crashed run with the same id left behind.
    DuelAssets() {
        dir = fs::temp_directory_path() / ("gsa-duel-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        // A link, so the templates are the game's current ones. Removing the folder later deletes
        // the link and leaves its target alone.
        fs::create_symlink(fs::path(GSA_SOURCE_ROOT) / "scenes" / "templates", dir / "scenes" / "templates");
        fs::copy_file(fs::path(GSA_TEST_SOURCE_DIR) / "data" / "shooter" / "scenes" / "ShooterDuel.json",
                      dir / "scenes" / "ShooterDuel.json");
    }
    ~DuelAssets() { fs::remove_all(dir); }
    fs::path dir;
};

struct DuelResult {
    bool playerDied = false, guardDied = false, guardNoticed = false;
    int guardShots = 0, playerShots = 0;
    float playerHp = 0;
    double seconds = 0;
    std::string guardPart;
};

// Plays one duel for at most 60 simulated seconds and reports how it ended. The seed and the three
// strengths are what the tests vary; the steering is the same for each.
DuelResult fight(uint64_t seed, float guardAccuracy, float playerHp = 100, float gunDamage = 24) {
    // Declared before the runtime so that it is destroyed after it: the folder must exist for as
    // long as the runtime may read from it.
    DuelAssets assets;
    engine::RuntimeOptions opt;
    opt.assetsDir = assets.dir.string();
    opt.seed = seed;
    engine::Runtime rt(opt);
    // The input state is global and outlives a runtime, so it is cleared here and again before
    // returning.
    engine::input() = {};
    engine::SceneManager::loadScene("ShooterDuel");
    auto* player = engine::find("Player/FPS Player")->getComponent<shooter::FpsPlayer>();
    auto* guard = engine::find("Guard")->getComponent<shooter::Enemy>();
    guard->accuracy = guardAccuracy;
    player->autoFire = true;
    player->hitPoints = playerHp;
    rt.tick(1.0 / 60);
    auto* weapons = engine::find("Player/FPS Weapons")->getComponent<shooter::WeaponSwitcher>();
    EXPECT_EQ(weapons->currentWeapon(), nullptr) << "nothing owned in the rig until a mission grants it";
    // Ownership is granted before the weapon is selected, standing in for the mission that would
    // hand it out.
    weapons->weaponInSlot(6)->owned = true;
    weapons->weaponInSlot(6)->damage = gunDamage;
    weapons->selectWeapon(6);

    DuelResult r;
    bool engaged = false;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        auto& in = engine::input();
        // Latched: once the guard has left Patrol the player stays engaged, even if the guard's
        // state changes back.
        if (guard->state() != shooter::EnemyState::Patrol) r.guardNoticed = true;
        // Walk up the field until the guard has noticed, then turn to face him and let auto-fire work.
        engaged = engaged || r.guardNoticed;
        in.move = engaged ? engine::Vec2(0) : engine::Vec2(0, 1);
        if (engaged) {
            // Aims 1.0 above the guard's feet, measured from the player's eye, because that is
            // where the shots start.
            const Vec3 to = guard->transform().position() + Vec3(0, 1.0f, 0) - player->eyePosition();
            const float yaw = glm::degrees(std::atan2(to.x, to.z));
            const float pitch = glm::degrees(std::atan2(to.y, glm::length(glm::vec2(to.x, to.z))));
            const float curYaw = glm::degrees(std::atan2(player->aimDirection().x, player->aimDirection().z));
            // Each frame asks for a fifth of the remaining error, so the view closes in smoothly.
            // The remainder picks the short way round: from yaw -170 to 170 the difference of 340
            // becomes -20.
            in.look =
                engine::Vec2(std::remainder(yaw - curYaw, 360.0f) * 0.2f, (pitch - player->pitch()) * 0.2f);
        }
        rt.tick(1.0 / 60);
        r.playerDied = player->isDead();
        r.guardDied = guard->damage()->isDead();
        if (r.playerDied || r.guardDied) break;
    }
    r.guardShots = guard->shotsFired();
    r.playerShots = weapons->weaponInSlot(6)->shotsFired();
    r.playerHp = player->hitPoints;
    // Taken before the extra second below, so it is the length of the fight itself.
    r.seconds = engine::Time::time();
    r.guardPart = guard->bodyPart;
    if (r.guardDied) {
        // Gives the death time to play out before the guard's final state is checked.
        rt.runFor(1.0);
        EXPECT_FALSE(guard->alive);
        EXPECT_EQ(guard->animator()->getInteger("AnimState"), shooter::AnimDead);
    }
    engine::input() = {};
    return r;
}

TEST(DuelScene, PlayerWalksIntoViewAndTheyFightUntilOneDies) {
    const DuelResult r = fight(11, 0.55f);
    EXPECT_TRUE(r.guardNoticed);
    // Unequal flags rule out both a timeout, where neither died, and a double kill in one frame.
    EXPECT_NE(r.playerDied, r.guardDied) << "exactly one of them died, after " << r.seconds << " s";
    EXPECT_GT(r.playerShots, 0);
    EXPECT_GT(r.guardShots, 0) << "the guard fought back";
}

// The player has 10 hit points and a gun that does 1 damage, against a guard with full accuracy,
// so the outcome does not hang on a lucky shot.
TEST(DuelScene, ASharpGuardBeatsAHurtPlayerWithAWeakGun) {
    const DuelResult r = fight(5, 1.0f, 10, 1);
    EXPECT_TRUE(r.guardNoticed);
    EXPECT_TRUE(r.playerDied);
    EXPECT_FALSE(r.guardDied);
    EXPECT_GT(r.playerShots, 0) << "the player fought back";
}

} // namespace
