// Hidden template copies placed by a scene file are built on first need: when shown, or when anything
// looks at their children. Until then they cost nothing, and afterwards they are what a build at load
// time would have made.
#include "support/RuntimeFixture.h"

#include "engine/core/Objects.h"
#include "engine/core/Reflection.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;

namespace {

// Constructor and awake() calls are counted apart, because a copy can be built while still hidden:
// g_made then rises and g_awoken stays.
int g_made = 0, g_awoken = 0;

class Tally : public Component {
  public:
    // The template's Lamp sets this to ".", which has to resolve to the root of the copy it sits
    // in, not to the Lamp or to another copy.
    ObjectRef root;
    Tally() { ++g_made; }
    static void reflect(Reflect<Tally>& r) { r.field("root", &Tally::root); }

  protected:
    void awake() override { ++g_awoken; }
};

} // namespace

GSA_COMPONENT(Tally);

class HiddenCopies : public testing_support::RuntimeFixture {
  protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        g_made = g_awoken = 0;
        // The template root is itself inactive, so the third placing, which gives no "active" of
        // its own, is built at load yet stays hidden. Its root and Lamp each carry a Tally, hence
        // two made and none awoken.
        templ("room", R"({"name":"Room","position":[0,0,5],"active":false,
          "components":[{"type":"Tally"}],
          "children":[{"name":"Lamp","components":[{"type":"Tally","root":"."}]},{"name":"Crate"}]})");
        scene("Yard", R"({"objects":[{"name":"Holder","children":[
          {"template":"room","name":"RoomA","active":false},
          {"template":"room","name":"RoomB","active":false,"position":[1,2,3]},
          {"template":"room","name":"Built"}]}]})");
        scene("Empty", R"({"objects":[]})");
        ASSERT_TRUE(rt->sceneManager().load("Yard"));
        holder = rt->activeScene().findRoot("Holder");
        ASSERT_NE(holder, nullptr);
        // Only the copy placed without "active": false was built, and nothing hidden woke.
        ASSERT_EQ(g_made, 2);
        ASSERT_EQ(g_awoken, 0);
    }
    // Goes through the holder's child list only, which doesn't count as looking at the room's own
    // children, so fetching a room leaves it unbuilt.
    GameObject* room(int i) const { return holder->children()[static_cast<size_t>(i)].get(); }

    GameObject* holder = nullptr;
};

TEST_F(HiddenCopies, AreBuiltWhenShownAsTheLoadWouldHaveBuiltThem) {
    GameObject* a = room(0);
    EXPECT_EQ(a->name(), "RoomA");
    EXPECT_FALSE(a->contentsBuilt());
    EXPECT_FALSE(room(1)->contentsBuilt());
    EXPECT_TRUE(room(2)->contentsBuilt());

    // Showing the copy builds and wakes it inside this call; no frame has to run before the checks
    // below.
    a->setActive(true);
    EXPECT_TRUE(a->contentsBuilt());
    EXPECT_TRUE(a->activeSelf());
    // Two were made at load for the copy named Built, and two more now for RoomA's root and its
    // Lamp. Only RoomA's pair is shown, so two woke.
    EXPECT_EQ(g_made, 4);
    EXPECT_EQ(g_awoken, 2);
    ASSERT_EQ(a->childCount(), 2);
    EXPECT_EQ(a->child(0)->name(), "Lamp");
    EXPECT_EQ(a->child(1)->name(), "Crate");
    EXPECT_TRUE(a->child(0)->activeInHierarchy());
    EXPECT_EQ(a->child(0)->scene(), &rt->activeScene());
    EXPECT_EQ(a->child(0)->path(), "Holder/RoomA/Lamp");
    // The template's root values where the placing gives none, and its references to its root.
    EXPECT_EQ(a->transform().localPosition(), Vec3(0, 0, 5));
    EXPECT_NE(a->getComponent<Tally>(), nullptr);
    EXPECT_EQ(a->child(0)->getComponent<Tally>()->root.get(), a);
    // The global find skips hidden objects, so this also shows that the new Lamp counts as shown
    // under its full path.
    EXPECT_EQ(find("Holder/RoomA/Lamp"), a->child(0));
    // The other one waits still.
    EXPECT_FALSE(room(1)->contentsBuilt());
}

