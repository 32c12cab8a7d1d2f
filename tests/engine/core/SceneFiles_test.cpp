// Scene files: fields of every kind, references, errors that name file, object and field, and
// background loading.
#include "support/RuntimeFixture.h"

#include "engine/core/Action.h"
#include "engine/core/Objects.h"
#include "engine/core/Reflection.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"

#include <gmock/gmock.h>

#include <thread>

using namespace engine;

namespace {

// Element type of Everything's entries list. The default amount is 7 rather than 0, so a test can
// tell a member missing from the file from one that was zeroed.
struct Entry {
    std::string label;
    int amount = 7;
    bool flag = false;
    static void reflect(Reflect<Entry>& r) {
        r.field("label", &Entry::label).field("amount", &Entry::amount).field("flag", &Entry::flag);
    }
};

// Receives the calls that button bindings make. Its three operations take no argument, an integer
// and a string, and the binding tests rely on those signatures for both the accepted and the
// refused arguments.
class Target : public Component {
  public:
    int hits = 0;
    std::string lastText;
    void Hit() { ++hits; }
    void HitBy(int n) { hits += n; }
    void Say(const std::string& s) { lastText = s; }
    static void reflect(Reflect<Target>& r) {
        // Bindings find operations by these strings, so "Hitt" fails to match even though the C++
        // method exists under a similar name.
        r.action("Hit", &Target::Hit).action("HitBy", &Target::HitBy).action("Say", &Target::Say);
    }
};

// Has a field of each kind the loading tests fill: plain values, colour and vector, references to
// objects and components, templates, and lists of these. The keys in reflect are the ones the
// scene texts use, and a key not listed there makes the load fail as an unknown field.
class Everything : public Component {
  public:
    int count = 0;
    float speed = 0;
    bool on = false;
    std::string text;
    Color tint;
    Vec3 offset{0};
    GameObject* other = nullptr;
    ComponentRef<Target> target;
    ObjectTemplate spawn;
    std::vector<ObjectTemplate> spawns;
    std::vector<Entry> entries;
    std::vector<GameObject*> list;
    // Left out of reflect on purpose of the test's logic: awake sets it, so it records whether
    // other was already filled in at that moment.
    bool sawOtherInAwake = false;
    static void reflect(Reflect<Everything>& r) {
        r.field("count", &Everything::count)
            .field("speed", &Everything::speed)
            .field("on", &Everything::on)
            .field("text", &Everything::text)
            .field("tint", &Everything::tint)
            .field("offset", &Everything::offset)
            .field("other", &Everything::other)
            .field("target", &Everything::target)
            .field("spawn", &Everything::spawn)
            .field("spawns", &Everything::spawns)
            .field("entries", &Everything::entries)
            .field("list", &Everything::list);
    }

  protected:
    void awake() override { sawOtherInAwake = other != nullptr; }
};

} // namespace

// Scene files refer to both types by these names in "type", and bindings do so in "component".
GSA_COMPONENT(Target);
GSA_COMPONENT(Everything);

class SceneFiles : public testing_support::RuntimeFixture {};

