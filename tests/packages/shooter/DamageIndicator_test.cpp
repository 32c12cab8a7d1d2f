// The damage indicator: it turns towards whoever fired and fades out quickly, instead of washing the
// screen.
#include "ShooterFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "packages/shooter/DamageIndicator.h"

namespace shooter::testing {
namespace {

// Pins the sign and the wrapping of the bearing: positive is to the right, and a source without a
// horizontal direction gives 180.
TEST(DamageBearing, ClockwiseFromWhereThePlayerLooks) {
    struct Case {
        float yaw;
        Vec3 from;
        float bearing;
    };
    // The expected value is the heading of the source minus the yaw, wrapped to half a turn. For
    // yaw -170 and a source at -Z (heading 180), 180 + 170 = 350 becomes -10.
    const Case cases[] = {
        {0, Vec3(0, 0, 10), 0},       {0, Vec3(10, 0, 0), 90}, {0, Vec3(-10, 0, 0), -90},
        {0, Vec3(0, 0, -10), 180},    {90, Vec3(10, 0, 0), 0}, {90, Vec3(0, 0, 10), -90},
        {-170, Vec3(0, 0, -10), -10}, {0, Vec3(0, 5, 0), 180}, // straight above: no direction, shown below
    };
    for (const Case& c : cases)
        EXPECT_NEAR(damageBearing(Vec3(0), c.yaw, c.from), c.bearing, 1e-3f) << c.yaw << " " << c.from.x;
}

class Indicator : public ShooterTest {
  protected:
    void SetUp() override {
        floor();
        rig = player();
        overlay = GameObject::create("PainOverlay");
        // Starts inactive, so a test can tell that the hit itself switched it on.
        overlay->setActive(false);
        indicator = overlay->addComponent<DamageIndicator>();
        indicator->pivot = GameObject::create("Pivot", overlay);
        indicator->wedge = GameObject::create("Arc", indicator->pivot)->addComponent<engine::ui::Image>();
        indicator->pointer = GameObject::create("Pointer", indicator->pivot)->addComponent<engine::ui::Image>();
        // The link that lets damage to the player reach the indicator; the tests never call the
        // indicator to show a hit.
        rig.player->painOverlay = overlay;
        frame();
    }
    // The pivot's turn about the screen's depth axis in degrees, positive anticlockwise, so a
    // bearing of 90 reads as -90 here.
    float turned() const { return glm::degrees(glm::roll(indicator->pivot->transform().localRotation())); }
    PlayerRig rig;
    GameObject* overlay = nullptr;
    DamageIndicator* indicator = nullptr;
};

TEST_F(Indicator, AShotFromTheRightTurnsItRightAndItFadesWithinItsTime) {
    EnemyParts e = enemy(Vec3(8, 0, 0), 270);
    Damage d;
    d.amount = 5;
    // Neither point nor direction is set, so the bearing has to come from where the attacker
    // stands, at +X.
    d.source = e.object;
    rig.player->takeDamage(d);
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_NEAR(indicator->shownBearing(), 90, 0.5f);
    EXPECT_NEAR(turned(), -90, 0.5f) << "the interface turns anticlockwise";
    EXPECT_FLOAT_EQ(indicator->wedge->color.a, indicator->strength);
    run(indicator->duration * 0.6);
    EXPECT_GT(indicator->opacity(), 0);
    EXPECT_LT(indicator->opacity(), indicator->strength);
    // 0.6 and 0.5 of the duration add up to 1.1, just past the end.
    run(indicator->duration * 0.5);
    EXPECT_FALSE(overlay->activeSelf()) << "gone well before a second has passed";
}

TEST_F(Indicator, AHitWithoutAnAttackerShowsBelowAndAFreshHitRestartsIt) {
    rig.player->applyDamage(5);
    EXPECT_NEAR(indicator->shownBearing(), 180, 1e-3f);
    run(indicator->duration * 0.8);
    Damage d;
    d.amount = 5;
    // No source this time: the shot is described by its point and direction, and the bearing must
    // follow from those.
    d.point = Vec3(0, 1, 3);
    d.direction = Vec3(0, 0, -1); // a shot coming from ahead
    rig.player->takeDamage(d);
    EXPECT_NEAR(indicator->shownBearing(), 0, 0.5f);
    // By now 1.3 durations have passed since the first hit, so the overlay is still active only if
    // the second hit restarted the clock.
    run(indicator->duration * 0.5);
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_GT(indicator->opacity(), 0.3f);
}

// The arrowhead carries the direction without the wedge's colour: it turns with it, fades with it
// and moves outwards as it fades.
TEST_F(Indicator, ThePointerFadesWithTheWedgeAndMovesOutwards) {
    rig.player->applyDamage(5);
    // Measured along the pivot's own y axis, which turns with the bearing, so a larger y is
    // further outwards whichever way the pointer faces.
    const auto distance = [&] {
        return engine::ui::RectTransform::of(indicator->pointer->gameObject()).anchoredPosition.y;
    };
    EXPECT_EQ(indicator->pointer->gameObject().parent(), indicator->pivot.get());
    EXPECT_FLOAT_EQ(indicator->pointer->color.a, indicator->strength);
    EXPECT_FLOAT_EQ(distance(), indicator->pointerDistance);
    run(indicator->duration * 0.25); // still at full strength: it fades over the last two thirds
    EXPECT_FLOAT_EQ(distance(), indicator->pointerDistance);
    float last = distance();
    // The shares are the points reached after each step of 0.2 from 0.25. `last` moves along with
    // them, so the pointer must advance at each step and not just overall.
    for (float share : {0.45f, 0.65f, 0.85f}) {
        run(indicator->duration * 0.2);
        SCOPED_TRACE(share);
        EXPECT_FLOAT_EQ(indicator->pointer->color.a, indicator->wedge->color.a);
        EXPECT_GT(distance(), last);
        EXPECT_LE(distance(), indicator->pointerDistance + indicator->pointerTravel);
        last = distance();
    }
}

} // namespace
} // namespace shooter::testing
