// The playable sample level, headless: what it sets up, how a death looks, the captured mouse, the
// muzzle flash, and a short fight driven through the automation driver's input.
#include "engine/anim/Animator.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/automation/Driver.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputState.h"
#include "engine/input/Pointer.h"
#include "engine/input/Rumble.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Slider.h"
#include "packages/shooter/Enemy.h"
#include "packages/shooter/EnemyDamage.h"
#include "packages/shooter/FpsPlayer.h"
#include "packages/shooter/ShooterSystem.h"
#include "packages/shooter/Weapon.h"
#include "packages/shooter/WeaponSwitcher.h"
#include "packages/sound/SoundManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace {

using namespace engine;
using nlohmann::json;

// A layer index from 0 to 31, not a bit mask; the tests pass it to seesLayer() and compare it with
// layer().
constexpr int kWeaponLayer = 9;

// Loads the sample scene into a fresh headless runtime for each test and leaves it one frame in.
// The player and weapon pointers refer to components of that scene, so they are good only while
// rt_ lives and those objects are not destroyed.
class SampleLevel : public ::testing::Test {
  protected:
    // Static because it runs in rt_'s initializer, before the fixture is fully built. The fixed
    // seed keeps random choices the same from run to run.
    static RuntimeOptions options() {
        RuntimeOptions o;
        o.assetsDir = GSA_ASSETS_ROOT;
        o.seed = 3;
        return o;
    }
    void SetUp() override {
        // The input state is global and outlives the runtime, so it is cleared here and again in
        // TearDown. Otherwise a test that stopped with fire held would have the next one start
        // shooting.
        input() = {};
        SceneManager::loadScene("ShooterSample");
        // A fatal failure in SetUp keeps the test body from running, so the tests need not check
        // again that the scene loaded.
        ASSERT_NE(find("Player/FPS Player"), nullptr);
        rt_.tick(1.0 / 60);
        player_ = find("Player/FPS Player")->getComponent<shooter::FpsPlayer>();
        weapons_ = find("Player/FPS Weapons")->getComponent<shooter::WeaponSwitcher>();
    }
    void TearDown() override { input() = {}; }

    // Visits the object itself first, then its descendants depth first.
    static void eachObject(GameObject& o, const std::function<void(GameObject&)>& fn) {
        fn(o);
        for (int i = 0; i < o.childCount(); ++i)
            eachObject(*o.child(i), fn);
    }

    // Declared before rt_ so that it is constructed first and destroyed last; it therefore also
    // catches what is logged while the runtime starts up.
    LogCapture log_;
    Runtime rt_{options()};
    shooter::FpsPlayer* player_ = nullptr;
    shooter::WeaponSwitcher* weapons_ = nullptr;
};

TEST_F(SampleLevel, LoadsCleanlyWithTheRigArmedAndTheInterfaceBound) {
    // Covers start-up, scene loading and the first tick, so one warning in any of them fails the
    // test and prints its text.
    for (const LogLine& l : log_.lines())
        EXPECT_EQ(l.level, LogLevel::Info) << l.text;
    ASSERT_NE(weapons_->currentWeapon(), nullptr);
    EXPECT_EQ(weapons_->currentWeapon()->slot, 5) << "the loadout's weapon is in hand";
    EXPECT_TRUE(weapons_->weaponInSlot(3)->owned);
    EXPECT_FALSE(weapons_->weaponInSlot(6)->owned) << "the M4 waits on its pickup";
    EXPECT_EQ(shooter::shooterSystem().enemies().size(), 5u);

    ASSERT_NE(player_->healthBar, nullptr);
    EXPECT_EQ(player_->healthBar->maxValue, 100);
    EXPECT_EQ(player_->healthBar->value, 100);
    ASSERT_TRUE(player_->crosshair && player_->hitMarker && player_->painOverlay);
    EXPECT_TRUE(player_->crosshair->activeInHierarchy());
    EXPECT_FALSE(player_->hitMarker->activeInHierarchy());
    EXPECT_FALSE(player_->painOverlay->activeInHierarchy());
}

TEST_F(SampleLevel, TheHeldWeaponIsOnlyOnTheWeaponCameraLayer) {
    Camera* main = Camera::main();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->gameObject().path(), "Player/FPS Player/Main Camera");
    auto* gunCam = find("Player/FPS Player/Main Camera/Weapon Camera")->getComponent<Camera>();
    ASSERT_NE(gunCam, nullptr);
    // The greater depth draws the gun camera after the main one. Clearing only depth keeps the
    // world's picture but forgets its distances, so a wall nearer than the gun cannot hide it.
    EXPECT_GT(gunCam->depth, main->depth);
    EXPECT_EQ(gunCam->clearFlags, CameraClear::Depth);
    EXPECT_FALSE(main->seesLayer(kWeaponLayer));
    for (int layer = 0; layer < 32; ++layer)
        EXPECT_EQ(gunCam->seesLayer(layer), layer == kWeaponLayer) << "layer " << layer;
    // A part left on another layer would be drawn by the main camera, into the walls.
    int parts = 0;
    eachObject(*find("Player/FPS Weapons"), [&](GameObject& o) {
        if (!o.getComponent<MeshRenderer>()) return;
        ++parts;
        EXPECT_EQ(o.layer(), kWeaponLayer) << o.path();
    });
    // Keeps the layer check above from passing merely because few or no mesh parts were found.
    EXPECT_GT(parts, 20);
    // And nothing of the world is on it.
    for (auto* e : shooter::shooterSystem().enemies())
        eachObject(e->gameObject(), [&](GameObject& o) { EXPECT_NE(o.layer(), kWeaponLayer) << o.path(); });
}