TEST_F(SceneFiles, FillsEveryKindOfField) {
    templ("crate", R"({"name":"Crate"})");
    // Holder stands before World in the file, so its references point at objects that come later
    // and cannot be resolved while reading from top to bottom. "World/Inner" is a path from a root
    // object, and it is found although Inner is inactive. For target the text names the object,
    // and the component on it is picked by the field's type.
    scene("Level", R"({"objects":[
      {"name":"Holder","components":[{"type":"Everything","count":3,"speed":2.5,"on":true,"text":"hi",
        "tint":"#ff000080","offset":[1,2,3],"other":"World/Inner","target":"World",
        "spawn":"crate","spawns":["crate","crate"],
        "entries":[{"label":"a"},{"label":"b","amount":9,"flag":true}],
        "list":["World","World/Inner",null]}]},
      {"name":"World","tag":"Metal","layer":13,"position":[0,1,0],"rotation":[0,90,0],
       "components":[{"type":"Target"}],"children":[{"name":"Inner","active":false}]}]})");
    ASSERT_TRUE(rt->sceneManager().load("Level"));
    auto* e = rt->activeScene().findRoot("Holder")->getComponent<Everything>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->count, 3);
    EXPECT_FLOAT_EQ(e->speed, 2.5f);
    EXPECT_TRUE(e->on);
    EXPECT_EQ(e->text, "hi");
    EXPECT_FLOAT_EQ(e->tint.r, 1.0f);
    // The last two hex digits are the alpha: 80 is 128, so 128/255, about 0.502.
    EXPECT_NEAR(e->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(e->offset, Vec3(1, 2, 3));
    EXPECT_TRUE(e->sawOtherInAwake); // references are resolved before any creation handler runs
    EXPECT_EQ(e->other->name(), "Inner");
    ASSERT_NE(e->target, nullptr);
    EXPECT_EQ(e->target->gameObject().name(), "World");
    EXPECT_EQ(e->spawn.name(), "Crate");
    EXPECT_EQ(e->spawns.size(), 2u);
    ASSERT_EQ(e->entries.size(), 2u);
    EXPECT_EQ(e->entries[0].amount, 7); // a missing member keeps its default
    EXPECT_EQ(e->entries[1].amount, 9);
    EXPECT_TRUE(e->entries[1].flag);
    // The null entry keeps its slot, so the list has three elements and the last is a null
    // pointer.
    EXPECT_EQ(e->list.size(), 3u);
    EXPECT_EQ(e->list[2], nullptr);
    GameObject* world = e->target->gameObject().root();
    EXPECT_EQ(world->tag(), "Metal");
    EXPECT_EQ(world->layer(), 13);
    // A turn of 90 degrees about y takes the forward direction to +x. The comparison allows for
    // rounding in the trigonometry.
    EXPECT_NEAR(world->transform().forward().x, 1.0f, 1e-5f);
}

// A field that refers to a component reads as empty as soon as the component goes, whichever way it
// goes, and the driver then reads it as null.
TEST_F(SceneFiles, ComponentFieldsReadEmptyOnceTheirComponentIsDestroyed) {
    scene("Level", R"({"objects":[{"name":"Holder","components":[{"type":"Everything","target":"World"}]},
      {"name":"World","components":[{"type":"Target"}]}]})");
    scene("Next", R"({"objects":[]})");
    enum class Way { Component, Object, SceneChange };
    for (Way way : {Way::Component, Way::Object, Way::SceneChange}) {
        // Loading again gives every round a fresh Holder and World, whatever the round before
        // destroyed.
        ASSERT_TRUE(rt->sceneManager().load("Level"));
        GameObject* holder = rt->activeScene().findRoot("Holder");
        GameObject* world = rt->activeScene().findRoot("World");
        auto* e = holder->getComponent<Everything>();
        ASSERT_TRUE(e->target);
        if (way == Way::Component) destroy(world->getComponent<Target>());
        if (way == Way::Object) destroy(world);
        if (way == Way::SceneChange) {
            // The field is read after the scene change, so its owner has to survive the load while
            // World goes with the old scene.
            dontDestroyOnLoad(holder);
            ASSERT_TRUE(rt->sceneManager().load("Next"));
        }
        // Checked before the next frame as well as after it: the reference must read as empty at
        // once, not just when a frame has passed.
        EXPECT_EQ(e->target.get(), nullptr) << static_cast<int>(way);
        frames(1);
        EXPECT_EQ(e->target.get(), nullptr) << static_cast<int>(way);
        EXPECT_TRUE(writeFields(*e)["target"].is_null()) << static_cast<int>(way);
        // A holder kept across the load no longer goes with a scene, so it is removed by hand.
        if (way == Way::SceneChange) destroy(holder);
        frames(1);
    }
}

