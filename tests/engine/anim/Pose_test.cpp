#include "engine/anim/ModelFixture.h"
#include "engine/anim/Pose.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

float angleAboutX(const Quat& q) { return glm::degrees(2 * std::atan2(q.x, q.w)); }

} // namespace

TEST(Pose, SamplesBetweenFramesAndWrapsOrHolds) {
    const auto m = testing_fixture::stickModel();
    const Clip& walk = m->clips[1]; // Hips from 0 to 20 degrees over 1 s
    Pose p;
    struct Case {
        float time;
        bool loop;
        float degrees;
    } cases[] = {{0, true, 0}, {0.25f, true, 5}, {0.55f, false, 11}, {1.25f, true, 5},
                 {-0.25f, true, 15}, {1.5f, false, 20}, {-3, false, 0}};
    for (const Case& c : cases) {
        sampleClip(walk, m->skeleton, c.time, c.loop, p);
        EXPECT_NEAR(angleAboutX(p[0].rotation), c.degrees, 0.01f) << c.time << (c.loop ? " looped" : " once");
        // Bones the clip leaves alone keep the bind pose.
        EXPECT_EQ(p[1].position, m->skeleton.bones[1].position);
    }
}

TEST(Pose, MasksAddsAndBuildsSkinningMatrices) {
    const auto m = testing_fixture::stickModel();
    const Skeleton& sk = m->skeleton;
    const std::vector<float> upper = boneMask(sk, "Spine");
    EXPECT_EQ(upper, (std::vector<float>{0, 1, 1}));
    EXPECT_EQ(boneMask(sk, "Tail"), (std::vector<float>{0, 0, 0}));

    Pose base, turned;
    bindPose(sk, base);
    sampleClip(testing_fixture::turningClip("Bend", 0, 2, 90), sk, 0.1f, false, turned);
    turned[1].rotation = turned[0].rotation;
    Pose masked = base;
    blendPose(masked, turned, 0.5f, &upper);
    EXPECT_NEAR(angleAboutX(masked[0].rotation), 0, 1e-3f); // below the mask
    EXPECT_NEAR(angleAboutX(masked[1].rotation), 45, 1e-3f);

    // A reaction adds its change from its first frame: twice over on a pose already turned.
    Pose reacted = turned;
    addPose(reacted, turned, base, 1);
    EXPECT_NEAR(angleAboutX(reacted[0].rotation), 180, 1e-2f);

    // In the bind pose every skinning matrix is the identity, so the mesh stands as it was made.
    std::vector<Mat4> bones, skin;
    modelSpace(sk, base, bones);
    EXPECT_EQ(Vec3(bones[2][3]), Vec3(0, 2, 0));
    skinningMatrices(sk, bones, skin);
    for (const Mat4& s : skin)
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                EXPECT_NEAR(s[c][r], c == r ? 1 : 0, 1e-5f);
}

TEST(Pose, ClipEventsAreGivenOnceAsTheyArePassed) {
    const auto m = testing_fixture::stickModel();
    const Clip& walk = m->clips[1]; // footsteps at 0.25 and 0.75 of a 1 s loop
    Clip once = walk;
    once.events.insert(once.events.begin(), {0, "start"});
    struct Case {
        const Clip* clip;
        float from, to;
        bool loop;
        int count;
    } cases[] = {
        {&walk, 0, 0.25f, true, 1},    // an event at the step's end is given now
        {&walk, 0.25f, 0.5f, true, 0}, // and not again in the next step
        {&walk, 0.9f, 1.3f, true, 1},  // over the loop's end
        {&walk, 0.5f, 3.5f, true, 2},  // a long step rings one round, not three
        {&walk, 7.7f, 7.8f, true, 1},  // many rounds in
        {&walk, 0.5f, 0.5f, true, 0},  // no time passed
        {&once, -1, 0.1f, false, 1},   // a one-shot's event at 0, given from its start
        {&once, 0.8f, 2, false, 0},
    };
    for (const Case& c : cases) {
        int n = 0;
        clipEvents(*c.clip, c.from, c.to, c.loop, [&](const ClipEvent&) { ++n; });
        EXPECT_EQ(n, c.count) << c.from << " to " << c.to;
    }
}

TEST(Pose, APosingModelKeepsTheNamedBonesTheirParentsAndTheirTracks) {
    const auto whole = std::shared_ptr<const ModelData>(testing_fixture::stickModel());
    struct Case {
        std::vector<std::string> bones;
        std::vector<std::string> kept;
    } cases[] = {{{"Spine"}, {"Hips", "Spine"}}, {{"Head"}, {"Hips", "Spine", "Head"}}, {{"Tail"}, {}}, {{}, {}}};
    for (const Case& c : cases) {
        const ModelRef m = posingModel(whole, c.bones);
        std::vector<std::string> names;
        for (const Bone& b : m->skeleton.bones)
            names.push_back(b.name);
        EXPECT_EQ(names, c.kept);
        for (size_t i = 0; i < m->skeleton.bones.size(); ++i)
            EXPECT_EQ(m->skeleton.bones[i].parent, static_cast<int>(i) - 1);
        ASSERT_EQ(m->clips.size(), whole->clips.size());
        // "Fire" turns the head alone: kept with the head, dropped without it.
        EXPECT_EQ(m->clips[6].tracks.size(), c.kept.size() == 3 ? 1u : 0u);
    }
    EXPECT_EQ(posingModel(whole, {"Spine"}), posingModel(whole, {"Spine"})); // shared while held
}