TEST_F(SampleLevel, EverySoldierHasAVisibleHeadZoneOnItsBody) {
    for (auto* e : shooter::shooterSystem().enemies()) {
        GameObject* body = e->gameObject().findChild("Body");
        GameObject* head = body->findChild("Head");
        ASSERT_NE(head, nullptr) << e->gameObject().path();
        EXPECT_NE(head->getComponent<shooter::BodyPartZone>(), nullptr);
        // Drawn itself (a box body), or kept on the drawn head's bone (a modelled body).
        auto* onBone = head->getComponent<engine::BoneAttachment>();
        // Either form will do, but a head without a mesh of its own needs both a skinned body and
        // an attachment to the bone named "Head".
        EXPECT_TRUE(head->getComponent<MeshRenderer>() ||
                    (body->getComponent<engine::SkinnedMeshRenderer>() && onBone && onBone->bone == "Head"))
            << head->path();
        EXPECT_EQ(head->layer(), shooter::kEnemyLayer);
        EXPECT_GT(head->transform().position().y, e->transform().position().y + 1.5f);
    }
}

TEST_F(SampleLevel, AKilledSoldierFallsWithHisHead) {
    GameObject* soldier = find("Enemies/Soldier 2");
    auto* body = find("Enemies/Soldier 2/Body")->getComponent<engine::Animator>();
    GameObject* head = find("Enemies/Soldier 2/Body/Head");
    ASSERT_TRUE(soldier && body && head);
    // Taken before the damage, while he still stands, as the level that the chest and head heights
    // are measured from.
    const float ground = soldier->transform().position().y;
    soldier->getComponent<shooter::EnemyDamage>()->applyDamage(500, "");
    rt_.runFor(2.0); // a death clip lasts under two seconds
    Vec3 chest;
    Quat turn;
    // Fills chest and turn, and returns false if the bone can't be found; the rotation is needed
    // only for the call.
    ASSERT_TRUE(body->boneWorld("Chest", chest, turn));
    EXPECT_LT(chest.y - ground, 0.5f) << "the body lies on the ground";
    EXPECT_LT(head->transform().position().y - ground, 0.5f) << "the head went down with it";
}

TEST_F(SampleLevel, MouseIsCapturedWhileAliveAndInPlay) {
    EXPECT_TRUE(Cursor::captured());
    // Escape frees it; a click in the game takes it back.
    Cursor::setCaptured(false);
    rt_.tick(1.0 / 60);
    EXPECT_FALSE(Cursor::captured());
    // The event is only queued here; the tick that follows handles it, so the capture state is
    // checked after that tick.
    pushPointerEvent({0, PointerEvent::Phase::Down, Vec2(640, 360), true});
    rt_.tick(1.0 / 60);
    EXPECT_TRUE(Cursor::captured());
    // Input switched off (an end screen) frees it, and on again takes it.
    player_->inputEnabled = false;
    rt_.tick(1.0 / 60);
    EXPECT_FALSE(Cursor::captured());
    player_->inputEnabled = true;
    rt_.tick(1.0 / 60);
    EXPECT_TRUE(Cursor::captured());
    // Death frees it for good: a click no longer takes it.
    player_->applyDamage(1000);
    rt_.tick(1.0 / 60);
    EXPECT_FALSE(Cursor::captured());
    pushPointerEvent({0, PointerEvent::Phase::Down, Vec2(640, 360), true});
    rt_.tick(1.0 / 60);
    EXPECT_FALSE(Cursor::captured());
}

TEST_F(SampleLevel, FiringFlashesTheMuzzleForAMoment) {
    GameObject* flash = find("Player/FPS Weapons/AK47")->findChild("MuzzleFlash");
    ASSERT_NE(flash, nullptr);
    EXPECT_FALSE(flash->activeInHierarchy());
    // Held for exactly one tick, which must fire a single round; the 29 bullets left at the end
    // confirm it.
    input().fireHeld = true;
    rt_.tick(1.0 / 60);
    input().fireHeld = false;
    EXPECT_TRUE(flash->activeInHierarchy());
    rt_.runFor(0.2);
    EXPECT_FALSE(flash->activeInHierarchy());
    EXPECT_EQ(weapons_->currentWeapon()->bulletsLeft, 29);
}

// True if a sound of that clip name is playing at this moment, so ask soon after the shot, before
// the clip ends.
bool playing(const std::string& clip) {
    for (const auto& a : sound::SoundManager::instance().playing(sound::AudioType::Sound))
        if (a->clip().name() == clip) return true;
    return false;
}

