#include "engine/anim/Animator.h"
#include "engine/anim/BodyRagdoll.h"
#include "engine/anim/ModelFile.h"
#include "engine/anim/ModelFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneManager.h"
#include "support/RuntimeFixture.h"

using namespace engine;

namespace {

// A standing man's skeleton with the bones a ragdoll needs, each bone pointing up (+Y) and placed at
// its origin in the bind pose, and a short death clip that keeps him standing.
std::shared_ptr<ModelData> riggedModel() {
    struct B {
        const char* name;
        int parent;
        Vec3 at;
    };
    const B bones[] = {
        {"Hips", -1, {0, 0.96f, 0}},         {"Spine", 0, {0, 1.06f, 0}},          {"Chest", 1, {0, 1.22f, 0}},
        {"Neck", 2, {0, 1.46f, 0}},          {"Head", 3, {0, 1.56f, 0}},           {"UpperArm.L", 2, {0.2f, 1.42f, 0}},
        {"LowerArm.L", 5, {0.22f, 1.12f, 0}}, {"Hand.L", 6, {0.24f, 0.86f, 0}},    {"UpperArm.R", 2, {-0.2f, 1.42f, 0}},
        {"LowerArm.R", 8, {-0.22f, 1.12f, 0}}, {"Hand.R", 9, {-0.24f, 0.86f, 0}},  {"UpperLeg.L", 0, {0.1f, 0.92f, 0}},
        {"LowerLeg.L", 11, {0.1f, 0.5f, 0}}, {"Foot.L", 12, {0.1f, 0.08f, 0}},     {"UpperLeg.R", 0, {-0.1f, 0.92f, 0}},
        {"LowerLeg.R", 14, {-0.1f, 0.5f, 0}}, {"Foot.R", 15, {-0.1f, 0.08f, 0}},
    };
    auto m = std::make_shared<ModelData>();
    m->name = "Rigged";
    for (const B& b : bones) {
        Bone bone;
        bone.name = b.name;
        bone.parent = b.parent;
        bone.position = b.parent < 0 ? b.at : b.at - bones[b.parent].at;
        bone.inverseBind = glm::translate(Mat4(1), -b.at);
        m->skeleton.bones.push_back(bone);
        SkinVertex v;
        v.position = b.at;
        v.joints[0] = static_cast<uint8_t>(m->vertices.size());
        m->vertices.push_back(v);
    }
    m->lods.push_back({0, {0, 1, 2}});
    m->clips.push_back(testing_fixture::turningClip("Idle", 1, 11, 0));
    m->clips.push_back(testing_fixture::turningClip("Die1", 0, 3, 0));
    m->boundsMax = Vec3(0.3f, 1.8f, 0.1f);
    return m;
}

class BodyRagdollTest : public testing_support::RuntimeFixture {
  protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        Animator::ragdollsUnseen(true);
    }
    void TearDown() override {
        Animator::ragdollsUnseen(false);
        RuntimeFixture::TearDown();
    }
    // A man leaning `lean` degrees about Z (towards -X for a positive lean) beside `obstacle`.
    Animator* load(const std::string& model, const std::string& obstacle, float lean) {
        assets.write("assets/models/Rigged.gsm", writeModelFile(*riggedModel()));
        assets.write("assets/models/Stick.gsm", writeModelFile(*testing_fixture::stickModel()));
        scene("Yard", R"({"objects": [
            {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
            )" + obstacle + R"(
            {"name": "Soldier", "rotation": [0, 0, )" + std::to_string(lean) + R"(], "children": [
              {"name": "Body", "components": [{"type": "SkinnedMeshRenderer", "model": "models/)" + model + R"(.gsm"},
                                              {"type": "Animator"}]}]}]})");
        EXPECT_TRUE(rt->sceneManager().load("Yard"));
        GameObject* body = rt->activeScene().findRoot("Soldier")->findPath("Body");
        return body ? body->getComponent<Animator>() : nullptr;
    }
};

} // namespace

