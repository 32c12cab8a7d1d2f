/*
 * Checks the player's damage, death, regeneration, health bar, movement, weapons and rumble
 * through whole frames. A test builds a rig with player(), sets input, a pilot's command or
 * damage, steps with frame() or run(), and reads the result. Damage and healing show in hitPoints
 * at once, while input and commands need a frame to act. Hooks, input state and the installed
 * pilot are shared, and the pilot is a plain pointer that the tests set back to null once its
 * frames are played.
 */
#include "ShooterFixture.h"

#include "engine/core/Objects.h"
#include "engine/input/Rumble.h"
#include "engine/ui/Slider.h"
#include "packages/shooter/PlayerCommand.h"

namespace shooter::testing {
namespace {

TEST_F(ShooterTest, PlayerDeathHandlerRunsOnceThenPlaysItsOwnEffects) {
    floor();
    std::vector<std::string> order;
    hooks().playerDeath = [&](FpsPlayer& p) {
        order.push_back("hook");
        EXPECT_TRUE(p.inputEnabled) << "the hook runs before the framework's own effects";
    };
    hooks().playSound = [&](const std::string& s, const Vec3&) {
        // Other sounds pass through this hook as well; only the death sound belongs in the order.
        if (s == "PlayerDeath") order.push_back("sound");
    };
    PlayerRig rig = player();
    rig.player->onDeath.push_back([&] { order.push_back("listener"); });
    frame();
    // Switched on only so that the time scale check below can show that death switches it off.
    rig.player->setSlowMotion(true);
    rig.player->applyDamage(60);
    EXPECT_TRUE(order.empty());
    // The first hit left 40, so this one leaves -20 and kills. The 60 and the 500 that follow
    // reach a dead player and must change neither the hit points nor the order.
    rig.player->applyDamage(60);
    rig.player->applyDamage(60);
    rig.player->takeDamage(Damage{500});
    EXPECT_EQ(order, (std::vector<std::string>{"hook", "sound", "listener"}));
    EXPECT_EQ(rig.player->deathHandlerRuns(), 1);
    EXPECT_FALSE(rig.player->inputEnabled);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "slow motion off";
    EXPECT_FLOAT_EQ(rig.player->hitPoints, -20) << "damage below 1 hit point is ignored";
}

TEST_F(ShooterTest, DamageBelowOneHitPointIsIgnored) {
    floor();
    int deaths = 0;
    hooks().playerDeath = [&](FpsPlayer&) { ++deaths; };
    PlayerRig rig = player();
    rig.player->hitPoints = 0.5f;
    frame();
    // The limit is 1 and not 0: a player with 0.5 left keeps it, and the death hook does not run.
    rig.player->applyDamage(10);
    EXPECT_FLOAT_EQ(rig.player->hitPoints, 0.5f);
    EXPECT_EQ(deaths, 0);
}

// A press without a held button (a tap shorter than a frame) fires exactly one shot.
TEST_F(ShooterTest, AFirePressAloneFiresOneShot) {
    floor();
    PlayerRig rig = player();
    frame();
    engine::input().firePressed = true;
    // Runs well past one frame, so a press that was taken more than once would show as extra
    // shots.
    run(0.5);
    EXPECT_EQ(rig.gun(6)->shotsFired(), 1);
}

TEST_F(ShooterTest, DeadPlayerNoLongerMovesOrShoots) {
    floor();
    PlayerRig rig = player();
    frame();
    rig.player->applyDamage(1000);
    // Read after the fatal hit and before any input, so the distance below is movement made while
    // dead.
    const Vec3 before = rig.player->transform().position();
    engine::input().move = engine::Vec2(0, 1);
    engine::input().fireHeld = true;
    run(0.5);
    EXPECT_NEAR(glm::length(rig.player->transform().position() - before), 0, 0.01f);
    EXPECT_EQ(rig.gun(6)->shotsFired(), 0);
}

TEST_F(ShooterTest, RegenerationWaitsItsDelayAndStopsAtItsCap) {
    floor();
    PlayerRig rig = player();
    FpsPlayer& p = *rig.player;
    p.healthRegeneration = true;
    p.regenerationDelay = 2;
    p.regenerationRate = 10;
    p.regenerationCap = 80;
    frame();
    p.applyDamage(50);
    run(1.9);
    EXPECT_FLOAT_EQ(p.hitPoints, 50) << "still in the delay";
    // Now 3 seconds after the hit: 2 of delay and 1 of healing at 10 a second give about 60, and
    // the bound of 62 leaves room for frame steps.
    run(1.1);
    EXPECT_GT(p.hitPoints, 50);
    EXPECT_LT(p.hitPoints, 62);
    // Five more seconds could add 50, so it is the cap that holds the value at 80.
    run(5);
    EXPECT_FLOAT_EQ(p.hitPoints, 80) << "stops at the cap";
    // New damage restarts the delay.
    p.applyDamage(20);
    // 80 - 20 leaves 60, and 1.5 seconds is still inside the new 2 second delay.
    run(1.5);
    EXPECT_FLOAT_EQ(p.hitPoints, 60);
    // Switched off, nothing comes back.
    p.healthRegeneration = false;
    // Long enough to pass the delay and heal back to the cap if regeneration were still on.
    run(4);
    EXPECT_FLOAT_EQ(p.hitPoints, 60);
}

TEST_F(ShooterTest, HealthBarIsBoundAtStartUpAndFollowsHitPoints) {
    // The bar and the manager exist before the first frame, and the test never assigns them to the
    // player; the player has to find them itself.
    GameObject* ui = GameObject::create("GamePlayUI");
    auto* bar = GameObject::create("PlayerHealth", ui)->addComponent<engine::ui::Slider>();
    GameObject* gm = GameObject::create("GameManager");
    floor();
    PlayerRig rig = player();
    rig.player->hitPoints = 10; // a low-health mission, written before start-up
    rig.player->maxHitPoints = 100;
    frame();
    EXPECT_EQ(rig.player->healthBar, bar);
    EXPECT_EQ(rig.player->gameManager.get(), gm);
    EXPECT_FLOAT_EQ(bar->maxValue, 100);
    EXPECT_FLOAT_EQ(bar->value, 10);
    // No frame runs between these changes and the checks, so heal() and applyDamage() must update
    // the bar themselves: 10 + 25 is 35, less 5 is 30.
    rig.player->heal(25);
    EXPECT_FLOAT_EQ(bar->value, 35);
    rig.player->applyDamage(5);
    EXPECT_FLOAT_EQ(bar->value, 30);
}

TEST_F(ShooterTest, PainOverlayAndHitMarkerShowBriefly) {
    floor();
    PlayerRig rig = player();
    // The rig is off while its overlay and marker are filled in, so both are already set when the
    // player is switched on again.
    rig.root->setActive(false);
    rig.player->painOverlay = GameObject::create("Pain");
    rig.player->hitMarker = GameObject::create("Marker");
    rig.root->setActive(true);
    // Straight ahead of the player, who starts facing along +z, so the shot below needs no aiming.
    enemy(Vec3(0, 0, 8.4f));
    frame();
    EXPECT_FALSE(rig.player->painOverlay->activeSelf());
    EXPECT_FALSE(rig.player->hitMarker->activeSelf());
    rig.player->applyDamage(5);
    EXPECT_TRUE(rig.player->painOverlay->activeSelf());
    engine::input().fireHeld = true;
    frame();
    frame();
    EXPECT_TRUE(rig.player->hitMarker->activeSelf());
    engine::input().fireHeld = false;
    run(0.6);
    EXPECT_FALSE(rig.player->painOverlay->activeSelf());
    EXPECT_FALSE(rig.player->hitMarker->activeSelf());
}

TEST_F(ShooterTest, PlayerWalksAndLooksFromTheInputState) {
    floor();
    PlayerRig rig = player();
    // Lets the player settle on the floor before the walk is measured.
    run(0.2);
    engine::input().move = engine::Vec2(0, 1);
    run(1.0);
    const Vec3 p = rig.player->transform().position();
    // One second of walking covers about walkSpeed metres; the tolerance allows for getting up to
    // speed and for frame steps.
    EXPECT_NEAR(p.z, rig.player->walkSpeed, 0.3f);
    EXPECT_NEAR(p.x, 0, 0.01f);
    EXPECT_NEAR(p.y, 0, 0.05f) << "stands on the floor";
    engine::input().move = engine::Vec2(0);
    engine::input().look = engine::Vec2(90, 0);
    frame();
    EXPECT_NEAR(rig.player->aimDirection().x, 1, 1e-3f) << "turned right";
    // The same forward input as before now moves along +x, because movement is relative to where
    // the player faces.
    engine::input().move = engine::Vec2(0, 1);
    run(0.5);
    EXPECT_GT(rig.player->transform().position().x, 1.5f);
}

// Plays the player from a command the test sets; counts how often it is asked.
struct ScriptedPilot : PlayerPilot {
    // Handed out again on each ask. Move and buttons stay as set until the test changes them; only
    // the look is cleared.
    PlayerCommand next;
    int asked = 0;
    PlayerCommand command(FpsPlayer&, float) override {
        ++asked;
        // Copied before the look is cleared, otherwise the turn would never reach the player.
        PlayerCommand c = next;
        next.look = engine::Vec2(0); // a turn is played once, as a person's look delta is
        return c;
    }
};

// While a pilot is installed the player plays its command and nothing of the input state; the
// turn of a command is played before its walk, so "turn right and walk" walks to the right.
TEST_F(ShooterTest, APilotsCommandPlaysThePlayerInsteadOfTheInputState) {
    floor();
    PlayerRig rig = player();
    run(0.2);
    ScriptedPilot& pilot = *engine::GameObject::create("Pilot")->addComponent<ScriptedPilot>();
    shooterSystem().pilot = &pilot;
    // Input asks for the opposite walk and another turn, so any of it getting through would spoil
    // the position or the aim.
    engine::input().move = engine::Vec2(0, -1);
    engine::input().look = engine::Vec2(-45, 0);
    pilot.next.look = engine::Vec2(90, 0);
    pilot.next.move = engine::Vec2(0, 1);
    pilot.next.fire = true;
    frame();
    // Position after a single frame. Had the walk been played before the turn, the step would be
    // along z rather than x.
    const Vec3 step = rig.player->transform().position();
    EXPECT_GT(step.x, 0.05f) << "walked to the right in the frame it turned";
    EXPECT_NEAR(step.z, 0, 0.01f);
    run(0.5);
    shooterSystem().pilot = nullptr;
    EXPECT_NEAR(rig.player->aimDirection().x, 1, 1e-3f) << "turned by the pilot, not the input";
    EXPECT_GT(rig.player->transform().position().x, 1.5f);
    EXPECT_GT(rig.gun(6)->shotsFired(), 1);
    EXPECT_GE(pilot.asked, 30) << "asked once a frame";
    EXPECT_EQ(engine::input().move, engine::Vec2(0, -1)) << "the input state is left alone";
}

// Each part of a command has the effect of the matching button, in the frame it is given.
TEST_F(ShooterTest, EachPartOfACommandActsInTheFrameItIsGiven) {
    // One row per part of a command: `set` fills it in and `happened` looks for its effect. The
    // lambdas capture nothing, so they convert to plain function pointers; only the jump row uses
    // the start position.
    struct Case {
        const char* name;
        void (*set)(PlayerCommand&);
        bool (*happened)(const PlayerRig&, const Vec3& startPosition);
    };
    const Case cases[] = {
        {"fire", [](PlayerCommand& c) { c.fire = true; },
         [](const PlayerRig& r, const Vec3&) { return r.gun(6)->shotsFired() == 1; }},
        {"aim", [](PlayerCommand& c) { c.aim = true; },
         [](const PlayerRig& r, const Vec3&) { return r.player->aiming(); }},
        {"reload", [](PlayerCommand& c) { c.reload = true; },
         [](const PlayerRig& r, const Vec3&) { return r.gun(6)->isReloading(); }},
        {"switch", [](PlayerCommand& c) { c.switchWeapon = true; },
         [](const PlayerRig& r, const Vec3&) { return r.switcher->currentWeapon() == r.gun(7); }},
        {"grenade", [](PlayerCommand& c) { c.grenade = true; },
         [](const PlayerRig& r, const Vec3&) { return r.grenade->ammo == 2; }},
        {"jump", [](PlayerCommand& c) { c.jump = true; },
         [](const PlayerRig& r, const Vec3& at) {
             // Compared with the height just before the command, since the player need not rest at
             // exactly 0.
             return r.player->transform().position().y > at.y + 0.02f;
         }},
        {"crouch", [](PlayerCommand& c) { c.crouch = true; },
         [](const PlayerRig& r, const Vec3&) { return r.player->crouchAmount() > 0; }},
    };
    floor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh rig for each row, so ammo, stance or a reload from one row cannot decide the
        // next.
        PlayerRig rig = player();
        rig.grenade->ammo = 3;
        rig.gun(6)->bulletsLeft = rig.gun(6)->clipSize - 1; // so a reload has something to fill
        // Time to come to rest, so that the jump starts from the ground and its rise is measured
        // from a steady height.
        run(0.3);
        const Vec3 at = rig.player->transform().position();
        ScriptedPilot& pilot = *rig.root->addComponent<ScriptedPilot>();
        c.set(pilot.next);
        shooterSystem().pilot = &pilot;
        frame();
        // Cleared before the rig is destroyed, because the pilot is a component on that rig and
        // the pointer would outlive it.
        shooterSystem().pilot = nullptr;
        EXPECT_TRUE(c.happened(rig, at));
        engine::destroy(rig.root);
        frame();
    }
}

TEST_F(ShooterTest, CrouchingSinksTheViewAndSlowsTheWalkUntilReleased) {
    floor();
    PlayerRig rig = player();
    GameObject* view = GameObject::create("Main Camera", &rig.player->gameObject());
    view->transform().setLocalPosition(Vec3(0, 1.5f, 0));
    rig.player->view = view;
    run(0.2);
    engine::input().crouchHeld = true;
    run(0.5);
    EXPECT_NEAR(view->transform().localPosition().y, 1.5f - rig.player->crouchDrop, 1e-3f);
    EXPECT_FLOAT_EQ(rig.player->crouchAmount(), 1);
    // Taken once fully crouched, so that only walking at the crouched speed counts: walkSpeed
    // times crouchSpeed over one second.
    const float z0 = rig.player->transform().position().z;
    engine::input().move = engine::Vec2(0, 1);
    run(1.0);
    EXPECT_NEAR(rig.player->transform().position().z - z0, rig.player->walkSpeed * rig.player->crouchSpeed, 0.3f);
    engine::input().move = engine::Vec2(0);
    engine::input().crouchHeld = false;
    run(0.5);
    EXPECT_NEAR(view->transform().localPosition().y, 1.5f, 1e-3f) << "stands up again";
}

// Each shot ticks in the hand and a hit is felt more firmly; a frame without a shot asks nothing.
TEST_F(ShooterTest, ShotsAndHitsAreFeltInTheHand) {
    floor();
    PlayerRig rig = player();
    frame();
    frame();
    // A request carries the number of the frame it was made in, so a stamp other than the current
    // frame means that nothing was asked for in this one.
    EXPECT_NE(engine::lastRumble().frame, engine::Time::frameCount());
    engine::input().firePressed = true;
    frame();
    // Kept as a copy, because the next shot replaces the last request and the two are compared
    // below.
    const engine::RumbleRequest miss = engine::lastRumble();
    EXPECT_EQ(miss.frame, engine::Time::frameCount());
    EXPECT_GT(miss.milliseconds, 0);
    // Placed only after the first shot, which therefore had no enemy to hit.
    enemy(Vec3(0, 0, 6), 180, false, 1000);
    // Gives the gun time to be ready for another shot after the first.
    run(0.3);
    engine::input().firePressed = true;
    frame();
    const engine::RumbleRequest hit = engine::lastRumble();
    EXPECT_GT(hit.frame, miss.frame);
    EXPECT_GT(hit.high, miss.high);
    EXPECT_GT(hit.milliseconds, miss.milliseconds);
}

} // namespace
} // namespace shooter::testing
