// Driver commands that address components by name (find, call, set), the transform in get, and
// indexed paths for siblings that share a name.
#include "support/RuntimeFixture.h"

#include "engine/automation/Driver.h"
#include "engine/core/Reflection.h"
#include "engine/input/InputState.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

using namespace engine;
using nlohmann::json;

namespace {

// Sends JSON requests to the automation driver in process and checks both the answers and the
// effect on the scene. A small component with several kinds of field and a few operations is
// declared to reflection, and the fixture places it on objects that share names, some nested and
// one hidden. Requests go through a driver built for that one request, so what carries over to the
// next lives in the runtime. Tests mostly write with set or call and read back with get; a few
// look at the component, the physics or the input state directly.
struct Waypoint {
    Vec3 at{0, 0, 0};
    float wait = 0;
    static void reflect(Reflect<Waypoint>& r) { r.field("at", &Waypoint::at).field("wait", &Waypoint::wait); }
};

// The fields cover a whole number, a fraction with a range, text, a reference, a list of records
// and a template, so set and get meet a different conversion for each. Adding a field to reflect
// also changes the count of six that the fields test expects.
class DriverProbe : public Component {
  public:
    int count = 0;
    float rate = 1;
    std::string label;
    ObjectRef target;
    std::vector<Waypoint> route;
    ObjectTemplate spawn;
    // Left out of reflect on purpose of the tests: get must not show it, so it is read straight
    // from the C++ object.
    int validated = 0;
    void Add() { ++count; }
    void AddN(int n) { count += n; }
    void Rename(const std::string& s) { label = s; }
    void SetRate(float r) { rate = r; }
    // Changes count as well as answering, so a call that ran the operation twice would show up in
    // the count read afterwards.
    bool Busy() {
        ++count;
        return count > 1;
    }
    static void reflect(Reflect<DriverProbe>& r) {
        // The range applies to the field declared just before it, rate. The operations are not
        // bound by it: SetRate may store -0.5.
        r.field("count", &DriverProbe::count)
            .field("rate", &DriverProbe::rate)
            .range(0, 100, "1/s")
            .field("label", &DriverProbe::label)
            .field("target", &DriverProbe::target)
            .field("route", &DriverProbe::route)
            .field("spawn", &DriverProbe::spawn)
            .action("Add", &DriverProbe::Add)
            .action("AddN", &DriverProbe::AddN)
            .action("Rename", &DriverProbe::Rename)
            .action("SetRate", &DriverProbe::SetRate)
            .action("Busy", &DriverProbe::Busy);
    }

  protected:
    // Counts the validation that follows a successful set, which lets a test tell that it happened
    // once per write.
    void onValidate() override { ++validated; }
};

} // namespace

GSA_COMPONENT(DriverProbe);

class DriverComponents : public testing_support::RuntimeFixture {
  protected:
    // The base SetUp has to come first, since the runtime that send passes to the driver is the
    // fixture's.
    void SetUp() override {
        RuntimeFixture::SetUp();
        // Two roots share the name Crate and three children of Rack share the name Slot, so a bare
        // name is ambiguous. Only the first Crate has a collider, and the third Slot is inactive.
        // The Slots and Tag give no position, so their world position is the rack's, (0, 1, 0).
        scene("Yard", R"({"objects":[
          {"name":"Crate","position":[0,0,10],"components":[{"type":"BoxCollider"},{"type":"DriverProbe"}]},
          {"name":"Crate","position":[5,0,0],"rotation":[0,90,0],"scale":[2,3,4],
           "components":[{"type":"DriverProbe","count":7}]},
          {"name":"Rack","position":[0,1,0],"rotation":[0,0,30],"children":[
            {"name":"Slot"},
            {"name":"Slot","rotation":[0,0,15],"scale":[0.5,0.5,0.5],"components":[{"type":"DriverProbe"}]},
            {"name":"Slot","active":false,"components":[{"type":"DriverProbe"}]},
            {"name":"Tag"}]}]})");
        // A fatal failure here makes GoogleTest skip the test body, so no test runs against a
        // scene that did not load.
        ASSERT_TRUE(send({{"cmd", "load"}, {"scene", "Yard"}})["ok"]);
    }
    json send(const json& j) { return Driver(*rt).handle(j); }
    // Indexing a non-const json with a missing key yields null instead of throwing, so a wrong
    // path or an object without the component gives null and the comparison in the test fails.
    json probe(const std::string& path) {
        return send({{"cmd", "get"}, {"path", path}})["components"]["DriverProbe"];
    }
};

