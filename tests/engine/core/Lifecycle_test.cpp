// Handler order for objects present at load, copied from templates and shown later.
#include "support/RuntimeFixture.h"

#include "engine/core/Objects.h"
#include "engine/core/Reflection.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneManager.h"

#include <gmock/gmock.h>

using namespace engine;
using ::testing::ElementsAre;

namespace {

// One log shared by all probes, in call order. It outlives each test, so SetUp clears it after the
// fixture is ready.
std::vector<std::string> g_events;

class LifecycleProbe : public Component {
  public:
    // Filled from the scene or template data before awake() runs; otherwise the first entry would
    // read ":awake" without its label.
    std::string label;
    static void reflect(Reflect<LifecycleProbe>& r) { r.field("label", &LifecycleProbe::label); }

  protected:
    void awake() override { g_events.push_back(label + ":awake"); }
    void onEnable() override { g_events.push_back(label + ":enable"); }
    void start() override { g_events.push_back(label + ":start"); }
    void update() override {
        // Only the first update of each probe is logged, so the exact lists expected below don't
        // depend on how many frames a test runs.
        if (updates++ < 1) g_events.push_back(label + ":update");
    }
    void onDisable() override { g_events.push_back(label + ":disable"); }
    void onDestroy() override { g_events.push_back(label + ":destroy"); }

  private:
    int updates = 0;
};

} // namespace

GSA_COMPONENT(LifecycleProbe);

class Lifecycle : public testing_support::RuntimeFixture {
  protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        g_events.clear();
    }
};

TEST_F(Lifecycle, ObjectsAtLoadGetCreationEnableFirstFrameThenPerFrame) {
    scene("Level", R"({"objects":[
        {"name":"A","components":[{"type":"LifecycleProbe","label":"a"}],
         "children":[{"name":"B","components":[{"type":"LifecycleProbe","label":"b"}]}]},
        {"name":"Hidden","active":false,"components":[{"type":"LifecycleProbe","label":"h"}]}]})");
    ASSERT_TRUE(rt->sceneManager().load("Level"));
    // Creation and enabling go object by object, parent before child: A gets both handlers before
    // B gets its first. The hidden probe logs nothing.
    EXPECT_THAT(g_events, ElementsAre("a:awake", "a:enable", "b:awake", "b:enable"));
    g_events.clear();
    frames(2);
    // Both starts come before either update, so a start handler can't rely on another object
    // having been updated. The second frame's updates go unlogged because of the probe's limit.
    EXPECT_THAT(g_events, ElementsAre("a:start", "b:start", "a:update", "b:update"));
}

TEST_F(Lifecycle, HiddenObjectIsCreatedWhenFirstShownAndEnabledEachTime) {
    scene("Level", R"({"objects":[{"name":"Hidden","active":false,
        "components":[{"type":"LifecycleProbe","label":"h"}]}]})");
    ASSERT_TRUE(rt->sceneManager().load("Level"));
    frames(1);
    // A frame has passed by now, so neither loading nor ticking wakes a hidden object.
    EXPECT_TRUE(g_events.empty());
    GameObject* h = rt->activeScene().findRoot("Hidden");
    h->setActive(true);
    EXPECT_THAT(g_events, ElementsAre("h:awake", "h:enable"));
    frames(1);
    h->setActive(false);
    h->setActive(true);
    // Showing it a second time adds only disable and enable; awake and start belong to the first
    // showing and aren't repeated.
    EXPECT_THAT(g_events, ElementsAre("h:awake", "h:enable", "h:start", "h:update", "h:disable", "h:enable"));
}

TEST_F(Lifecycle, TemplateCopyRunsCreationInsideTheCallAndIsNamedClone) {
    templ("probe", R"({"name":"Probe","components":[{"type":"LifecycleProbe","label":"p"}],
        "children":[{"name":"Head"}]})");
    scene("Level", R"({"objects":[]})");
    ASSERT_TRUE(rt->sceneManager().load("Level"));
    ObjectTemplate t = findTemplate("probe");
    GameObject* copy = instantiate(t, Vec3(1, 2, 3), eulerDegrees(Vec3(0, 90, 0)));
    ASSERT_NE(copy, nullptr);
    // Checked before any frame runs, so the caller of instantiate gets a copy whose awake and
    // enable handlers have already finished. Its start still waits for the next frame.
    EXPECT_THAT(g_events, ElementsAre("p:awake", "p:enable"));
    EXPECT_EQ(copy->name(), "Probe(Clone)");
    EXPECT_EQ(copy->parent(), nullptr);
    EXPECT_NE(copy->findChild("Head"), nullptr);
    EXPECT_NEAR(copy->transform().position().y, 2.0f, 1e-5f);
    frames(1);
    EXPECT_THAT(g_events, ElementsAre("p:awake", "p:enable", "p:start", "p:update"));
}

