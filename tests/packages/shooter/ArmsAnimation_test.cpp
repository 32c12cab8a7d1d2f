// The first-person arms and gun: the gun's root rides on the arms' "Gun" bone through a clip, the
// timed clips run over the weapon's times, a clip's events come once each in order (the bolt only
// after a dry clip), a shot's clip is squeezed into a fast gun's fire interval, and the flash and
// the cases find the model's muzzle and port.
#include "packages/shooter/ArmsAnimation.h"

#include "ArmsFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;
using shooter::ArmsAction;
using shooter::ArmsAnimation;
using namespace arms_fixture;

Vec3 apply(const Mat4& m, Vec3 p) {
    return Vec3(m * Vec4(p, 1));
}

TEST(ArmsAnimation, TheGunsRootRidesOnTheArmsGunBoneThroughAClip) {
    ArmsAnimation a(arms(), gun(), "M4");
    const Vec3 ahead = kGrip + Vec3(0, 0, 0.5f); // a point of the gun half a metre before the grip
    for (float p : {0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE(p);
        a.update(ArmsAction::Reload, p, 1.0f / 60, 0);
        EXPECT_EQ(a.clipName(), "M4.Reload");
        EXPECT_NEAR(a.clipTime(), 2.1f * p, 1e-4f) << "the clip runs over the weapon's reload time";
        // The grip stays where the hands hold it; the gun turns with the bone's 40 degrees.
        const Vec3 grip = apply(a.gunRoot(), kGrip);
        EXPECT_NEAR(glm::length(grip - kGrip), 0, 1e-4f);
        const float angle = glm::radians(40 * p);
        const Vec3 want = kGrip + Vec3(0, -0.5f * std::sin(angle), 0.5f * std::cos(angle));
        EXPECT_NEAR(glm::length(apply(a.gunRoot(), ahead) - want), 0, 1e-3f);
    }
    // The gun's own clip of the same name moves its magazine, from the same time.
    a.update(ArmsAction::Reload, 1.0f, 0, 0);
    const Vec3 magAt = apply(a.gunSkin()[1], kGrip + Vec3(0, -0.1f, 0.05f));
    EXPECT_NEAR(magAt.y, kGrip.y - 0.3f, 1e-3f) << "the magazine is out at the end of the gun's reload";
}

TEST(ArmsAnimation, ClipEventsComeOnceEachInOrderAndTheBoltOnlyAfterADryClip) {
    struct Case {
        ArmsAction action;
        std::vector<std::string> events;
    };
    for (const Case& c : {Case{ArmsAction::Reload, {"mag_out", "mag_in"}},
                          Case{ArmsAction::ReloadEmpty, {"mag_out", "mag_in", "bolt"}}}) {
        ArmsAnimation a(arms(), gun(), "M4");
        a.update(ArmsAction::Idle, 0, 0.5f, 0);
        std::vector<std::string> heard;
        for (int i = 0; i <= 40; ++i)
            a.update(c.action, float(i) / 40, 0.05f, 0, [&](const ClipEvent& e) { heard.push_back(e.name); });
        EXPECT_EQ(heard, c.events);
        // The next reload gives them again from its start.
        heard.clear();
        a.update(ArmsAction::Idle, 0, 0.1f, 0);
        a.update(c.action, 1, 0.1f, 0, [&](const ClipEvent& e) { heard.push_back(e.name); });
        EXPECT_EQ(heard, c.events);
    }
}

TEST(ArmsAnimation, AShotsClipFitsTheFireIntervalOfAFastGun) {
    // The fire clip lasts 0.3 s: a gun firing every 0.1 s plays it three times as fast, a slow
    // one at its own speed.
    struct Case {
        float interval, since, time;
    };
    for (const Case& c : {Case{0.1f, 0.05f, 0.15f}, Case{0.5f, 0.05f, 0.05f}, Case{0, 0.2f, 0.2f}, Case{0.1f, 0.4f, 0.3f}}) {
        SCOPED_TRACE(c.interval);
        ArmsAnimation a(arms(), gun(), "M4");
        a.update(ArmsAction::Fire, c.since, 1.0f / 60, c.interval);
        EXPECT_NEAR(a.clipTime(), c.time, 1e-4f);
    }
}

TEST(ArmsAnimation, AMissingClipLeavesTheBindPose) {
    ArmsAnimation a(arms(), gun(), "AK47");
    a.update(ArmsAction::Reload, 0.5f, 1.0f / 60, 0);
    EXPECT_NEAR(glm::length(apply(a.gunRoot(), kGrip + Vec3(0, 0, 0.5f)) - (kGrip + Vec3(0, 0, 0.5f))), 0, 1e-4f);
}

TEST(ArmsAnimation, TheMuzzleIsAtTheBarrelsFrontAndThePortRightOfTheBolt) {
    const shooter::GunPlaces g = shooter::findGunPlaces(*gun());
    EXPECT_NEAR(glm::length(g.muzzle - Vec3(0.2f, -0.15f, 0.9f)), 0, 1e-4f);
    EXPECT_NEAR(glm::length(g.ejection - (kGrip + Vec3(0.03f, 0.05f, 0.1f))), 0, 1e-4f);
}

} // namespace