TEST_F(DriverComponents, IndexedPathsReachEverySameNamedSibling) {
    struct Case {
        const char* path;
        bool exists;
        float x = 0, y = 0, z = 0;
    };
    // A bare name means the first sibling, the same as index 0, and an index of 0 also works on a
    // name that occurs once. Inactive siblings count too: Slot[2] is the hidden one and is still
    // reached. An index past the last sibling is answered with exists false.
    const Case cases[] = {
        {"Crate", true, 0, 0, 10}, {"Crate[0]", true, 0, 0, 10},       {"Crate[1]", true, 5, 0, 0},
        {"Crate[2]", false},       {"Rack/Slot[1]", true, 0, 1, 0},    {"Rack/Tag[0]", true, 0, 1, 0},
        {"Rack/Slot[9]", false},   {"Rack[0]/Slot[2]", true, 0, 1, 0},
    };
    for (const Case& c : cases) {
        json g = send({{"cmd", "get"}, {"path", c.path}});
        // Fatal, because the position read below is only there to convert when the object exists.
        ASSERT_EQ(g["exists"], c.exists) << c.path;
        if (!c.exists) continue;
        EXPECT_NEAR(g["position"][0].get<float>(), c.x, 1e-4f) << c.path;
        EXPECT_NEAR(g["position"][1].get<float>(), c.y, 1e-4f) << c.path;
        EXPECT_NEAR(g["position"][2].get<float>(), c.z, 1e-4f) << c.path;
    }
    // Names that occur once stay bare, and shared ones carry their index, so the entries can be
    // used as path segments.
    EXPECT_EQ(send({{"cmd", "get"}, {"path", "Rack"}})["children"],
              (json{"Slot[0]", "Slot[1]", "Slot[2]", "Tag"}));
    EXPECT_EQ(probe("Crate[1]")["count"], 7);

    // Answers name each object so that the path leads back to it.
    EXPECT_EQ(send({{"cmd", "find"}, {"component", "DriverProbe"}})["paths"],
              (json{"Crate[0]", "Crate[1]", "Rack/Slot[1]"})); // the hidden slot is left out
    // A reference is set by path and read back as a path. The index has to survive the round trip,
    // or the answer would point at the first Slot instead of the second.
    ASSERT_TRUE(send({{"cmd", "set"},
                      {"path", "Crate"},
                      {"component", "DriverProbe"},
                      {"field", "target"},
                      {"value", "Rack/Slot[1]"}})["ok"]);
    EXPECT_EQ(probe("Crate")["target"], "Rack/Slot[1]");

    // A surviving root of the same name counts after the current scene's.
    GameObject* keeper = GameObject::create("Crate");
    keeper->transform().setPosition(Vec3(0, 9, 0));
    rt->movePersistent(*keeper);
    // The scene's two crates take indices 0 and 1, so the persistent one comes third. Its height
    // of 9 proves below that the path reaches this object and not another crate.
    EXPECT_EQ(keeper->path(), "Crate[2]");
    EXPECT_NEAR(send({{"cmd", "get"}, {"path", "Crate[2]"}})["position"][1].get<float>(), 9, 1e-4f);

    // An object literally named with brackets is still found by its name.
    GameObject::create("Box[3]");
    // There is one such object, not four named Box, so reading the brackets purely as an index
    // would find nothing.
    EXPECT_TRUE(send({{"cmd", "get"}, {"path", "Box[3]"}})["exists"]);
}

TEST_F(DriverComponents, GetAnswersWorldRotationAndLocalScale) {
    json crate = send({{"cmd", "get"}, {"path", "Crate[1]"}});
    EXPECT_NEAR(crate["rotation"][1].get<float>(), 90, 1e-3f);
    // The json library compares numbers by value across integer and floating types, so whole
    // literals match the fractions in the answer.
    EXPECT_EQ(crate["scale"], (json{2, 3, 4}));
    json slot = send({{"cmd", "get"}, {"path", "Rack/Slot[1]"}});
    EXPECT_NEAR(slot["rotation"][2].get<float>(), 45, 1e-3f); // the rack's 30 and its own 15
    EXPECT_NEAR(slot["scale"][0].get<float>(), 0.5f, 1e-6f);  // local, not the world's
}