TEST_F(Lifecycle, DestructionWaitsForTheEndOfTheFrame) {
    scene("Level", R"({"objects":[{"name":"A","components":[{"type":"LifecycleProbe","label":"a"}]}]})");
    ASSERT_TRUE(rt->sceneManager().load("Level"));
    frames(1);
    g_events.clear();
    GameObject* a = rt->activeScene().findRoot("A");
    ObjectRef ref(a);

    // Calls destroy from inside a running update and then uses the target at once, to show that
    // the object stays whole for the rest of the frame.
    class Destroyer : public Component {
      public:
        GameObject* target = nullptr;
        bool sawAliveAfterDestroy = false;
        void update() override {
            if (!target) return;
            destroy(target);
            sawAliveAfterDestroy = target->getComponent<LifecycleProbe>() != nullptr;
            // The pointer is dropped here because the target is gone after this frame and a later
            // update would touch freed memory.
            target = nullptr;
        }
    };
    auto* d = GameObject::create("D")->addComponent<Destroyer>();
    d->target = a;
    frames(1);
    EXPECT_TRUE(d->sawAliveAfterDestroy);
    // Disable comes before destroy. No "a:update" can appear even if the probe is updated in this
    // frame, because its single logged update was used up by the frame run before the clear.
    EXPECT_THAT(g_events, ElementsAre("a:disable", "a:destroy"));
    // The reference was taken while the object lived and turns false by itself, unlike the raw
    // pointer a, which must not be used any more.
    EXPECT_FALSE(ref);
    EXPECT_EQ(rt->activeScene().findRoot("A"), nullptr);
}

TEST_F(Lifecycle, FindSeesShownObjectsOfTheSceneAndTheSurvivors) {
    scene("Level", R"({"objects":[{"name":"Shown"},{"name":"Off","active":false},
        {"name":"Parent","children":[{"name":"Child","active":false}]}]})");
    ASSERT_TRUE(rt->sceneManager().load("Level"));
    GameObject* keeper = GameObject::create("Keeper");
    dontDestroyOnLoad(keeper);
    EXPECT_NE(find("Shown"), nullptr);
    EXPECT_EQ(find("Off"), nullptr);
    EXPECT_EQ(find("Child"), nullptr);
    EXPECT_NE(rt->activeScene().findRoot("Parent")->findChild("Child"), nullptr); // hidden children too
    EXPECT_EQ(find("Keeper"), keeper);
    // Loading the same scene again replaces its objects, but Keeper must come through as the very
    // same object, so the pointer is compared and not just the name.
    ASSERT_TRUE(rt->sceneManager().load("Level"));
    EXPECT_EQ(find("Keeper"), keeper);
}

namespace {
int g_hookRuns = 0;
std::string g_hookScene;
void countStartup() {
    ++g_hookRuns;
    // Reads the active scene's name inside the hook, to prove that the scene is already in place
    // when hooks run.
    g_hookScene = SceneManager::activeSceneName();
}
// Registered during static initialisation, before any test begins, so the hook isn't tied to the
// one test that checks it. That test therefore sets the counter to zero first.
const StartupHook g_hook(&countStartup);
} // namespace

TEST_F(Lifecycle, StartupHooksRunOnceAfterTheFirstSceneLoaded) {
    g_hookRuns = 0;
    scene("One", R"({"objects":[]})");
    scene("Two", R"({"objects":[]})");
    // Frames without a loaded scene must not set off the hook; only the first load does.
    frames(2);
    EXPECT_EQ(g_hookRuns, 0);
    ASSERT_TRUE(rt->sceneManager().load("One"));
    EXPECT_EQ(g_hookRuns, 1);
    EXPECT_EQ(g_hookScene, "One");
    ASSERT_TRUE(rt->sceneManager().load("Two"));
    frames(2);
    EXPECT_EQ(g_hookRuns, 1);
}