TEST_F(SampleLevel, ShotsAreHeardThroughTheSoundManagerUntilTheSoundsObjectGoes) {
    input().fireHeld = true;
    rt_.tick(1.0 / 60);
    input().fireHeld = false;
    EXPECT_TRUE(playing("gunshot_ak47"));
    // Silences the first shot, so that a match later could only come from the second one.
    sound::SoundManager::instance().stopAllSounds();
    destroy(find("Sounds"));
    rt_.runFor(0.5);
    input().fireHeld = true;
    rt_.tick(1.0 / 60);
    input().fireHeld = false;
    // Shows that the gun really fired again; without this the silence below would prove nothing.
    EXPECT_EQ(weapons_->currentWeapon()->shotsFired(), 2);
    EXPECT_FALSE(playing("gunshot_ak47"));
    EXPECT_FALSE(shooter::hooks().playSound) << "the component unbound its own hook";
}

TEST_F(SampleLevel, ShortFightDrivenThroughTheDriverKillsSoldiers) {
    Driver driver(rt_);
    // A reply without an "ok" field counts as a failure. The check is not fatal, so the reply is
    // still returned and the fight goes on.
    auto send = [&](const json& request) {
        json r = driver.handle(request);
        EXPECT_TRUE(r.value("ok", false)) << request.dump() << " -> " << r.dump();
        return r;
    };
    const char* names[] = {"Soldier 1", "Soldier 2", "Heavy", "Soldier 3", "Sniper"};
    // The test's own tally of the look deltas it has sent, never read back from the player. It
    // matches his real aim only if he starts at yaw 0 and pitch 0.
    float yaw = 0, pitch = 0;
    int kills = 0;
    // At most 400 steps of 3 frames, 1200 frames in all. Kills are recounted from the soldiers'
    // state in each step, not added up.
    for (int step = 0; step < 400 && kills < 2; ++step) {
        const json me = send({{"cmd", "get"}, {"path", "Player/FPS Player"}});
        ASSERT_GE(me["components"]["FpsPlayer"]["hitPoints"].get<float>(), 1) << "the player died";
        const Vec3 eye = Vec3(me["position"][0], me["position"][1], me["position"][2]) + Vec3(0, 1.5f, 0);
        kills = 0;
        std::optional<Vec3> target;
        for (const char* n : names) {
            const json e = send({{"cmd", "get"}, {"path", std::string("Enemies/") + n}});
            if (!e["components"]["Enemy"]["alive"].get<bool>()) {
                ++kills;
                continue;
            }
            const Vec3 at(e["position"][0], e["position"][1], e["position"][2]);
            if (!target || glm::length(at - eye) < glm::length(*target - eye)) target = at;
        }
        if (!target) break;
        // Turn towards the nearest one at most 12 degrees a step; fire once the aim is on him.
        const Vec3 to = *target + Vec3(0, 1.2f, 0) - eye;
        // Yaw 0 is along +Z and 90 along +X, hence x before z in atan2.
        const float wantYaw = glm::degrees(std::atan2(to.x, to.z));
        // Aims 1.2 above his feet from an eye 1.5 above the player's. On level ground 10 m away
        // that is atan2(-0.3, 10), about -1.7 degrees.
        const float wantPitch = glm::degrees(std::atan2(to.y, std::hypot(to.x, to.z)));
        // The remainder picks the short way round. From yaw 170 to a wanted -170 the difference is
        // -340, which becomes 20 and is clamped to 12; yaw goes to 182, and the next step turns
        // the last 8.
        const float dy = std::clamp(std::remainder(wantYaw - yaw, 360.0f), -12.0f, 12.0f);
        const float dp = std::clamp(wantPitch - pitch, -12.0f, 12.0f);
        yaw += dy;
        pitch += dp;
        // Judged after this step's turn, and on yaw alone: an error of 14 degrees leaves 2 and
        // fires, while 20 leaves 8 and holds fire.
        const bool onTarget = std::abs(std::remainder(wantYaw - yaw, 360.0f)) < 3;
        send({{"cmd", "input"}, {"look", {dy, dp}}, {"fireHeld", onTarget}});
        send({{"cmd", "step"}, {"frames", 3}});
    }
    EXPECT_GE(kills, 2);
    EXPECT_GT(weapons_->currentWeapon()->shotsFired(), 0);
}

TEST_F(SampleLevel, AHitTakenShakesTheControllerHarderForMoreDamage) {
    player_->applyDamage(5);
    // Copied, so the second hit's request can't overwrite the values it is compared with.
    const RumbleRequest light = lastRumble();
    // No tick has run since the hit, so the request must carry the current frame number.
    EXPECT_EQ(light.frame, Time::frameCount());
    EXPECT_GT(light.milliseconds, 0);
    player_->applyDamage(40);
    // Both strengths must rise strictly, so a hit of 5 may not already reach the maximum. The two
    // hits total 45 of the player's 100 health.
    EXPECT_GT(lastRumble().low, light.low);
    EXPECT_GT(lastRumble().high, light.high);
}

} // namespace