TEST_F(DriverComponents, FindListsShownCarriersAndRefusesUnknownTypes) {
    EXPECT_EQ(send({{"cmd", "find"}, {"component", "BoxCollider"}})["paths"], (json{"Crate[0]"}));
    // A known type that no object carries gives an empty list, unlike the unknown type further
    // down, which is an error.
    EXPECT_EQ(send({{"cmd", "find"}, {"component", "Slider"}})["paths"], json::array());
    send({{"cmd", "set"},
          {"path", "Rack/Slot[2]"},
          {"component", "DriverProbe"},
          {"field", "enabled"},
          {"value", true}});
    // Children keep the order of the scene text, so index 2 is the third Slot. Once it is active,
    // find lists four carriers: two crates and two slots.
    rt->activeScene().findRoot("Rack")->child(2)->setActive(true);
    EXPECT_EQ(send({{"cmd", "find"}, {"component", "DriverProbe"}})["paths"].size(), 4u);
    json bad = send({{"cmd", "find"}, {"component", "Prob"}});
    EXPECT_FALSE(bad["ok"]);
    EXPECT_NE(bad["error"].get<std::string>().find("Prob"), std::string::npos);
}

TEST_F(DriverComponents, FieldsTellWhatEachFieldTakes) {
    const json answer = send({{"cmd", "fields"}, {"component", "DriverProbe"}});
    ASSERT_TRUE(answer["ok"]) << answer;
    const json& fields = answer["fields"];
    // Counts the fields declared in reflect. The enabled flag can be set on a component but is not
    // listed here, and neither is validated.
    EXPECT_EQ(fields.size(), 6u);
    // The range call on rate supplies each of these: its bounds, its unit, and the sentence built
    // from them.
    EXPECT_EQ(fields["rate"], (json{{"allowed", "from 0 to 100 1/s"}, {"unit", "1/s"}, {"from", 0}, {"to", 100}}));
    // An empty object means the field exists and has no limit to report, which differs from the
    // field being absent.
    EXPECT_EQ(fields["count"], json::object()); // any whole number
    EXPECT_EQ(fields["route"], json::object());
    const json bad = send({{"cmd", "fields"}, {"component", "Prob"}});
    EXPECT_FALSE(bad["ok"]);
    EXPECT_EQ(bad["error"], "unknown component type \"Prob\"");
}

TEST_F(DriverComponents, CallRunsOperationsWithCheckedArguments) {
    struct Case {
        json request;
        bool ok;
        int countAfter;
        const char* errorMentions = "";
    };
    // The order matters, because the cases share one crate and countAfter is a running total: 0,
    // then 1 after Add, 6 after adding 5, still 6 with the argument left out, 7 after true. The
    // refused ones must leave it at 7. 3000000000 is whole but above the largest int, 2147483647.
    const Case cases[] = {
        {{{"op", "Add"}}, true, 1},
        {{{"op", "AddN"}, {"arg", 5}}, true, 6},
        {{{"op", "AddN"}}, true, 6},                // as a button bound without an argument: 0
        {{{"op", "AddN"}, {"arg", true}}, true, 7}, // a flag: true is 1, false 0
        {{{"op", "AddN"}, {"arg", false}}, true, 7},
        {{{"op", "AddN"}, {"arg", "5"}}, false, 7, "arg"},
        {{{"op", "AddN"}, {"arg", 1.5}}, false, 7, "arg"},
        {{{"op", "AddN"}, {"arg", 3000000000LL}}, false, 7, "arg"},
        {{{"op", "Add"}, {"arg", 1}}, false, 7, "arg"},
        {{{"op", "Jump"}}, false, 7, "Jump"},
        {{{"op", "Add"}, {"component", "Counter"}}, false, 7, "Counter"},
        {{{"op", "Add"}, {"path", "Shelf"}}, false, 7, "Shelf"},
        {{{"op", 3}}, false, 7, "\"op\""},
    };
    for (const Case& c : cases) {
        json req = {{"cmd", "call"}, {"path", "Crate"}, {"component", "DriverProbe"}};
        // Members of the case replace the defaults, which is how a case can name another component
        // or path.
        req.update(c.request);
        json a = send(req);
        EXPECT_EQ(a["ok"], c.ok) << req.dump();
        if (!c.ok) {
            EXPECT_NE(a["error"].get<std::string>().find(c.errorMentions), std::string::npos) << a.dump();
        }
        // Reads the crate even when the request named another object, so a refused call that fell
        // back to this one would be noticed.
        EXPECT_EQ(probe("Crate")["count"], c.countAfter) << req.dump();
    }
    EXPECT_TRUE(send({{"cmd", "call"},
                      {"path", "Crate"},
                      {"component", "DriverProbe"},
                      {"op", "Rename"},
                      {"arg", "Lid"}})["ok"]);
    EXPECT_EQ(probe("Crate")["label"], "Lid");

    // An operation with a result answers with it, and runs once.
    const json busy =
        send({{"cmd", "call"}, {"path", "Crate"}, {"component", "DriverProbe"}, {"op", "Busy"}});
    // The count stands at 7, so Busy raises it to 8 and answers 8 > 1, true. A second run would
    // leave 9.
    EXPECT_EQ(busy["result"], true) << busy.dump();
    EXPECT_EQ(probe("Crate")["count"], 8);
}

