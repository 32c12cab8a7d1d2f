// World poses kept between reads: whatever moves (the object, an ancestor, the parent link), the
// next read gives the pose computed afresh from the chain of local poses.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace engine;

// The world pose computed from the local poses alone, as a reference.
Mat4 chain(const GameObject& o) {
    const Transform& t = o.transform();
    const Mat4 local = glm::translate(Mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                       glm::scale(Mat4(1.0f), t.localScale());
    return o.parent() ? chain(*o.parent()) * local : local;
}

void expectNear(const Vec3& a, const Vec3& b, const char* what) {
    EXPECT_NEAR(glm::distance(a, b), 0.0f, 1e-4f) << what;
}

TEST(TransformCache, EveryKindOfMoveReachesTheDescendantsCachedPoses) {
    Runtime rt{RuntimeOptions{}};
    GameObject* root = GameObject::create("Root");
    GameObject* arm = GameObject::create("Arm", root);
    GameObject* hand = GameObject::create("Hand", arm);
    GameObject* other = GameObject::create("Other");
    arm->transform().setLocalPosition({0, 1, 0});
    hand->transform().setLocalPosition({0, 0, 2});
    other->transform().setPosition({5, 0, 0});
    const struct {
        const char* what;
        std::function<void()> move;
    } moves[] = {
        {"root moved", [&] { root->transform().setPosition({3, 0, 0}); }},
        {"root turned", [&] { root->transform().setLocalEulerAngles({0, 90, 0}); }},
        {"root scaled", [&] { root->transform().setLocalScale({2, 2, 2}); }},
        {"arm rotated in place", [&] { arm->transform().rotate({1, 0, 0}, 30); }},
        {"arm looked at a point", [&] { arm->transform().lookAt({10, 1, 10}); }},
        {"hand translated", [&] { hand->transform().translate({0, 1, 0}); }},
        {"arm moved under another parent", [&] { arm->setParent(other); }},
        {"arm moved to the root, keeping its place", [&] { arm->setParent(nullptr); }},
        {"arm moved back without keeping its place", [&] { arm->setParent(root, false); }},
    };
    for (const auto& m : moves) {
        // Read everything first, so every pose is cached before the move.
        (void)hand->transform().position();
        (void)hand->transform().rotation();
        const uint32_t handVersion = hand->transform().version();
        const uint32_t otherVersion = other->transform().version();
        m.move();
        const Mat4 expected = chain(*hand);
        expectNear(hand->transform().position(), Vec3(expected[3]), m.what);
        expectNear(hand->transform().transformPoint({0, 0, 1}), Vec3(expected * Vec4(0, 0, 1, 1)), m.what);
        expectNear(hand->transform().forward(), glm::normalize(Vec3(expected[2])), m.what);
        EXPECT_NE(hand->transform().version(), handVersion) << m.what;
        EXPECT_EQ(other->transform().version(), otherVersion) << m.what << ": an unrelated object";
    }
    expectNear(root->transform().lossyScale(), {2, 2, 2}, "scale");
    expectNear(hand->transform().lossyScale(), {2, 2, 2}, "inherited scale");
}

} // namespace