// Leaning over a step or against a wall, the body falls onto it and stays on its near side: no part
// ends inside the box or under the ground, and some part lies against the box.
TEST_F(BodyRagdollTest, ABodyComesToRestOnAStepOrWallNotThroughIt) {
    struct Case {
        const char* name;
        Vec3 center, half; // of the box
    };
    const Case cases[] = {
        {"step", {-0.9f, 0.2f, 0}, {0.5f, 0.2f, 1}},  // 0.4 m high, from 0.4 m to 1.4 m away
        {"wall", {-0.75f, 1.5f, 0}, {0.1f, 1.5f, 1}}, // 3 m high, 0.65 m away
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string box = R"({"name": "Box", "position": [)" + std::to_string(c.center.x) + ", " +
                                std::to_string(c.center.y) + R"(, 0], "components": [{"type": "BoxCollider", "size": [)" +
                                std::to_string(c.half.x * 2) + ", " + std::to_string(c.half.y * 2) + ", " +
                                std::to_string(c.half.z * 2) + "]}]},";
        Animator* a = load("Rigged", box, 20);
        ASSERT_NE(a, nullptr);
        frames(2);
        a->Fall("Die1");
        frames(360);
        ASSERT_NE(a->ragdoll(), nullptr);
        const Ragdoll& r = a->ragdoll()->ragdoll();
        bool touches = false;
        for (size_t i = 0; i < r.size(); ++i) {
            const Vec3 p = r.center(i);
            const Vec3 d = glm::abs(p - c.center) - c.half; // > 0 on an axis: outside the box on it
            EXPECT_GT(std::max({d.x, d.y, d.z}), 0.0f) << "part " << i << " inside the box";
            EXPECT_GT(p.y, 0.0f) << "part " << i << " under the ground";
            touches |= glm::length(glm::max(d, Vec3(0))) < 0.2f;
        }
        EXPECT_TRUE(touches);
        // The head bone follows its part, not the held standing clip.
        EXPECT_LT(a->body()->modelBones()[4][3].y, 1.3f);
    }
}

TEST_F(BodyRagdollTest, TheRagdollSinksAndGoesWithTheCorpse) {
    Animator* a = load("Rigged", "", 0);
    ASSERT_NE(a, nullptr);
    const size_t before = physicsWorld()->simulatedCount();
    a->Fall("Die1");
    frames(30);
    ASSERT_NE(a->ragdoll(), nullptr);
    EXPECT_EQ(physicsWorld()->simulatedCount(), before + 11);
    // Sinking into the ground (the corpse removal moves the object down), the drawn body goes along.
    Vec3 head, sunk;
    Quat turn;
    frames(120);
    ASSERT_TRUE(a->boneWorld("Head", head, turn));
    rt->activeScene().findRoot("Soldier")->transform().setPosition(Vec3(0, -1.5f, 0));
    frames(1);
    ASSERT_TRUE(a->boneWorld("Head", sunk, turn));
    EXPECT_NEAR(sunk.y, head.y - 1.5f, 0.02f);
    engine::destroy(rt->activeScene().findRoot("Soldier"));
    frames(2);
    EXPECT_EQ(physicsWorld()->simulatedCount(), before);
}

TEST_F(BodyRagdollTest, AModelWithoutTheBonesIsLoggedAndHoldsTheClip) {
    Log::keepForDrain(true);
    Animator* a = load("Stick", "", 0);
    ASSERT_NE(a, nullptr);
    a->Fall("Die1");
    frames(90);
    bool logged = false;
    for (const LogLine& l : Log::drain())
        logged |= l.level == LogLevel::Warning && l.text.find("no ragdoll, the model has no bone \"Chest\"") != std::string::npos;
    Log::keepForDrain(false);
    EXPECT_TRUE(logged);
    EXPECT_EQ(a->ragdoll(), nullptr);
    // The fall's last frame is held: the hips turned 90 degrees back bring the head down to 1 m.
    EXPECT_NEAR(a->body()->modelBones()[2][3].y, 1, 1e-3f);
}
