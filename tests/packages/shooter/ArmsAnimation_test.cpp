// The first-person arms and gun: the gun's root rides on the arms' "Gun" bone through a clip, the
// timed clips run over the weapon's times, a clip's events come once each in order (the bolt only
// after a dry clip), a shot's clip is squeezed into a fast gun's fire interval, and the flash and
// the cases find the model's muzzle and port.
#include "packages/shooter/ArmsAnimation.h"

#include "../../engine/anim/ModelFixture.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace {

using namespace engine;
using shooter::ArmsAction;
using shooter::ArmsAnimation;

const Vec3 kGrip(0.2f, -0.2f, 0.4f); // where both models rest their "Gun" bone

Bone bone(const char* name, int parent, Vec3 local, Vec3 modelSpace) {
    Bone b;
    b.name = name;
    b.parent = parent;
    b.position = local;
    b.inverseBind = glm::translate(Mat4(1), -modelSpace);
    return b;
}

// Arms: "Root" at the eye, "Gun" at the grip; every clip turns the gun bone up by 40 degrees.
std::shared_ptr<ModelData> arms() {
    auto m = std::make_shared<ModelData>();
    m->skeleton.bones = {bone("Root", -1, Vec3(0), Vec3(0)), bone("Gun", 0, kGrip, kGrip)};
    for (auto [name, frames] : {std::pair{"M4.Idle", 21u}, {"M4.Fire", 4u}, {"M4.Reload", 22u},
                                {"M4.ReloadEmpty", 27u}, {"M4.SwitchIn", 7u}, {"Grenade.Throw", 14u}})
        m->clips.push_back(testing_fixture::turningClip(name, 1, frames, 40));
    m->clips[2].events = {{0.5f, "mag_out"}, {1.55f, "mag_in"}};
    m->clips[3].events = {{0.5f, "mag_out"}, {1.55f, "mag_in"}, {2.15f, "bolt"}};
    return m;
}

// A gun: its root at the grip, a magazine below it that its reload drops, a bolt above; a barrel
// whose front is at z 0.9, and a receiver side at x 0.23 beside the bolt.
std::shared_ptr<ModelData> gun() {
    auto m = std::make_shared<ModelData>();
    const Vec3 bolt = kGrip + Vec3(0, 0.05f, 0.1f);
    m->skeleton.bones = {bone("Gun", -1, kGrip, kGrip), bone("Magazine", 0, Vec3(0, -0.1f, 0.05f), kGrip + Vec3(0, -0.1f, 0.05f)),
                         bone("Bolt", 0, bolt - kGrip, bolt)};
    for (Vec3 p : {Vec3(0.19f, -0.16f, 0.9f), Vec3(0.21f, -0.14f, 0.9f), Vec3(0.2f, -0.2f, 0.3f),
                   Vec3(0.23f, bolt.y, bolt.z), Vec3(0.17f, bolt.y, bolt.z)}) {
        SkinVertex v;
        v.position = p;
        m->vertices.push_back(v);
    }
    Clip reload;
    reload.name = "M4.Reload";
    reload.sampleRate = 10;
    reload.frames = 22;
    Track t;
    t.bone = 1;
    for (uint32_t f = 0; f < reload.frames; ++f)
        t.positions.push_back(Vec3(0, -0.1f - 0.2f * float(f) / 21, 0.05f));
    reload.tracks.push_back(t);
    m->clips.push_back(reload);
    return m;
}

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