TEST_F(DriverComponents, OperationsOnAFractionTakeAnyNumber) {
    struct Case {
        json request;
        bool ok;
        float rateAfter;
    };
    // Also in sequence: the missing argument follows a rate of 1, so the 0 shows that the
    // operation ran with zero and was not skipped. The text and 1e39, which is beyond a float's
    // largest value of about 3.4e38, are refused and leave -0.5 in place.
    const Case cases[] = {
        {{{"arg", 0.25}}, true, 0.25f}, {{{"arg", 1}}, true, 1},      {json::object(), true, 0},
        {{{"arg", true}}, true, 1},     {{{"arg", -0.5}}, true, -0.5f}, {{{"arg", "0.5"}}, false, -0.5f},
        {{{"arg", 1e39}}, false, -0.5f},
    };
    for (const Case& c : cases) {
        json req = {{"cmd", "call"}, {"path", "Crate"}, {"component", "DriverProbe"}, {"op", "SetRate"}};
        req.update(c.request);
        const json a = send(req);
        EXPECT_EQ(a["ok"], c.ok) << req.dump() << a.dump();
        EXPECT_FLOAT_EQ(probe("Crate")["rate"].get<float>(), c.rateAfter) << req.dump();
    }
}

// A slider bound to an operation on a fraction hands it its value, unless the binding gives one.
TEST_F(DriverComponents, SliderPassesItsValueToAFractionOperation) {
    // Fader has two bindings, one without an argument and one with, so a single change of value
    // shows both rules. Fixed gives an argument to the fraction operation itself.
    scene("Mixer", R"({"objects":[
      {"name":"Desk","components":[{"type":"DriverProbe"}]},
      {"name":"Fader","components":[{"type":"Slider","onValueChanged":[
        {"target":"Desk","component":"DriverProbe","method":"SetRate"},
        {"target":"Desk","component":"DriverProbe","method":"AddN","arg":2}]}]},
      {"name":"Fixed","components":[{"type":"Slider","onValueChanged":[
        {"target":"Desk","component":"DriverProbe","method":"SetRate","arg":0.75}]}]}]})");
    const json loaded = send({{"cmd", "load"}, {"scene", "Mixer"}});
    ASSERT_TRUE(loaded["ok"]) << loaded.dump();
    auto slider = [&](const char* path) {
        return objectAtPath(*rt, path)->getComponent<ui::Slider>();
    };
    // The bindings run inside setValue: the rate is read straight afterwards with no step in
    // between.
    slider("Fader")->setValue(0.4f);
    EXPECT_FLOAT_EQ(probe("Desk")["rate"].get<float>(), 0.4f);
    EXPECT_EQ(probe("Desk")["count"], 2) << "an operation on a whole number keeps its binding's argument";
    // The binding's 0.75 wins over the slider's 0.1.
    slider("Fixed")->setValue(0.1f);
    EXPECT_FLOAT_EQ(probe("Desk")["rate"].get<float>(), 0.75f);

    scene("BadMixer", R"({"objects":[
      {"name":"Desk","components":[{"type":"DriverProbe"}]},
      {"name":"Fader","components":[{"type":"Slider","onValueChanged":[
        {"target":"Desk","component":"DriverProbe","method":"SetRate","arg":"loud"}]}]}]})");
    // The unusable argument is caught when the scene is loaded, not when the slider is first
    // moved.
    EXPECT_FALSE(send({{"cmd", "load"}, {"scene", "BadMixer"}})["ok"]);
}