TEST_F(SceneFiles, ButtonsCallOperationsByNameWithOptionalArguments) {
    scene("Level", R"({"objects":[{"name":"T","components":[{"type":"Target"}]},
      {"name":"B","components":[{"type":"Button","onClick":[
        {"target":"T","component":"Target","method":"Hit"},
        {"target":"T","component":"Target","method":"HitBy","arg":10},
        {"target":"T","component":"Target","method":"Say","arg":"go"}]}]}]})");
    ASSERT_TRUE(rt->sceneManager().load("Level"));
    auto* b = rt->activeScene().findRoot("B")->getComponent<ui::Button>();
    auto* t = rt->activeScene().findRoot("T")->getComponent<Target>();
    EXPECT_TRUE(b->press());
    // Hit adds 1 and HitBy adds 10, so 11 shows that both ran once. Say ran in the same press, as
    // the text below shows.
    EXPECT_EQ(t->hits, 11);
    EXPECT_EQ(t->lastText, "go");
    EXPECT_EQ(ui::Selection::current(), &b->gameObject());
    b->interactable = false;
    // A button that is not interactable reports false and calls none of its bindings, so hits
    // stays at 11.
    EXPECT_FALSE(b->press());
    EXPECT_EQ(t->hits, 11);
}

// A binding is checked when the scene loads: a misspelt operation, a target without the component,
// a missing target or an argument of the wrong kind fails the load, naming file, object and binding.
TEST_F(SceneFiles, ButtonBindingsAreCheckedWhenTheSceneLoads) {
    scene("Good", R"({"objects":[]})");
    // A loaded scene is needed first, so that each failed load below can be shown to leave it
    // active.
    ASSERT_TRUE(rt->sceneManager().load("Good"));
    // The first member is the JSON of a single binding, the second a part of the error it must
    // cause.
    struct Case {
        const char* call;
        const char* expected;
    } cases[] = {
        {R"({"target":"T","component":"Target","method":"Hitt"})", R"(Target has no operation "Hitt")"},
        {R"({"target":"T","component":"Menu","method":"Hit"})", "has no component Menu"},
        {R"({"target":"Nobody","component":"Target","method":"Hit"})", R"(no object "Nobody")"},
        {R"({"target":"T","component":"Target","method":"HitBy"})",
         "takes an integer argument, the binding gives no argument"},
        {R"({"target":"T","component":"Target","method":"Hit","arg":3})",
         "takes no argument, the binding gives an integer"},
        {R"({"target":"T","component":"Target","method":"Say","arg":3})", "takes a string argument"},
    };
    for (const Case& c : cases) {
        // The same scene name is given new text in each round. Play sits under Canvas so that the
        // error has to give the full path, not just the object's own name.
        scene("Bad", std::string(R"({"objects":[{"name":"T","components":[{"type":"Target"}]},
          {"name":"Canvas","children":[{"name":"Play","components":[{"type":"Button","onClick":[)") +
                         c.call + "]}]}]}]}");
        LogCapture log;
        EXPECT_FALSE(rt->sceneManager().load("Bad")) << c.call;
        // An assertion rather than an expectation, because back() on an empty list is undefined.
        ASSERT_FALSE(log.lines().empty());
        const std::string line = log.lines().back().text;
        for (const char* part : {"Bad.json", "Canvas/Play", "Button.onClick", c.expected})
            EXPECT_THAT(line, ::testing::HasSubstr(part)) << line;
        EXPECT_EQ(rt->activeScene().name(), "Good");
    }
}

TEST_F(SceneFiles, ErrorsNameTheFileTheObjectAndTheField) {
    // The expected texts begin with the object's path, which is "A/B" for the nested object. The
    // last case has no object to name, since its text cannot be parsed at all.
    struct Case {
        const char* json;
        const char* expected;
    } cases[] = {
        {R"({"objects":[{"name":"A","components":[{"type":"NoSuchType"}]}]})",
         "A: unknown component type \"NoSuchType\""},
        {R"({"objects":[{"name":"A","components":[{"type":"Everything","nope":1}]}]})",
         "A: Everything: unknown field \"nope\""},
        {R"({"objects":[{"name":"A","components":[{"type":"Everything","other":"Missing"}]}]})",
         "A: Everything.other: no object \"Missing\""},
        {R"({"objects":[{"name":"A","components":[{"type":"Everything","count":"three"}]}]})",
         "A: Everything.count: expected a number"},
        {R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"Everything","spawn":"ghost"}]}]}]})",
         "A/B: Everything.spawn: no template \"ghost\""},
        {R"({"objects":[{"name":"A","colour":1}]})", "A: unknown key \"colour\""},
        {R"(not json)", "not valid JSON"},
    };
    scene("Good", R"({"objects":[{"name":"Kept"}]})");
    ASSERT_TRUE(rt->sceneManager().load("Good"));
    for (const Case& c : cases) {
        scene("Bad", c.json);
        LogCapture log;
        EXPECT_FALSE(rt->sceneManager().load("Bad")) << c.json;
        // The comparison adds 1 when the expected text mentions a template: the missing template
        // logs a line of its own before the load's error, giving two lines there and one in the
        // other cases.
        ASSERT_EQ(log.lines().size(), 1u + (std::string(c.expected).find("template") != std::string::npos));
        const std::string line = log.lines().back().text;
        EXPECT_THAT(line, ::testing::HasSubstr("Bad.json")) << line;
        EXPECT_THAT(line, ::testing::HasSubstr(c.expected)) << line;
        EXPECT_EQ(rt->activeScene().name(), "Good"); // the old scene stays
    }
}

