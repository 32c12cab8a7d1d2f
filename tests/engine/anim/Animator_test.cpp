#include "engine/anim/Animator.h"
#include "engine/anim/ModelFile.h"
#include "engine/anim/ModelFixture.h"
#include "engine/core/GameObject.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "support/RuntimeFixture.h"

using namespace engine;

namespace {

class AnimatorTest : public testing_support::RuntimeFixture {
  protected:
    GameObject* load(const std::string& modelFile) {
        assets.write("assets/models/Fixture.gsm", writeModelFile(*testing_fixture::stickModel()));
        assets.write("assets/models/Broken.gsm", "GSMD garbage");
        // A head zone a hand's breadth above the head bone (which stands 2 m up in the bind pose).
        scene("Yard", R"({"objects": [{"name": "Soldier", "position": [5, 0, 0], "children": [
            {"name": "Body", "components": [{"type": "SkinnedMeshRenderer", "model": ")" + modelFile + R"("},
                                            {"type": "Animator"}],
             "children": [{"name": "Head", "position": [0, 2.1, 0], "components": [{"type": "SphereCollider", "radius": 0.15},
                                                                        {"type": "BoneAttachment", "bone": "Head"}]}]}]}]})");
        EXPECT_TRUE(rt->sceneManager().load("Yard"));
        return rt->activeScene().findRoot("Soldier");
    }
};

} // namespace

TEST_F(AnimatorTest, HitZonesFollowTheirBonesIntoAFall) {
    GameObject* soldier = load("models/Fixture.gsm");
    ASSERT_NE(soldier, nullptr);
    GameObject* head = soldier->findPath("Body/Head");
    auto* animator = soldier->findPath("Body")->getComponent<Animator>();
    auto* renderer = soldier->findPath("Body")->getComponent<SkinnedMeshRenderer>();
    frames(2);
    // Unseen (no window), only the hit zone's bone and those above it are posed (here the whole
    // chain), and no skinning matrices are made.
    EXPECT_TRUE(renderer->skin.empty());
    EXPECT_EQ(animator->body()->model().skeleton.bones.size(), 3u);
    // Where it was put, give or take the idle sway of two frames.
    EXPECT_NEAR(glm::distance(head->transform().position(), Vec3(5, 2.1f, 0)), 0, 0.01f);
    // Falling backwards the hips turn 90 degrees about X: the head, 1 m above them, comes down to
    // their height, and its zone with it.
    animator->Fall("Die1");
    frames(90);
    EXPECT_TRUE(animator->body()->fallen());
    // (A zone is moved only once it is a few millimetres off.)
    const Vec3 p = head->transform().position();
    EXPECT_NEAR(p.y, 1, 5e-3f);
    EXPECT_NEAR(std::abs(p.z), 1.1f, 5e-3f);
    EXPECT_NEAR(p.x, 5, 5e-3f);
}

TEST_F(AnimatorTest, ABrokenModelIsLoggedAndNothingIsPosed) {
    Log::keepForDrain(true);
    GameObject* soldier = load("models/Broken.gsm");
    frames(3);
    bool logged = false;
    for (const LogLine& l : Log::drain())
        logged |= l.level == LogLevel::Error && l.text.find("Model \"models/Broken.gsm\" not loaded") != std::string::npos;
    Log::keepForDrain(false);
    EXPECT_TRUE(logged);
    auto* animator = soldier->findPath("Body")->getComponent<Animator>();
    EXPECT_EQ(animator->body(), nullptr);
    animator->Fall("Die1"); // no body: nothing to do, and no crash
    EXPECT_NEAR(soldier->findPath("Body/Head")->transform().position().y, 2.1f, 1e-4f);
}