TEST_F(HiddenCopies, AnyLookAtTheChildrenBuildsThemStillHidden) {
    const std::vector<std::pair<const char*, std::function<void(GameObject&)>>> looks = {
        {"childCount", [](GameObject& o) { EXPECT_EQ(o.childCount(), 2); }},
        {"child", [](GameObject& o) { EXPECT_NE(o.child(1), nullptr); }},
        {"findChild", [](GameObject& o) { EXPECT_NE(o.findChild("Crate"), nullptr); }},
        {"findPath", [](GameObject& o) { EXPECT_NE(o.findPath("Lamp"), nullptr); }},
        {"a path from the holder", [this](GameObject&) { EXPECT_NE(holder->findPath("RoomA/Lamp"), nullptr); }},
        {"components below", [](GameObject& o) { EXPECT_EQ(o.getComponentsInChildren<Tally>().size(), 2u); }},
        {"a new child", [](GameObject& o) {
             // The contents have to be built before the new child is attached. Otherwise Extra
             // would take index 0 and shift Lamp and Crate.
             GameObject::create("Extra", &o);
             ASSERT_EQ(o.childCount(), 3);
             EXPECT_EQ(o.child(2)->name(), "Extra"); // after the contents
         }},
    };
    for (auto& [how, look] : looks) {
        SCOPED_TRACE(how);
        // A copy stays built once looked at, so each look needs a fresh load. That load replaces
        // the holder too, so the member is fetched again before the lambda that captures this uses
        // it.
        ASSERT_TRUE(rt->sceneManager().load("Yard"));
        holder = rt->activeScene().findRoot("Holder");
        g_made = g_awoken = 0;
        look(*room(0));
        EXPECT_TRUE(room(0)->contentsBuilt());
        EXPECT_FALSE(room(0)->activeInHierarchy());
        // The counters were reset after the load, so the copy built at load isn't included: these
        // two are the root and Lamp of RoomA alone.
        EXPECT_EQ(g_made, 2);
        EXPECT_EQ(g_awoken, 0);
    }
}

TEST_F(HiddenCopies, KeepWhatGameCodeChangedBeforeTheyWereBuilt) {
    GameObject* a = room(0);
    GameObject* b = room(1);
    // Set while the copy is unbuilt. The later build must not put back the template's position of
    // (0,0,5), nor the default tag.
    a->transform().setLocalPosition(Vec3(9, 9, 9));
    a->setTag("Moved");
    a->setActive(true);
    b->setActive(true);
    EXPECT_EQ(a->transform().localPosition(), Vec3(9, 9, 9));
    EXPECT_EQ(a->tag(), "Moved");
    EXPECT_EQ(b->transform().localPosition(), Vec3(1, 2, 3)); // the placing's own pose
    EXPECT_EQ(b->tag(), "Untagged");
    // Children follow a pose set before they existed.
    EXPECT_EQ(a->child(0)->transform().position(), Vec3(9, 9, 9));
}

TEST_F(HiddenCopies, StayUnbuiltForWhatNeedsNoContents) {
    GameObject* a = room(0);
    // Hiding an already hidden copy, or moving its parent, changes nothing that requires the
    // contents.
    a->setActive(false);
    holder->transform().setLocalPosition(Vec3(4, 0, 0));
    // Zero although one copy is built, since that copy is hidden as well and the search passes
    // over hidden objects.
    EXPECT_EQ(findObjectsOfType<Tally>().size(), 0u);
    EXPECT_EQ(find("Lamp"), nullptr);
    int lamps = 0;
    // The comma expression adds 0 or 1 to the count and then returns true. The walk visits hidden
    // objects too, but must not build the waiting copies in order to visit them.
    forEachObject([&](GameObject& o) { return lamps += o.name() == "Lamp", true; });
    EXPECT_EQ(lamps, 1); // the built copy's
    EXPECT_FALSE(a->contentsBuilt());
    // RoomA is switched off itself, so switching its parent off and on never shows it and gives no
    // reason to build.
    holder->setActive(false);
    holder->setActive(true);
    EXPECT_FALSE(a->contentsBuilt());
    // Neither destroying an unbuilt copy nor unloading the scene around one may build it first, so
    // g_made is still the two from the load in SetUp.
    destroy(room(1));
    ASSERT_TRUE(rt->sceneManager().load("Empty"));
    EXPECT_EQ(g_made, 2);
}

TEST_F(HiddenCopies, BadDataIsReportedWhenBuiltAndLeavesAnEmptyObject) {
    // The good child comes before the bad one, so the check for no children also proves that a
    // half-finished build is dropped entirely.
    templ("broken", R"({"name":"Broken","children":[{"name":"Ok","components":[{"type":"Tally"}]},
      {"name":"Bad","components":[{"type":"NoSuchComponent"}]}]})");
    scene("Shaky", R"({"objects":[{"template":"broken","name":"Shed","active":false}]})");
    // The load succeeds despite the unknown component type, because the hidden copy's contents
    // aren't built yet; the error appears only when Shed is shown.
    ASSERT_TRUE(rt->sceneManager().load("Shaky"));
    GameObject* shed = rt->activeScene().findRoot("Shed");
    ASSERT_NE(shed, nullptr);
    LogCapture log;
    shed->setActive(true);
    EXPECT_TRUE(log.contains(LogLevel::Error, assets.str() + "/scenes/templates/broken.json: Broken/Bad: unknown "
                                                             "component type \"NoSuchComponent\""));
    EXPECT_TRUE(shed->activeInHierarchy());
    EXPECT_EQ(shed->childCount(), 0);
    frames(2);
    // A missing template still fails the load, as before.
    scene("Missing", R"({"objects":[{"template":"nowhere","name":"Gone","active":false}]})");
    // Unlike bad contents, an absent template can't wait until the copy is shown, even though this
    // placing is hidden.
    EXPECT_FALSE(rt->sceneManager().load("Missing"));
}
