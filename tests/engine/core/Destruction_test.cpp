// Destroying many objects in one frame: every handler runs once, and exactly the destroyed objects
// leave their sibling lists, the others keep their order.
#include "support/RuntimeFixture.h"

#include "engine/core/Objects.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

int g_destroyed = 0;

class Goner : public Component {
  protected:
    void onDestroy() override { ++g_destroyed; }
};

std::vector<std::string> names(const std::vector<std::shared_ptr<GameObject>>& list) {
    std::vector<std::string> out;
    for (auto& o : list)
        out.push_back(o->name());
    return out;
}

} // namespace

class Destruction : public testing_support::RuntimeFixture {};

TEST_F(Destruction, ABatchLeavesExactlyTheDestroyedObjects) {
    g_destroyed = 0;
    std::vector<GameObject*> roots;
    for (int i = 0; i < 6; ++i) {
        roots.push_back(GameObject::create("R" + std::to_string(i)));
        roots.back()->addComponent<Goner>();
        for (int k = 0; k < 3; ++k)
            GameObject::create("C" + std::to_string(k), roots.back())->addComponent<Goner>();
    }
    // Roots, a child of a surviving root, a child of a destroyed root, and the same object twice.
    for (GameObject* o : {roots[1], roots[4], roots[0]->child(1), roots[4]->child(0), roots[1]})
        engine::destroy(o);
    frames(1);
    EXPECT_EQ(names(rt->activeScene().roots()), (std::vector<std::string>{"R0", "R2", "R3", "R5"}));
    EXPECT_EQ(names(rt->activeScene().roots()[0]->children()), (std::vector<std::string>{"C0", "C2"}));
    EXPECT_EQ(g_destroyed, 2 * 4 + 1); // two roots with their three children, one child
}

TEST_F(Destruction, SceneChangeDestroysEveryRootOnce) {
    g_destroyed = 0;
    for (int i = 0; i < 5000; ++i)
        GameObject::create("Same")->addComponent<Goner>();
    rt->replaceActiveScene(std::make_unique<Scene>("Next"));
    EXPECT_EQ(g_destroyed, 5000);
    EXPECT_TRUE(rt->activeScene().roots().empty());
}
