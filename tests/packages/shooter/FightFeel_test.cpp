// How the fight moves and darkens the player's view: recoil that settles, a gun that goes down for
// exactly its reload and comes up after a switch, the fall and fade of death inside the two
// seconds before a mission's end panel, low health's edges and heartbeat, and the scope.
#include "ShooterFixture.h"

#include "ArmsFixture.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "packages/shooter/DeathFade.h"
#include "packages/shooter/LowHealthEffect.h"
#include "packages/shooter/ScopeOverlay.h"
#include "packages/shooter/ViewMotion.h"
#include "packages/shooter/WeaponMotion.h"
#include "packages/sound/SoundManager.h"

namespace shooter::testing {
namespace {

// Steps a player rig through frames and checks what the view motion, gun motion, death fade,
// low-health effect and scope overlay do to the picture. rig() hangs a camera with ViewMotion
// under the player, puts WeaponMotion on the switcher's object, and keeps both in `view` and
// `motion`. These pointers are null until then, so rig() comes before viewPitch() or a check on
// either motion; the test with the arms models builds its own rig and sets only `motion`. Input
// and time scale are shared engine state which the tests write between frames.
class FightFeel : public ShooterTest {
  protected:
    // The rig with a camera at eye height carrying the view motion, and the gun motion on the
    // weapons.
    PlayerRig rig(int firstWeapon = 6) {
        PlayerRig r = player(Vec3(0), firstWeapon);
        GameObject* cam = GameObject::create("Main Camera", &r.player->gameObject());
        // With the player on the floor at y = 0 this is also the standing height that the death
        // test measures its fall from.
        cam->transform().setLocalPosition(Vec3(0, 1.5f, 0));
        cam->addComponent<engine::Camera>();
        r.player->view = cam;
        view = cam->addComponent<ViewMotion>();
        motion = r.switcher->gameObject().addComponent<WeaponMotion>();
        return r;
    }
    // The forward vector has length 1, so its y is the sine of the pitch: 0.5 means 30 degrees up.
    float viewPitch() const {
        // Pitch of the camera's forward, degrees up.
        const Vec3 f = view->transform().rotation() * Vec3(0, 0, 1);
        // Rounding in the rotation can push y just past 1, where asin gives NaN; the clamp
        // prevents that.
        return glm::degrees(std::asin(std::clamp(f.y, -1.0f, 1.0f)));
    }
    ViewMotion* view = nullptr;
    WeaponMotion* motion = nullptr;
};

TEST_F(FightFeel, RecoilKicksTheViewButNotTheAimAndSettles) {
    floor();
    PlayerRig r = rig();
    r.gun(6)->recoil = 2;
    frame();
    // Taken before the first shot, as the direction the later aim is compared with.
    const Vec3 aim = r.player->aimDirection();
    engine::input().fireHeld = true;
    for (int i = 0; i < 12; ++i)
        frame();
    // No frame runs between this release and the checks below, so they see the kick as the last
    // firing frame left it.
    engine::input().fireHeld = false;
    EXPECT_GT(r.gun(6)->shotsFired(), 1);
    EXPECT_GT(viewPitch(), 1.0f) << "the picture kicks up";
    EXPECT_LE(view->kick(), view->maxKick);
    EXPECT_LT(motion->offset().z, 0) << "the gun comes back into the shoulder";
    // The dot product of two unit vectors is 1 when they agree. A single degree of kick leaking
    // into the aim would give 0.99985 and fail the 1e-5 tolerance.
    EXPECT_NEAR(glm::dot(r.player->aimDirection(), aim), 1.0f, 1e-5f) << "rounds still go where he looks";
    run(1.0);
    EXPECT_NEAR(viewPitch(), 0.0f, 0.05f);
    EXPECT_NEAR(motion->offset().z, 0.0f, 1e-3f);
}

TEST_F(FightFeel, TheGunIsDownForExactlyItsReloadAndComesUpAfterASwitch) {
    floor();
    PlayerRig r = rig();
    r.gun(6)->reloadTime = 1.0f;
    frame();
    r.gun(6)->WeaponReload();
    // Sampled through the reload: down in the middle, back at its place once it is done.
    struct Sample {
        // Seconds since the reload began, not since the sample before.
        double at;
        bool down;
    };
    double t = 0;
    for (const Sample s : {Sample{0.5, true}, Sample{0.9, true}, Sample{1.05, false}}) {
        // Runs only the time still missing: 0.5, then 0.4, then 0.15 seconds.
        run(s.at - t);
        t = s.at;
        SCOPED_TRACE(s.at);
        EXPECT_EQ(r.gun(6)->isReloading(), s.down);
        if (s.down)
            EXPECT_LT(motion->offset().y, -0.05f);
        else
            EXPECT_NEAR(motion->offset().y, 0.0f, 1e-3f);
    }
    r.switcher->selectWeapon(5);
    frame();
    EXPECT_LT(motion->offset().y, -0.2f) << "a new gun starts low";
    // The extra 0.05 seconds carries the run just past the end of the switch.
    run(r.switcher->switchTime + 0.05);
    EXPECT_NEAR(motion->offset().y, 0.0f, 1e-3f);
    // offset() is a single value for the motion as a whole, so the gun put away has to be checked
    // through its own transform.
    EXPECT_NEAR(r.gun(6)->transform().localPosition().y, 0.0f, 1e-4f) << "the gun put away is back at its place";
}

TEST_F(FightFeel, EachShotThrowsACaseThatIsGoneSoon) {
    floor();
    PlayerRig r = rig();
    r.gun(6)->fireRate = 5;
    frame();
    engine::input().fireHeld = true;
    run(1.0);
    engine::input().fireHeld = false;
    // Compared with the gun's own count, so the test does not depend on how many shots fit into a
    // second.
    EXPECT_EQ(motion->casesThrown(), r.gun(6)->shotsFired());
    run(1.0);
    int shown = 0;
    for (int i = 0; i < r.switcher->gameObject().childCount(); ++i) {
        GameObject* c = r.switcher->gameObject().child(i);
        // Adds one for a case that is still switched on; inactive case objects may stay under the
        // switcher without failing the test.
        shown += c->name() == "Case" && c->activeSelf();
    }
    EXPECT_EQ(shown, 0);
}

TEST_F(FightFeel, DeathFallsFadesAndStopsTheHeartbeatWithinTwoSeconds) {
    floor();
    PlayerRig r = rig();
    GameObject* veil = GameObject::create("Veil");
    veil->addComponent<engine::ui::Image>();
    auto* fade = veil->addComponent<DeathFade>();
    GameObject* edges = GameObject::create("LowHealth");
    edges->addComponent<engine::ui::Image>();
    auto* low = edges->addComponent<LowHealthEffect>();
    low->heartbeat = engine::AudioClip::fromFile(std::string(GSA_ASSETS_ROOT) + "/assets/audio/heartbeat.wav");
    GameObject* warning = GameObject::create("Warning");
    low->warning = warning->addComponent<engine::ui::Text>();
    frame();
    EXPECT_FALSE(veil->getComponent<engine::ui::Image>()->enabled()) << "no veil in play";
    EXPECT_FALSE(edges->getComponent<engine::ui::Image>()->enabled());
    EXPECT_FALSE(warning->activeSelf());

    r.player->applyDamage(80); // 20 left
    frame();
    EXPECT_TRUE(low->beating());
    EXPECT_TRUE(edges->getComponent<engine::ui::Image>()->enabled());
    EXPECT_TRUE(warning->activeSelf()) << "low health in words too, not only in red";
    // The words pulse with the heartbeat.
    float faintest = 1, strongest = 0;
    // The two extremes start at opposite ends, 1 and 0, so the first alpha sampled replaces both.
    for (int i = 0; i < 60; ++i) {
        frame();
        faintest = std::min(faintest, low->warning->color.a);
        strongest = std::max(strongest, low->warning->color.a);
    }
    EXPECT_GT(strongest - faintest, 0.2f);
    engine::Time::setTimeScale(0); // paused: no heartbeat under the pause panel
    frame();
    EXPECT_FALSE(low->beating());
    // The scale is global and the fall and fade below need time to pass, so it goes back to 1
    // first.
    engine::Time::setTimeScale(1);
    frame();
    EXPECT_TRUE(low->beating());

    // Read while the player still stands, because the fatal hit comes next: 20 - 50 leaves -30.
    const float standing = view->transform().position().y;
    r.player->applyDamage(50);
    frame();
    EXPECT_FALSE(low->beating()) << "the dead hear no heartbeat";
    EXPECT_FALSE(warning->activeSelf());
    run(1.9);
    EXPECT_FLOAT_EQ(view->fall(), 1.0f);
    // From 1.5 m, a drop of more than 1 m puts the camera below half a metre.
    EXPECT_LT(view->transform().position().y, standing - 1.0f) << "the view is on the ground";
    EXPECT_NEAR(fade->opacity(), fade->darkest, 1e-3f) << "faded out before the end panel's two seconds";
}

TEST_F(FightFeel, TheScopeShowsOnlyWhileAimingAZoomingRifle) {
    floor();
    PlayerRig r = rig(6);
    GameObject* weaponCam = GameObject::create("Weapon Camera", r.player->view);
    auto* wc = weaponCam->addComponent<engine::Camera>();
    GameObject* ui = GameObject::create("PlayerScreen");
    GameObject* lens = GameObject::create("Scope", ui);
    auto* scope = ui->addComponent<ScopeOverlay>();
    scope->scope = lens;
    scope->weaponCamera = wc;
    // Only weapon 7 is given a zoom here, so aiming weapon 6 must leave the scope off.
    r.gun(7)->zoomFieldOfView = 15;
    frame();
    struct Case {
        int slot;
        bool aim;
        bool scoped;
    };
    // The last case keeps aim held while going from the scoped rifle to weapon 6, so the scope
    // must close on the switch alone.
    for (const Case c : {Case{6, true, false}, Case{7, false, false}, Case{7, true, true}, Case{6, true, false}}) {
        SCOPED_TRACE(c.slot);
        r.switcher->selectWeapon(c.slot);
        engine::input().aimHeld = c.aim;
        // Two frames keep the result from depending on which of player, switcher and overlay
        // updates first.
        frame();
        frame();
        EXPECT_EQ(scope->scoped(), c.scoped);
        EXPECT_EQ(lens->activeSelf(), c.scoped);
        EXPECT_EQ(wc->enabled(), !c.scoped) << "the gun is not drawn across the scope";
    }
}

TEST_F(FightFeel, WithTheModelsTheGunRidesInTheHandsAndOnlyADryClipWorksTheBolt) {
    floor();
    // Uses player() rather than rig(), so there is no view motion here and `view` stays null.
    PlayerRig r = player(Vec3(0), 6);
    GameObject* weapons = &r.switcher->gameObject();
    GameObject* arms = GameObject::create("Arms", weapons);
    arms->addComponent<engine::SkinnedMeshRenderer>()->setModel(arms_fixture::arms("Gun6"));
    GameObject* gun = &r.gun(6)->gameObject();
    gun->addComponent<engine::SkinnedMeshRenderer>()->setModel(arms_fixture::gun("Gun6"));
    motion = weapons->addComponent<WeaponMotion>();
    std::vector<std::string> heard;
    // Collects sound names in the order they are played; the list is captured by reference and
    // emptied for each case.
    hooks().playSound = [&](const std::string& s, const Vec3&) { heard.push_back(s); };
    frame();
    EXPECT_EQ(motion->armsClip(), "Gun6.Idle");

    struct Case {
        int bulletsLeft;
        const char* clip;
        std::vector<std::string> sounds;
    };
    for (const Case& c : {Case{0, "Gun6.ReloadEmpty", {"Reload", "MagOut", "MagIn", "Bolt"}},
                          Case{5, "Gun6.Reload", {"Reload", "MagOut", "MagIn"}}}) {
        SCOPED_TRACE(c.clip);
        heard.clear();
        r.gun(6)->bulletsLeft = c.bulletsLeft;
        // With 2 seconds of reload, the first run stops halfway and the second ends at 2.1, just
        // after it.
        r.gun(6)->reloadTime = 2;
        r.gun(6)->WeaponReload();
        run(1.0);
        EXPECT_EQ(motion->armsClip(), c.clip);
        // Halfway through, the gun is turned up with the hands' bone and its grip stays in them.
        const engine::Transform& t = gun->transform();
        // Carries the grip point from the gun's space into its parent's. It stays at kGrip only if
        // the gun's position makes up for its rotation, that is, if the gun turns about the grip.
        const Vec3 grip = t.localPosition() + t.localRotation() * arms_fixture::kGrip;
        EXPECT_NEAR(glm::length(grip - arms_fixture::kGrip), 0, 2e-3f);
        // Without this, a gun that never moved would pass the grip check too.
        EXPECT_GT(glm::degrees(glm::angle(t.localRotation())), 10.0f);
        run(1.1);
        EXPECT_EQ(motion->armsClip(), "Gun6.Idle");
        EXPECT_EQ(heard, c.sounds);
    }
}

} // namespace
} // namespace shooter::testing
