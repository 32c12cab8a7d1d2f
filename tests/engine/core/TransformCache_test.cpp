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

// A soldier that keeps his heading sets the same rotation every frame: that is no change, so
// nothing below him is marked to be computed again, and the next real change still reaches them.
TEST(TransformCache, SettingTheValuesItHasIsNoChange) {
    Runtime rt{RuntimeOptions{}};
    GameObject* body = GameObject::create("Body");
    GameObject* head = GameObject::create("Head", body);
    body->transform().setLocalPosition({1, 0, 2});
    body->transform().setLocalEulerAngles({0, 45, 0});
    head->transform().setLocalPosition({0, 1.8f, 0});
    (void)head->transform().position();
    const uint32_t bodyVersion = body->transform().version();
    const uint32_t headVersion = head->transform().version();
    body->transform().setLocalPosition(body->transform().localPosition());
    body->transform().setLocalRotation(body->transform().localRotation());
    body->transform().setLocalScale(body->transform().localScale());
    body->transform().setRotation(body->transform().rotation());
    EXPECT_EQ(body->transform().version(), bodyVersion);
    EXPECT_EQ(head->transform().version(), headVersion);

    body->transform().setLocalEulerAngles({0, 90, 0});
    EXPECT_NE(head->transform().version(), headVersion);
    const Mat4 expected = chain(*head);
    expectNear(head->transform().position(), Vec3(expected[3]), "after a real turn");
}

// The kept matrix is built without the three full matrix products of the reference; it must give
// the very same numbers for any pose, turned, mirrored or squashed, under a parent that is too.
TEST(TransformCache, KeptMatricesAreTheFullProductsOfTheLocalPoses) {
    Runtime rt{RuntimeOptions{}};
    GameObject* parent = GameObject::create("Parent");
    GameObject* child = GameObject::create("Child", parent);
    const struct {
        const char* what;
        Vec3 position, euler, scale;
    } poses[] = {
        {"identity", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {"moved only", {1.5f, -2, 300}, {0, 0, 0}, {1, 1, 1}},
        {"turned about every axis", {0.1f, 0.2f, 0.3f}, {33, -71, 145}, {1, 1, 1}},
        {"squashed unevenly", {4, 0, -4}, {10, 20, 30}, {0.25f, 3, 7}},
        {"mirrored", {-1, 2, -3}, {0, 180, 45}, {-1, 1, 2}},
        {"flattened to nothing", {5, 5, 5}, {90, 0, 0}, {0, 1, 1}},
    };
    for (const auto& p : poses)
        for (const auto& c : poses) {
            parent->transform().setLocalPosition(p.position);
            parent->transform().setLocalEulerAngles(p.euler);
            parent->transform().setLocalScale(p.scale);
            child->transform().setLocalPosition(c.position);
            child->transform().setLocalEulerAngles(c.euler);
            child->transform().setLocalScale(c.scale);
            const Mat4 expected = chain(*child), kept = child->transform().localToWorldMatrix();
            for (int col = 0; col < 4; ++col)
                for (int row = 0; row < 4; ++row)
                    EXPECT_EQ(kept[col][row], expected[col][row])
                        << "parent " << p.what << ", child " << c.what << ": [" << col << "][" << row << "]";
            EXPECT_EQ(child->transform().position(), Vec3(chain(*parent) * Vec4(c.position, 1)))
                << "parent " << p.what << ", child " << c.what;
        }
}

} // namespace
