/*
 * Checks the player's weapons, grenades, pickups and activatable objects in small scenes built
 * through the ShooterTest fixture. A test builds a rig, adjusts the components' fields, writes the
 * player's wishes into engine::input(), steps the game with frame() or run(), and then reads
 * ammunition, hit points and counters back. The rig's switcher settles which weapon is in hand at
 * start-up, so ownership is changed while the rig's root is inactive and before the first frame.
 */
#include "ShooterFixture.h"

#include "packages/shooter/Props.h"

namespace shooter::testing {
namespace {

TEST_F(ShooterTest, WeaponReloadStartsReloadAtOnceEvenWithAFullClip) {
    floor();
    PlayerRig rig = player();
    frame();
    Weapon* m4 = rig.switcher->currentWeapon();
    ASSERT_EQ(m4, rig.gun(6));
    m4->bulletsLeft = m4->clipSize;
    // A full clip and an empty reserve give reloadIfNeeded() two grounds to refuse, so the reload
    // seen below can come from WeaponReload() alone.
    m4->ammo = 0;
    m4->reloadIfNeeded();
    EXPECT_FALSE(m4->isReloading()) << "the framework's own conditions refuse";
    m4->WeaponReload();
    EXPECT_TRUE(m4->isReloading()) << "the operation skips them";
    // The same operation reached by its name. It reports success although a reload is already
    // running, and that reload goes on.
    EXPECT_TRUE(engine::invokeAction(*m4, "WeaponReload"));
    EXPECT_TRUE(m4->isReloading());
    // The 0.1 s on top carries the clock past the end of the reload. The clip stays full even
    // though the reserve holds nothing.
    run(m4->reloadTime + 0.1);
    EXPECT_FALSE(m4->isReloading());
    EXPECT_EQ(m4->bulletsLeft, m4->clipSize);
}

TEST_F(ShooterTest, EmptyClipReloadsByItselfFromTheReserve) {
    floor();
    PlayerRig rig = player();
    frame();
    Weapon* m4 = rig.gun(6);
    // Small numbers make the bookkeeping visible: the first reload moves 3 of the 4 reserve rounds
    // and leaves 1, the second can move just that 1.
    m4->clipSize = 3;
    m4->bulletsLeft = 3;
    m4->ammo = 4;
    // Quick enough to empty the clip within 0.2 s. The count then stops at 3 because the clip, not
    // the time, is the limit.
    m4->fireRate = 100;
    engine::input().fireHeld = true;
    run(0.2);
    EXPECT_EQ(m4->bulletsLeft, 0);
    EXPECT_EQ(m4->shotsFired(), 3);
    EXPECT_TRUE(m4->isReloading());
    // Released before the reload ends; otherwise the refilled clip would be fired off again before
    // it is checked.
    engine::input().fireHeld = false;
    run(m4->reloadTime + 0.1);
    EXPECT_EQ(m4->bulletsLeft, 3);
    EXPECT_EQ(m4->ammo, 1);
    // Emptied by hand with the trigger up, so the reload starts without a shot. One round is left,
    // giving a clip of 1 out of 3 and a reserve of 0.
    m4->bulletsLeft = 0;
    run(m4->reloadTime + 0.1);
    EXPECT_EQ(m4->bulletsLeft, 1);
    EXPECT_EQ(m4->ammo, 0);
    // Nothing left in reserve: a dry clip stays dry.
    m4->bulletsLeft = 0;
    run(0.2);
    EXPECT_FALSE(m4->isReloading());
}

// One start-up request and its result. An expected slot of 0 is reached in three ways: slot 0 was
// asked for, the weapon is not owned (6), or the slot is outside the 3 to 7 used by the other
// cases (9).
struct FirstSlotCase {
    int slot;
    bool owned;
    int expectSlot; // 0: none in hand
};
// Lets the test listing show the case.
inline void PrintTo(const FirstSlotCase& c, std::ostream* os) {
    *os << "slot " << c.slot << (c.owned ? " owned" : " not owned") << " -> " << c.expectSlot;
}

class FirstWeapon : public ShooterTest, public ::testing::WithParamInterface<FirstSlotCase> {};

TEST_P(FirstWeapon, SelectsThatWeaponAtStartUp) {
    const auto& c = GetParam();
    PlayerRig rig = player(Vec3(0), c.slot, c.owned);
    frame();
    Weapon* cur = rig.switcher->currentWeapon();
    if (c.expectSlot == 0) {
        EXPECT_EQ(cur, nullptr);
    } else {
        ASSERT_NE(cur, nullptr);
        EXPECT_EQ(cur->slot, c.expectSlot);
    }
    // When nothing is in hand, cur is null and equals no gun, so the same comparison then demands
    // that each gun's object is inactive.
    for (Weapon* g : rig.guns)
        EXPECT_EQ(g->gameObject().activeSelf(), g == cur) << "slot " << g->slot;
}

INSTANTIATE_TEST_SUITE_P(Slots, FirstWeapon,
                         ::testing::Values(FirstSlotCase{0, true, 0}, FirstSlotCase{3, true, 3},
                                           FirstSlotCase{4, true, 4}, FirstSlotCase{5, true, 5},
                                           FirstSlotCase{6, true, 6}, FirstSlotCase{7, true, 7},
                                           FirstSlotCase{6, false, 0}, FirstSlotCase{9, true, 0}));

TEST_F(ShooterTest, OnlyOwnedWeaponsCanBeSwitchedTo) {
    PlayerRig rig = player(Vec3(0), 6, false);
    // The rig was built without owning slot 6. Setting ownership while it is inactive lets
    // start-up find slot 6 owned and put it in hand.
    rig.root->setActive(false);
    rig.gun(6)->owned = true;
    rig.gun(4)->owned = true;
    rig.root->setActive(true);
    frame();
    EXPECT_FALSE(rig.switcher->selectWeapon(3));
    EXPECT_FALSE(rig.switcher->selectWeapon(7));
    EXPECT_EQ(rig.switcher->currentWeapon(), rig.gun(6));
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        // Set again before each frame, since one press makes one step. From 6 the cycle wraps to 4
        // and back to 6, passing over the slots that are not owned.
        engine::input().switchWeaponPressed = true;
        frame();
        seen.push_back(rig.switcher->currentWeapon()->slot);
    }
    EXPECT_EQ(seen, (std::vector<int>{4, 6, 4, 6}));
    // Slot 0 counts as a successful choice: it puts the weapon away and leaves empty hands.
    EXPECT_TRUE(rig.switcher->selectWeapon(0));
    EXPECT_EQ(rig.switcher->currentWeapon(), nullptr);
}

TEST_F(ShooterTest, ShotgunFiresPelletsAndSniperZooms) {
    floor();
    PlayerRig rig = player(Vec3(0), 3);
    Weapon* shotgun = rig.gun(3);
    shotgun->pellets = 8;
    shotgun->spread = 4;
    shotgun->damage = 10;
    // With 1000 hit points the soldier outlives the blast, so the loss can be measured. At 10 a
    // pellet, a loss of 30 or more means at least three of the eight hit.
    EnemyParts e = enemy(Vec3(0, 0, 4.4f), 180, false, 1000);
    frame();
    engine::input().fireHeld = true;
    frame();
    engine::input().fireHeld = false;
    EXPECT_EQ(shotgun->shotsFired(), 1);
    // Several pellets hit at close range, each doing its own damage.
    EXPECT_LE(e.damage->hitPoints, 1000 - 30);

    Weapon* sniper = rig.gun(7);
    sniper->zoomFieldOfView = 20;
    ASSERT_TRUE(rig.switcher->selectWeapon(7));
    engine::input().aimHeld = true;
    frame();
    EXPECT_TRUE(rig.player->aiming());
    EXPECT_EQ(sniper->currentFieldOfView(rig.player->aiming()), 20);
    EXPECT_EQ(shotgun->currentFieldOfView(true), shotgun->fieldOfView) << "no zoom on the shotgun";
}

TEST_F(ShooterTest, GrenadeIsThrownAndExplodesAfterItsFuse) {
    floor();
    PlayerRig rig = player();
    rig.grenade->ammo = 2;
    // The two checks lie on either side of this second: about 0.8 s after the throw the soldier
    // lives, about 1.2 s after it he is dead.
    rig.grenade->fuse = 1.0f;
    rig.grenade->throwSpeed = 8;
    EnemyParts e = enemy(Vec3(0, 0, 7));
    frame();
    engine::input().grenadePressed = true;
    frame();
    EXPECT_EQ(rig.grenade->ammo, 1);
    EXPECT_EQ(rig.grenade->thrown(), 1);
    run(0.8);
    EXPECT_FALSE(e.damage->isDead()) << "the fuse is still burning";
    run(0.4);
    EXPECT_TRUE(e.damage->isDead());
    EXPECT_EQ(e.enemy->bodyPart, "");
}

TEST_F(ShooterTest, PickupsReceivePickUpItemWithThePlayer) {
    floor();
    PlayerRig rig = player(Vec3(0), 6, false);
    rig.root->setActive(false);
    rig.gun(6)->owned = true;
    rig.root->setActive(true);
    frame();
    // Builds a pickup whose kind decides how the other fields count: ammo goes to the weapon in
    // hand and needs no slot, while a weapon names the slot it unlocks.
    auto pickup = [](const std::string& kind, int slot, int amount) {
        GameObject* o = GameObject::create("Pickup_" + kind);
        o->setTag("Usable");
        auto* p = o->addComponent<Pickup>();
        p->kind = kind;
        p->slot = slot;
        p->amount = amount;
        return o;
    };
    GameObject* playerObject = &rig.player->gameObject();
    const int ammoBefore = rig.gun(6)->ammo;
    pickup("ammo", 0, 30)->sendMessageUpwards("PickUpItem", engine::MessageArg(playerObject));
    EXPECT_EQ(rig.gun(6)->ammo, ammoBefore + 30);

    pickup("weapon", 3, 12)->sendMessageUpwards("PickUpItem", engine::MessageArg(playerObject));
    EXPECT_TRUE(rig.gun(3)->owned);
    EXPECT_EQ(rig.switcher->currentWeapon(), rig.gun(3)) << "a new weapon goes in hand";

    const int grenades = rig.grenade->ammo;
    pickup("grenades", 0, 2)->sendMessageUpwards("PickUpItem", engine::MessageArg(playerObject));
    EXPECT_EQ(rig.grenade->ammo, grenades + 2);

    GameObject* health = pickup("health", 0, 25);
    health->sendMessageUpwards("PickUpItem", engine::MessageArg(playerObject));
    EXPECT_FALSE(health->getComponent<Pickup>()->taken()) << "unhurt: it stays";
    // 100 - 40 + 25 = 85. The message is sent twice, so healing a second time would show as a
    // higher value.
    rig.player->applyDamage(40);
    health->sendMessageUpwards("PickUpItem", engine::MessageArg(playerObject));
    health->sendMessageUpwards("PickUpItem", engine::MessageArg(playerObject));
    EXPECT_FLOAT_EQ(rig.player->hitPoints, 85) << "taken once";
    // No argument, or something that is not the player: nothing happens.
    GameObject* spare = pickup("ammo", 0, 30);
    spare->sendMessageUpwards("PickUpItem");
    spare->sendMessageUpwards("PickUpItem", engine::MessageArg(spare));
    EXPECT_FALSE(spare->getComponent<Pickup>()->taken());
}

TEST_F(ShooterTest, ActivateObjectReachesTrapsAndActivatables) {
    GameObject* door = GameObject::create("Door");
    door->setActive(false);
    GameObject* lever = GameObject::create("Lever");
    auto* act = lever->addComponent<ActivatableObject>();
    act->targets = {door};
    // The message is sent from the child and climbs to the lever that carries the component. The
    // second one changes nothing, so the count stays at 1.
    GameObject* part = GameObject::create("Handle", lever);
    part->sendMessageUpwards("ActivateObject");
    part->sendMessageUpwards("ActivateObject");
    EXPECT_TRUE(door->activeSelf());
    EXPECT_EQ(act->activations(), 1);

    EnemyParts e = enemy(Vec3(2, 0, 0));
    GameObject* m = GameObject::create("Mine");
    m->addComponent<Mine>();
    // The mine is removed when it goes off, so its end is checked through this reference and not
    // through the raw pointer.
    engine::ObjectRef mine(m);
    m->sendMessageUpwards("ActivateObject");
    frame();
    EXPECT_FALSE(mine) << "went off and was removed";
    EXPECT_TRUE(e.damage->isDead());
}

} // namespace
} // namespace shooter::testing
