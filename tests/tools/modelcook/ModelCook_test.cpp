#include "engine/anim/ModelFile.h"
#include "engine/anim/Pose.h"
#include "tools/modelcook/GltfImport.h"
#include "tools/modelcook/Lods.h"
#include "tools/modelcook/Sidecar.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The test model made by tests/data/models/make_stick.py: a 1.5 m column on the origin, bones
// "Hips", "Spine", "Head" (stored child first), clips "Walk" (1 s) and "Nod" (the head, 1/3 s).
ModelData stick() {
    ModelData m;
    const std::string why = cook::importGltf(GSA_TEST_SOURCE_DIR "/data/models/Stick.glb", 30, m);
    EXPECT_EQ(why, "");
    return m;
}

} // namespace

TEST(ModelCook, ImportsTheSkeletonParentsFirstInTheEnginesSpace) {
    const ModelData m = stick();
    ASSERT_EQ(m.skeleton.bones.size(), 3u);
    EXPECT_EQ(m.skeleton.bones[0].name, "Hips");
    EXPECT_EQ(m.skeleton.bones[1].name, "Spine");
    EXPECT_EQ(m.skeleton.bones[2].name, "Head");
    EXPECT_EQ(m.skeleton.bones[2].parent, 1);
    // Feet on the origin, 1.5 m up.
    EXPECT_NEAR(m.boundsMin.y, 0, 1e-3f);
    EXPECT_NEAR(m.boundsMax.y, 1.5f, 1e-3f);
    // The bind pose and the skin's bind matrices agree: unposed, the mesh stays where it is.
    Pose bind;
    bindPose(m.skeleton, bind);
    std::vector<Mat4> bones, skin;
    modelSpace(m.skeleton, bind, bones);
    skinningMatrices(m.skeleton, bones, skin);
    for (const Mat4& s : skin)
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                EXPECT_NEAR(s[c][r], c == r ? 1 : 0, 1e-4f);
    EXPECT_NEAR(Vec3(bones[2][3]).y, 1.2f, 1e-3f);
    for (const SkinVertex& v : m.vertices) {
        EXPECT_EQ(v.weights[0] + v.weights[1] + v.weights[2] + v.weights[3], 255);
        EXPECT_NEAR(glm::length(v.normal), 1, 1e-3f);
    }
    // The top band is the "Skin" material's colour, the rest the "Cloth"'s, neither textured.
    const auto& tris = m.lods[0].indices;
    for (size_t t = 0; t < tris.size(); t += 3) {
        const SkinVertex &a = m.vertices[tris[t]], &b = m.vertices[tris[t + 1]], &c = m.vertices[tris[t + 2]];
        const float y = (a.position.y + b.position.y + c.position.y) / 3;
        EXPECT_EQ(a.color[0], y > 1.2f ? 204 : 51) << y;
        EXPECT_EQ(a.color[3], 0);
    }
}

TEST(ModelCook, SamplesClipsAndDropsChannelsThatHoldStill) {
    const ModelData m = stick();
    const int walk = m.findClip("Walk"), nod = m.findClip("Nod");
    ASSERT_GE(walk, 0);
    ASSERT_GE(nod, 0);
    EXPECT_NEAR(m.clips[walk].duration(), 1.0f, 1e-3f);
    EXPECT_NEAR(m.clips[nod].duration(), 1 / 3.0f, 1e-3f);
    // The nod moves the head alone; the others keep the bind pose and need no keys.
    ASSERT_EQ(m.clips[nod].tracks.size(), 1u);
    EXPECT_EQ(m.skeleton.bones[m.clips[nod].tracks[0].bone].name, "Head");
    EXPECT_TRUE(m.clips[nod].tracks[0].positions.empty());
    // Halfway through the walk the hips are 5 cm up (Blender's bone Y is up the column).
    Pose p;
    sampleClip(m.clips[walk], m.skeleton, 0.5f, true, p);
    EXPECT_NEAR(p[0].position.y - m.skeleton.bones[0].position.y, 0.05f, 2e-3f);
}

TEST(ModelCook, LevelsOfDetailShrinkAndCookedFilesReadBack) {
    ModelData m = stick();
    const size_t full = m.lods[0].indices.size();
    cook::buildLods(m, {{0.5f, 12}, {0.2f, 30}});
    ASSERT_GE(m.lods.size(), 2u);
    EXPECT_EQ(m.lods[0].indices.size(), full);
    for (size_t i = 1; i < m.lods.size(); ++i) {
        EXPECT_LT(m.lods[i].indices.size(), m.lods[i - 1].indices.size());
        EXPECT_GT(m.lods[i].distance, m.lods[i - 1].distance);
    }
    ModelData back;
    EXPECT_EQ(readModelFile(writeModelFile(m), back), "");
}

TEST(ModelCook, TheEventsFileIsCheckedAgainstTheClips) {
    struct Case {
        const char* json;
        const char* says; // empty: accepted
    } cases[] = {
        {R"({"Walk": [{"time": 0.5, "name": "footstep"}, {"time": 0.1, "name": "footstep"}], "_speeds": {"Walk": 1.5}})", ""},
        {R"({"Run": []})", "no clip \"Run\""},
        {R"({"_speeds": {"Walk": -1}})", "_speeds.Walk: not a speed"},
        {R"({"Walk": [{"time": 2, "name": "late"}]})", "lies outside the clip"},
        {R"({"Walk": [{"name": "footstep"}]})", "an event needs a time and a name"},
        {R"([1, 2])", "not a JSON object"},
        {R"({"Walk": )", "not a JSON object"},
    };
    for (const Case& c : cases) {
        ModelData m = stick();
        const std::string why = cook::applySidecar(c.json, m);
        if (!*c.says) {
            EXPECT_EQ(why, "") << c.json;
            const Clip& walk = m.clips[m.findClip("Walk")];
            EXPECT_EQ(walk.speed, 1.5f);
            ASSERT_EQ(walk.events.size(), 2u);
            EXPECT_FLOAT_EQ(walk.events[0].time, 0.1f); // in time order
        } else {
            EXPECT_NE(why.find(c.says), std::string::npos) << c.json << ": " << why;
        }
    }
}