TEST_F(SceneFiles, BackgroundLoadReportsProgressThenSwaps) {
    scene("First", R"({"objects":[{"name":"Old"}]})");
    scene("Second", R"({"objects":[{"name":"New"}]})");
    ASSERT_TRUE(rt->sceneManager().load("First"));
    auto op = SceneManager::loadSceneAsync("Second");
    EXPECT_FALSE(op->isDone());
    std::vector<float> seen;
    // The bound keeps a load that never ends from hanging the test; the checks after the loop then
    // fail instead.
    for (int i = 0; i < 5000 && !op->isDone(); ++i) { // the file is read on another thread
        // Sampled before the tick, so the list holds values from unfinished states. The final 1.0
        // is checked separately.
        seen.push_back(op->progress());
        EXPECT_EQ(rt->activeScene().name(), "First");
        rt->tick(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_THAT(seen, ::testing::Contains(0.9f));
    // Progress may stand still between frames but must not go back.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(rt->activeScene().name(), "Second");
    EXPECT_NE(find("New"), nullptr);
    EXPECT_EQ(find("Old"), nullptr);
}

// Headless, a background load lands on the same frame however slowly its file is read: progress 0.9
// after the frame that asked, the new scene after the next one. A large scene makes a slow read.
TEST_F(SceneFiles, HeadlessBackgroundLoadLandsOnAFixedFrame) {
    scene("First", R"({"objects":[{"name":"Old"}]})");
    std::string big = R"({"objects":[)";
    for (int i = 0; i < 20000; ++i)
        big += std::string(i ? "," : "") + R"({"name":"N)" + std::to_string(i) + R"(","position":[1,2,3]})";
    scene("Big", big + "]}");
    // The fixed landing frame is a rule of headless mode, so the test stops here if the fixture
    // runs in another mode.
    ASSERT_TRUE(rt->options().headless);
    ASSERT_TRUE(rt->sceneManager().load("First"));
    auto op = SceneManager::loadSceneAsync("Big");
    // No sleep separates the two ticks, so the outcome cannot rest on the reader having had time
    // to finish.
    rt->tick(1.0 / 60);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(rt->activeScene().name(), "First");
    rt->tick(1.0 / 60);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(rt->activeScene().name(), "Big");
}

// Requests made one after the other, between frames and inside one: the latest wins, and every
// background load ends, done or cancelled, never stuck at 0.9.
TEST_F(SceneFiles, TheLatestLoadRequestWinsAndEveryBackgroundLoadEnds) {
    scene("Start", R"({"objects":[]})");
    for (const char* n : {"A", "B", "C"})
        scene(n, std::string("{\"objects\":[{\"name\":\"In") + n + "\"}]}");
    // What a component asks for in its first frame (inside the frame), by scene name; a leading '~'
    // asks for a background load.
    class Requester : public Component {
      public:
        std::vector<std::string> asks;
        // Points to the list of the current case in the test. It is used just in the update that
        // makes the requests, as asks is empty afterwards.
        std::vector<std::shared_ptr<AsyncOperation>>* ops = nullptr;
        void update() override {
            // The exchange empties asks before the first request is made, so later updates ask for
            // nothing. The loop walks the list that was taken out.
            for (auto& a : std::exchange(asks, {}))
                if (a[0] == '~')
                    ops->push_back(SceneManager::loadSceneAsync(a.substr(1)));
                else
                    SceneManager::loadScene(a);
        }
    };
    // In {"~A"}, {"~B", "C"} two operations are recorded and the plain load of C wins, so both
    // must end cancelled. In {"B", "~A"} the one operation is also the last request, so it must
    // end as done.
    struct Case {
        std::vector<std::string> between; // asked between frames, in order
        std::vector<std::string> inFrame; // then asked inside the next frame, in order
        const char* winner;
    } cases[] = {
        {{"~A", "~B"}, {}, "B"},       // a second background load replaces the first
        {{"~A", "B"}, {}, "B"},        // a plain load after a background one
        {{}, {"~A", "B"}, "B"},        // the same inside a frame
        {{}, {"B", "~A"}, "A"},        // a background load after a plain one in the same frame
        {{"~A"}, {"~B", "C"}, "C"},    // three requests across the frame boundary
        {{"~Missing", "~A"}, {}, "A"}, // a failing load cancelled before it fails
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.winner);
        ASSERT_TRUE(rt->sceneManager().load("Start"));
        std::vector<std::shared_ptr<AsyncOperation>> ops;
        for (auto& a : c.between)
            if (a[0] == '~')
                ops.push_back(SceneManager::loadSceneAsync(a.substr(1)));
            else
                EXPECT_TRUE(rt->sceneManager().load(a));
        // The component is created between frames and given its requests before the tick, so they
        // are made from inside a frame.
        if (!c.inFrame.empty()) {
            auto* r = GameObject::create("Requester")->addComponent<Requester>();
            r->asks = c.inFrame;
            r->ops = &ops;
        }
        for (int i = 0; i < 5000; ++i) {
            rt->tick(1.0 / 60);
            // The loop leaves after the fourth tick at the earliest, even if the operations have
            // all ended sooner, so that a load due a frame or two later still gets to land.
            if (std::all_of(ops.begin(), ops.end(), [](auto& op) { return op->isDone(); }) && i > 2) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // If a replaced load could still land late, these extra frames would let it change the
        // active scene before the check.
        frames(3);
        EXPECT_EQ(rt->activeScene().name(), c.winner);
        for (auto& op : ops) {
            EXPECT_TRUE(op->isDone()) << op->sceneName();
            // An operation wins if it is the newest one and its scene is the winner. For {"~A",
            // "B"} the newest operation is A but the winner is B, so it counts as cancelled.
            // isDone is true in either case.
            const bool won = op == ops.back() && op->sceneName() == c.winner;
            EXPECT_EQ(op->cancelled(), !won) << op->sceneName();
            if (won) {
                EXPECT_FLOAT_EQ(op->progress(), 1.0f);
                EXPECT_FALSE(op->failed());
            }
        }
    }
}

TEST_F(SceneFiles, LoadingDuringAFrameSwitchesAtItsEnd) {
    scene("First", R"({"objects":[{"name":"Old"}]})");
    scene("Second", R"({"objects":[{"name":"New"}]})");
    ASSERT_TRUE(rt->sceneManager().load("First"));
    class Loader : public Component {
      public:
        std::string sceneDuringFrame;
        void update() override {
            // An empty name means that no request has been made yet. Without this check the
            // component would ask again in every frame and overwrite what it recorded in the
            // first.
            if (!sceneDuringFrame.empty()) return;
            SceneManager::loadScene("Second");
            // Read straight after the request, so it shows that the old scene is still active for
            // the rest of the frame.
            sceneDuringFrame = SceneManager::activeSceneName();
        }
    };
    GameObject* keeper = GameObject::create("Keeper");
    // The loader has to outlive First, as its record is read after the switch.
    dontDestroyOnLoad(keeper);
    auto* l = keeper->addComponent<Loader>();
    frames(1);
    EXPECT_EQ(l->sceneDuringFrame, "First");
    EXPECT_EQ(SceneManager::activeSceneName(), "Second");
}

TEST_F(SceneFiles, TemplateInstancesOverrideTheirComponentsFields) {
    templ("unit", R"({"name":"Unit","components":[{"type":"Everything","count":1}],
        "children":[{"name":"Head","components":[{"type":"Everything","count":2}]}]})");
    // An override without a path applies to the instance's root, one with a path to the child
    // found there. "Target" is here the name of a scene object, so an override can refer to
    // objects outside its template. The last instance gives no name and takes "Unit" from the
    // template.
    scene("Level", R"({"objects":[
      {"name":"Target"},
      {"template":"unit","name":"Placed","position":[5,0,0],"overrides":[
        {"type":"Everything","count":10,"other":"Target"},
        {"path":"Head","type":"Everything","text":"head"}]},
      {"template":"unit"}]})");
    ASSERT_TRUE(rt->sceneManager().load("Level"));
    GameObject* placed = rt->activeScene().findRoot("Placed");
    ASSERT_NE(placed, nullptr);
    auto* e = placed->getComponent<Everything>();
    EXPECT_EQ(e->count, 10);
    EXPECT_EQ(e->other, rt->activeScene().findRoot("Target"));
    EXPECT_EQ(placed->findChild("Head")->getComponent<Everything>()->text, "head");
    // The override of Head sets the text alone, so count keeps the template's 2.
    EXPECT_EQ(placed->findChild("Head")->getComponent<Everything>()->count, 2);
    EXPECT_EQ(rt->activeScene().findRoot("Unit")->getComponent<Everything>()->count,
              1); // the template is untouched

    // The template has no child called Arm, and an override that finds no object fails the whole
    // load.
    scene("Bad", R"({"objects":[{"template":"unit","overrides":[{"path":"Arm","type":"Everything"}]}]})");
    LogCapture log;
    EXPECT_FALSE(rt->sceneManager().load("Bad"));
    EXPECT_THAT(log.lines().back().text, ::testing::HasSubstr("override: no object \"Arm\""));
}

TEST_F(SceneFiles, AnOverrideAddsAMissingComponentOnlyWhenAsked) {
    templ("bare", R"({"name":"Bare","children":[{"name":"Head"}]})");
    // Head has no components in the template. With "add" set to true the override creates one and
    // then fills its fields, so count is 7.
    scene("Added", R"({"objects":[{"template":"bare","name":"Copy","overrides":[
        {"path":"Head","type":"Everything","add":true,"count":7}]}]})");
    ASSERT_TRUE(rt->sceneManager().load("Added"));
    auto* e = rt->activeScene().findRoot("Copy")->findChild("Head")->getComponent<Everything>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->count, 7);

    // Leaving the key out and setting it to false must behave alike: the component is not created
    // and the load fails.
    for (const char* flag : {"", R"(,"add":false)"}) {
        scene(
            "Missing",
            std::string(R"({"objects":[{"template":"bare","overrides":[{"path":"Head","type":"Everything")") +
                flag + "}]}]}");
        LogCapture log;
        EXPECT_FALSE(rt->sceneManager().load("Missing")) << flag;
        EXPECT_THAT(log.lines().back().text, ::testing::HasSubstr("override: no component \"Everything\""));
    }
}
