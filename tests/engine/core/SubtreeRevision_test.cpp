// Subtree revisions: whatever changes the shape or shown state below an object changes its revision,
// and changes elsewhere leave it alone.
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace engine;

// Every row of the table runs against the same small world: Root, Mid and Leaf in one chain, and
// Other with OtherChild in a second tree. The test reads the root's revision, starts a new
// revision, makes the row's one change and reads again. Only whether the number differs counts,
// not its value, so the table holds whatever the numbering is.
class Marker : public Component {};

TEST(SubtreeRevision, ChangesBelowAnObjectReachItAndChangesElsewhereDoNot) {
    struct Tree {
        GameObject* root;
        GameObject* mid;
        GameObject* leaf;
        GameObject* other; // a root of its own
        GameObject* otherChild;
    };
    const struct {
        const char* what;
        std::function<void(Tree&)> change;
        bool reachesRoot;
    } cases[] = {
        {"a child created", [](Tree& t) { GameObject::create("New", t.leaf); }, true},
        {"a descendant hidden", [](Tree& t) { t.leaf->setActive(false); }, true},
        {"a component added", [](Tree& t) { t.leaf->addComponent<Marker>(); }, true},
        {"a component disabled", [](Tree& t) { t.leaf->getComponent<Marker>()->setEnabled(false); }, true},
        {"a descendant destroyed",
         [](Tree& t) {
             destroy(t.leaf);
             // A frame of zero length passes before the comparison, so the row asks about the
             // state after the tick, not straight after the destroy call.
             Runtime::current().tick(0);
         },
         true},
        {"a component destroyed",
         [](Tree& t) {
             destroy(t.leaf->getComponent<Marker>());
             Runtime::current().tick(0);
         },
         true},
        {"a descendant moved out", [](Tree& t) { t.leaf->setParent(t.other); }, true},
        {"an object moved in", [](Tree& t) { t.otherChild->setParent(t.mid); }, true},
        {"an object changed, moved in, then changed below",
         [](Tree& t) {
             // Marked in this revision before the move, the moved object must still pass a later
             // change on to its new ancestors.
             t.otherChild->addComponent<Marker>();
             t.otherChild->setParent(t.mid);
             GameObject::create("Below", t.otherChild);
         },
         true},
        {"a change in another tree", [](Tree& t) { GameObject::create("New", t.otherChild); }, false},
        {"a move within another tree",
         [](Tree& t) {
             t.otherChild->transform().setPosition({1, 2, 3});
         },
         false},
        {"a transform moved",
         [](Tree& t) {
             // The leaf is in the root's own tree, yet the root is expected to keep its revision:
             // a pose is not part of what is counted.
             t.leaf->transform().setLocalPosition({0, 1, 0});
         },
         false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Runtime rt{RuntimeOptions{}};
        Tree t;
        t.root = GameObject::create("Root");
        t.mid = GameObject::create("Mid", t.root);
        t.leaf = GameObject::create("Leaf", t.mid);
        // The rows that disable or destroy a Marker fetch this one, so it has to be there before
        // the change. The row that adds one gives the leaf a second.
        t.leaf->addComponent<Marker>();
        t.other = GameObject::create("Other");
        t.otherChild = GameObject::create("OtherChild", t.other);
        const uint64_t seen = t.root->subtreeRevision();
        GameObject::startRevision();
        k.change(t);
        // Checked both ways: a change that fails to reach the root and one that reaches it
        // needlessly both fail.
        EXPECT_EQ(t.root->subtreeRevision() != seen, k.reachesRoot);
    }
}

} // namespace
