// The fight's sound events: what the player's rounds, weapons, steps and the soldiers' sight raise,
// and how ShooterSounds mixes an event by where it happens.
#include "ShooterFixture.h"

#include "packages/shooter/Footsteps.h"
#include "packages/shooter/ShooterSounds.h"

#include <algorithm>

namespace shooter::testing {
namespace {

class SoundEvents : public ShooterTest {
  protected:
    SoundEvents() {
        hooks().playSound = [this](const std::string& s, const Vec3&) { heard.push_back(s); };
    }
    int count(const std::string& s) const { return static_cast<int>(std::count(heard.begin(), heard.end(), s)); }
    std::vector<std::string> heard;
};

// One round at a soldier 10 m ahead, aimed at a point of his body: the gun's own shot, then at most
// one confirmation, a head shot only for a living soldier's head zone.
struct RoundCase {
    const char* name;
    float aimHeight; // where the round goes, above the soldier's feet
    bool deadAlready;
    const char* confirm; // nullptr: no confirmation
};

class RoundSounds : public SoundEvents, public ::testing::WithParamInterface<RoundCase> {};

TEST_P(RoundSounds, AGunSoundsItsOwnShotAndConfirmsWhatItHit) {
    const RoundCase& c = GetParam();
    floor();
    PlayerRig rig = player(Vec3(0), 6);
    rig.gun(6)->fireSound = "FireM4";
    EnemyParts e = enemy(Vec3(0, 0, 10), 180, false, c.deadAlready ? 1 : 1000);
    frame();
    if (c.deadAlready) e.damage->takeDamage(Damage{10});
    heard.clear();
    const Vec3 eye = rig.player->eyePosition();
    Aim aim;
    aim.origin = eye;
    aim.direction = glm::normalize(Vec3(0, c.aimHeight, 10) - eye);
    aim.ignore = &rig.player->gameObject();
    rig.gun(6)->tryFire(aim);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front(), "FireM4");
    EXPECT_EQ(count("Fire"), 0) << "a gun with a sound of its own does not play the common one";
    EXPECT_EQ(count("HeadShot"), c.confirm && std::string(c.confirm) == "HeadShot" ? 1 : 0);
    EXPECT_EQ(count("HitConfirm"), c.confirm && std::string(c.confirm) == "HitConfirm" ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundSounds,
                         ::testing::Values(RoundCase{"head", 1.72f, false, "HeadShot"},
                                           RoundCase{"body", 1.0f, false, "HitConfirm"},
                                           RoundCase{"over him", 4.0f, false, nullptr},
                                           RoundCase{"a corpse", 1.72f, true, nullptr}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             std::replace(n.begin(), n.end(), ' ', '_');
                             return n;
                         });

TEST_F(SoundEvents, ShotgunPelletsConfirmOnce) {
    floor();
    PlayerRig rig = player(Vec3(0), 3);
    rig.gun(3)->pellets = 8;
    enemy(Vec3(0, 0, 6), 180, false, 5000);
    frame();
    heard.clear();
    Aim aim;
    aim.origin = rig.player->eyePosition();
    aim.direction = glm::normalize(Vec3(0, 1.0f, 6) - aim.origin);
    rig.gun(3)->tryFire(aim);
    EXPECT_EQ(count("HitConfirm") + count("HeadShot"), 1);
}

TEST_F(SoundEvents, SwitchingSoundsButTheWeaponInHandAtStartDoesNot) {
    floor();
    PlayerRig rig = player(Vec3(0), 6);
    frame();
    EXPECT_EQ(count("Switch"), 0);
    rig.switcher->selectWeapon(5);
    EXPECT_EQ(count("Switch"), 1);
    rig.switcher->selectWeapon(5); // already in hand
    rig.switcher->selectWeapon(2); // no such weapon
    EXPECT_EQ(count("Switch"), 1);
}

TEST_F(SoundEvents, SoldierShoutsWhenHeSpotsThePlayerAndWhenHeGivesUp) {
    floor();
    PlayerRig rig = player(Vec3(0, 0, 15), 0);
    EnemyParts e = enemy(Vec3(0), 0, true);
    e.enemy->destinations = {e.object};
    e.enemy->hearingRange = 0;
    e.enemy->forgetTime = 1;
    e.enemy->attackRange = 0; // he only looks
    run(0.6);
    EXPECT_EQ(count("EnemyAlert"), 1);
    EXPECT_EQ(count("EnemyLost"), 0);
    rig.player->transform().setPosition(Vec3(0, 0, -300));
    run(2.0);
    EXPECT_EQ(count("EnemyLost"), 1);
    EXPECT_EQ(count("EnemyAlert"), 1) << "one shout a sighting";
}

TEST_F(SoundEvents, FootstepsComeWithEachStrideOnTheGround) {
    floor();
    GameObject* walker = GameObject::create("Walker");
    walker->transform().setPosition(Vec3(0, 0.05f, 0));
    auto* cc = walker->addComponent<engine::CharacterController>();
    auto* steps = walker->addComponent<Footsteps>();
    steps->stride = 2;
    frame();
    const float startX = walker->transform().position().x;
    for (int i = 0; i < 90; ++i) {
        cc->move(Vec3(0.1f, -0.02f, 0));
        frame();
    }
    const float walkedMetres = walker->transform().position().x - startX;
    ASSERT_GT(walkedMetres, 4.0f);
    EXPECT_EQ(steps->steps(), static_cast<int>((walkedMetres + 1) / 2))
        << "half a stride to the first step, then one every stride";
    const int walked = steps->steps();
    for (int i = 0; i < 30; ++i)
        frame(); // standing
    walker->transform().setPosition(Vec3(50, 0.05f, 0)); // placed elsewhere, not walked
    frame();
    EXPECT_EQ(steps->steps(), walked);
    EXPECT_EQ(count("Footstep"), walked);
}

// The mix: loud sounds fall off with distance but stay faintly audible to twice the hearing
// distance; steps and shouts carry only their own reach; the bearing places a sound.
struct MixCase {
    const char* sound;
    float distance, side;
    bool audible;
    float gainMin, gainMax;
    float panMin, panMax;
};

TEST(ShooterSoundMix, GainAndBalanceByDistanceAndBearing) {
    ShooterSounds s; // hearing 60 m, near 4 m, steps 16 m, shouts 45 m
    const MixCase cases[] = {
        {"FireM4", 0.2f, 0, true, 1, 1, 0, 0},               // the player's own gun
        {"FireM4", 0.2f, 1, true, 1, 1, -0.05f, 0.05f},      // at the ears: no side
        {"EnemyFire", 8, 0, true, 0.5f, 0.5f, 0, 0},         // inverse distance
        {"EnemyFire", 40, 1, true, 0.1f, 0.1f, 0.8f, 0.8f},  // far right
        {"EnemyFire", 40, -1, true, 0.1f, 0.1f, -0.8f, -0.8f},
        {"Explosion", 100, 0, true, 0.066f, 0.067f, 0, 0},   // at its quietest, still heard
        {"Explosion", 121, 0, false, 0, 0, 0, 0},            // beyond twice the hearing distance
        {"EnemyFootstep", 3, 0, true, 0.7f, 0.7f, 0, 0},
        {"EnemyFootstep", 10, 0, true, 0.1f, 0.4f, 0, 0},
        {"EnemyFootstep", 17, 0, false, 0, 0, 0, 0},
        {"Footstep", 1.5f, 0, true, 0.45f, 0.45f, 0, 0},    // his own steps under the guns
        {"EnemyAlert", 30, 0.5f, true, 0.05f, 0.3f, 0.4f, 0.4f},
        {"EnemyLost", 46, 0, false, 0, 0, 0, 0},
    };
    for (const MixCase& c : cases) {
        SCOPED_TRACE(std::string(c.sound) + " at " + std::to_string(c.distance));
        const SoundMix m = s.mixFor(c.sound, c.distance, c.side);
        EXPECT_EQ(m.audible, c.audible);
        EXPECT_GE(m.gain, c.gainMin - 1e-4f);
        EXPECT_LE(m.gain, c.gainMax + 1e-4f);
        EXPECT_GE(m.pan, c.panMin - 1e-4f);
        EXPECT_LE(m.pan, c.panMax + 1e-4f);
    }
    // Nearer gunfire is never quieter.
    float last = 2;
    for (float d = 0; d <= 120; d += 2.5f) {
        const float g = s.mixFor("EnemyFire", d, 0).gain;
        EXPECT_LE(g, last) << d;
        last = g;
    }
}

TEST(ShooterSoundMix, AGunWithoutAClipOfItsOwnPlaysTheCommonShot) {
    ShooterSounds s;
    s.fire = engine::AudioClip::fromFile("/clips/common.wav");
    s.weaponFire = {{"FireM4", engine::AudioClip::fromFile("/clips/m4.wav")},
                    {"FireMP5", engine::AudioClip{}}};
    EXPECT_EQ(s.clipFor("FireM4")->file, "/clips/m4.wav");
    EXPECT_EQ(s.clipFor("FireMP5")->file, "/clips/common.wav") << "an empty clip falls back";
    EXPECT_EQ(s.clipFor("FireShotgun")->file, "/clips/common.wav");
    EXPECT_EQ(s.clipFor("Fire")->file, "/clips/common.wav");
    EXPECT_EQ(s.clipFor("Footstep"), nullptr) << "no step clips";
    EXPECT_EQ(s.clipFor("Nonsense"), nullptr);
}

} // namespace
} // namespace shooter::testing