TEST_F(DriverComponents, SetWritesSceneFileFormOrChangesNothing) {
    auto set = [&](const char* field, const json& value) {
        return send({{"cmd", "set"},
                     {"path", "Crate[1]"},
                     {"component", "DriverProbe"},
                     {"field", field},
                     {"value", value}});
    };
    EXPECT_EQ(set("rate", 2.5)["value"], 2.5);
    EXPECT_TRUE(set("label", "north")["ok"]);
    EXPECT_TRUE(set("target", "Rack/Tag")["ok"]);
    templ("crates/Small", R"({"name":"Small"})");
    // The template is asked for by its path under the templates, and the answer gives its name.
    EXPECT_EQ(set("spawn", "crates/Small")["value"], "Small");
    // The second record leaves out wait, so a record may be partial. The refused list further down
    // shows that an undeclared member such as speed is not accepted.
    EXPECT_TRUE(set("route", json::array({{{"at", {1, 2, 3}}, {"wait", 0.5}}, {{"at", {4, 5, 6}}}}))["ok"]);
    json p = probe("Crate[1]");
    EXPECT_EQ(p["label"], "north");
    EXPECT_EQ(p["target"], "Rack/Tag");
    ASSERT_EQ(p["route"].size(), 2u);
    EXPECT_EQ(p["route"][1]["at"], (json{4, 5, 6}));
    EXPECT_EQ(p["validated"], nullptr); // not a declared field
    // Five sets succeeded above (rate, label, target, spawn and route), each validating once.
    // Loading the scene added nothing to the count.
    EXPECT_EQ(rt->activeScene().roots()[1]->getComponent<DriverProbe>()->validated, 5);

    // The whole component is kept for comparison, so a refused set that touched some other field
    // would be caught too.
    const json before = probe("Crate[1]");
    struct Bad {
        const char* field;
        json value;
    };
    // In the first route the good record comes before the bad one, so a list written record by
    // record would already have changed the component. The spawn names climb out of the folder,
    // start at the root or hold an empty segment. For enabled, 0 does not stand in for false.
    const Bad bad[] = {
        {"count", "many"},
        {"rate", json::array()},
        {"target", "Rack/Nowhere"},
        {"route", json::array({{{"at", {9, 9, 9}}}, {{"at", "here"}}})}, // the second record is bad
        {"route", json::array({{{"speed", 1}}})},
        {"spawn", "../Yard"},
        {"spawn", "/etc/hostname"},
        {"spawn", "crates//Small"},
        {"colour", 1},
        {"enabled", 0},
    };
    for (const Bad& b : bad) {
        json a = set(b.field, b.value);
        EXPECT_FALSE(a["ok"]) << b.field << " " << b.value.dump();
        EXPECT_NE(a["error"].get<std::string>().find(b.field), std::string::npos) << a.dump();
        EXPECT_EQ(probe("Crate[1]"), before) << b.field << " " << b.value.dump();
    }

    // The flag is settable although reflect does not declare it.
    EXPECT_EQ(set("enabled", false)["value"], false);
    EXPECT_EQ(send({{"cmd", "get"}, {"path", "Crate[1]"}})["components"]["DriverProbe"]["enabled"], false);
}

TEST_F(DriverComponents, ColliderSizeTakesEffectAtOnce) {
    auto hit = Physics::raycast(Vec3(0), Vec3(0, 0, 1), 20);
    ASSERT_TRUE(hit);
    // The box is centred at z = 10 and its near face is met at 9.5, half of a depth of 1.
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
    ASSERT_TRUE(send({{"cmd", "set"},
                      {"path", "Crate"},
                      {"component", "BoxCollider"},
                      {"field", "size"},
                      {"value", {4, 4, 4}}})["ok"]);
    hit = Physics::raycast(Vec3(0), Vec3(0, 0, 1), 20); // no frame in between
    ASSERT_TRUE(hit);
    // With a depth of 4 the near face moves to 10 - 2 = 8.
    EXPECT_NEAR(hit->distance, 8.0f, 1e-3f);
}

TEST_F(DriverComponents, RigidbodySettingsTakeEffectAtOnce) {
    scene("Drop", R"({"objects":[{"name":"Ball","position":[0,10,0],
        "components":[{"type":"SphereCollider"},{"type":"Rigidbody"}]}]})");
    ASSERT_TRUE(send({{"cmd", "load"}, {"scene", "Drop"}})["ok"]);
    send({{"cmd", "step"}, {"frames", 10}});
    ASSERT_TRUE(send({{"cmd", "set"},
                      {"path", "Ball"},
                      {"component", "Rigidbody"},
                      {"field", "isKinematic"},
                      {"value", true}})["ok"]);
    const float held = send({{"cmd", "get"}, {"path", "Ball"}})["position"][1].get<float>();
    // Shows that the ball was falling before it was made kinematic; otherwise its rest during the
    // next 30 frames would prove nothing.
    EXPECT_LT(held, 10.0f);
    send({{"cmd", "step"}, {"frames", 30}});
    EXPECT_NEAR(send({{"cmd", "get"}, {"path", "Ball"}})["position"][1].get<float>(), held, 1e-4f);
}

// Requests that would hang the driver, poison the game's state or read files from elsewhere are
// refused with an error naming the member, and change nothing.
TEST_F(DriverComponents, AbsurdRequestsAreRefused) {
    // A value that no request below asks for, so a refused input that still wrote its move would
    // be seen at the end.
    input().move = Vec2(0.5f, 0);
    const long long frameBefore = rt->timeState().frame;
    struct Case {
        json request;
        const char* errorMentions;
    };
    // Some requests pair a good member with a bad one, such as a valid move with fireHeld 1, or
    // fill with debug: the good half must not be applied either. One second in steps of 0 would
    // never be reached, so delta has to be above zero.
    const Case cases[] = {
        {{{"cmd", "step"}, {"frames", 1e12}}, "frames"},
        {{{"cmd", "step"}, {"frames", 2000000}}, "frames"},
        {{{"cmd", "step"}, {"frames", -1}}, "frames"},
        {{{"cmd", "step"}, {"frames", 2.5}}, "frames"},
        {{{"cmd", "step"}, {"frames", "10"}}, "frames"},
        {{{"cmd", "step"}, {"seconds", 1e12}}, "seconds"},
        {{{"cmd", "step"}, {"seconds", 1}, {"delta", 0}}, "delta"},
        {{{"cmd", "step"}, {"frames", 1}, {"delta", 1e300}}, "delta"},
        {{{"cmd", "step"}, {"seconds", -1}}, "seconds"},
        {{{"cmd", "input"}, {"move", {1e300, 0}}}, "move"},
        {{{"cmd", "input"}, {"look", {0, 1e9}}}, "look"},
        {{{"cmd", "input"}, {"move", {1, 0}}, {"fireHeld", 1}}, "fireHeld"},
        {{{"cmd", "load"}, {"scene", "../Yard"}}, "scene"},
        {{{"cmd", "load"}, {"scene", "/etc/passwd"}}, "scene"},
        {{{"cmd", "load"}, {"scene", "templates/GameData"}}, "scene"},
        {{{"cmd", "load"}, {"scene", 12}}, "scene"},
        {{{"cmd", "get"}, {"path", 12}}, "path"},
        {{{"cmd", "timescale"}, {"value", "fast"}}, "value"},
        {{{"cmd", "timescale"}, {"value", 1e39}}, "value"}, // beyond a float: game time would be infinite
        {{{"cmd", "timescale"}, {"value", 100.5}}, "value"},
        {{{"cmd", "timescale"}, {"value", -0.5}}, "value"},
        {{{"cmd", "tap"}, {"x", "left"}, {"y", 10}}, "x"},
        {{{"cmd", "tap"}, {"x", 10}, {"y", 10}, {"frames", 0}}, "frames"},
        {{{"cmd", "tap"}, {"x", 1e300}, {"y", 10}}, "x"},
        {{{"cmd", "device"}, {"platform", 3}}, "platform"},
        {{{"cmd", "seed"}, {"value", "x"}}, "value"},
        {{{"cmd", "seed"}, {"value", -1}}, "value"},
        {{{"cmd", "ads.configure"}, {"videoSeconds", 1e300}}, "videoSeconds"},
        {{{"cmd", "ads.configure"}, {"fill", false}, {"debug", "yes"}}, "debug"},
    };
    for (const Case& c : cases) {
        json a = send(c.request);
        EXPECT_FALSE(a["ok"]) << c.request.dump();
        // A missing error becomes an empty string, so the check below reports it instead of an
        // exception ending the test.
        const std::string error = a.value("error", "");
        EXPECT_NE(error.find(c.errorMentions), std::string::npos) << c.request.dump() << " -> " << error;
        // The json library's own exception texts contain this prefix. Its absence shows that the
        // driver words the refusal itself.
        EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
    }
    EXPECT_EQ(rt->timeState().frame, frameBefore);
    EXPECT_EQ(input().move, Vec2(0.5f, 0));
    EXPECT_EQ(rt->activeScene().name(), "Yard");
    // Zero frames is the lowest count step accepts, while tap refuses zero.
    EXPECT_EQ(send({{"cmd", "step"}, {"frames", 0}})["frames"], 0);
}
