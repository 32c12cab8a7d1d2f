// Scene data a component needs is checked when the scene loads: declared choices and ranges as each
// field is read, then each component's own validate once references are resolved. A failure keeps
// the old scene and names the file, the object's path and the field.
#include "support/RuntimeFixture.h"

#include "engine/automation/Driver.h"
#include "engine/core/Reflection.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneManager.h"

#include <gmock/gmock.h>

#include <array>
#include <sstream>

using namespace engine;

namespace {

// One flash of a beacon's pattern.
struct Flash {
    float seconds = 1;
    int count = 1;
    static void reflect(Reflect<Flash>& r) {
        r.field("seconds", &Flash::seconds).range(0, 60, "s").field("count", &Flash::count).range(0, 10, "count");
    }
};

class Beacon : public Component {
  public:
    enum class Mode { Steady = 0, Blink = 2 };
    friend constexpr std::array<EnumChoice<Mode>, 2> enumChoices(Mode) {
        return {{{"Steady", Mode::Steady}, {"Blink", Mode::Blink}}};
    }
    Mode mode = Mode::Steady;
    std::string colour = "red";
    float brightness = 0.5f; // share of full brightness
    float reach = 10;
    Vec3 offset{0, 0, 0};
    std::vector<Flash> pattern;
    ObjectRef anchor;
    bool needsAnchor = false;
    static void reflect(Reflect<Beacon>& r) {
        r.field("mode", &Beacon::mode)
            .field("colour", &Beacon::colour)
            .choices({"red", "green"})
            .field("brightness", &Beacon::brightness)
            .range(0, 1)
            .field("reach", &Beacon::reach)
            .range(0, 20, "m")
            .field("offset", &Beacon::offset)
            .range(-1, 1, "m")
            .field("pattern", &Beacon::pattern)
            .field("anchor", &Beacon::anchor)
            .field("needsAnchor", &Beacon::needsAnchor);
    }

  protected:
    std::string validate() const override { return needsAnchor && !anchor ? "anchor: nothing to hang from" : ""; }
};

} // namespace

GSA_COMPONENT(Beacon);

class SetupChecks : public testing_support::RuntimeFixture {};

TEST_F(SetupChecks, BadSetUpFailsTheLoadNamingFileObjectAndField) {
    struct Case {
        const char* components;
        const char* expected;
    } cases[] = {
        {R"({"type":"Beacon","colour":"blue"})", "Mast/Lamp: Beacon.colour: \"blue\" is not one of red, green"},
        {R"({"type":"Beacon","brightness":1.5})", "Mast/Lamp: Beacon.brightness: 1.5 is not from 0 to 1"},
        {R"({"type":"Beacon","brightness":-0.1})", "Mast/Lamp: Beacon.brightness: -0.1 is not from 0 to 1"},
        {R"({"type":"Beacon","reach":20.5})", "Mast/Lamp: Beacon.reach: 20.5 is not from 0 to 20 m"},
        {R"({"type":"Beacon","offset":[0,-1.5,0]})", "Mast/Lamp: Beacon.offset: [1] -1.5 is not from -1 to 1 m"},
        {R"({"type":"Beacon","needsAnchor":true})", "Mast/Lamp: Beacon.anchor: nothing to hang from"},
        {R"({"type":"Beacon","mode":"Strobe"})", "Mast/Lamp: Beacon.mode: \"Strobe\" is not one of Steady, Blink"},
        {R"({"type":"Beacon","mode":1})", "Mast/Lamp: Beacon.mode: 1 is not one of Steady, Blink"},
        {R"({"type":"Beacon","needsAnchor":true,"anchor":"Gone"})", "Beacon.anchor: no object \"Gone\""},
    };
    scene("Good", R"({"objects":[{"name":"Kept"}]})");
    ASSERT_TRUE(rt->sceneManager().load("Good"));
    for (const Case& c : cases) {
        scene("Bad", std::string(R"({"objects":[{"name":"Mast","children":[{"name":"Lamp","components":[)") +
                         c.components + "]}]}]}");
        LogCapture log;
        EXPECT_FALSE(rt->sceneManager().load("Bad")) << c.components;
        ASSERT_FALSE(log.lines().empty());
        const std::string line = log.lines().back().text;
        EXPECT_THAT(line, ::testing::HasSubstr("Bad.json")) << line;
        EXPECT_THAT(line, ::testing::HasSubstr(c.expected)) << line;
        EXPECT_EQ(rt->activeScene().name(), "Good");
    }
}

// The edges of a range and every choice are allowed; a template copy is checked after the overrides
// of the file that places it, so an override may mend what the template leaves unset.
TEST_F(SetupChecks, AllowedValuesAndMendingOverridesLoad) {
    templ("lamp", R"({"name":"Lamp","components":[{"type":"Beacon","needsAnchor":true}]})");
    scene("Fine", R"({"objects":[
      {"name":"Pole"},
      {"name":"A","components":[{"type":"Beacon","colour":"green","brightness":0,"mode":"Blink"}]},
      {"name":"B","components":[{"type":"Beacon","brightness":1,"mode":2,"reach":20,"offset":[-1,1,0]}]},
      {"name":"Copy","template":"lamp","overrides":[{"type":"Beacon","anchor":"Pole"}]}]})");
    ASSERT_TRUE(rt->sceneManager().load("Fine"));
    EXPECT_EQ(rt->activeScene().findRoot("A")->getComponent<Beacon>()->mode, Beacon::Mode::Blink);
    EXPECT_EQ(rt->activeScene().findRoot("B")->getComponent<Beacon>()->mode, Beacon::Mode::Blink);
}

TEST_F(SetupChecks, TheDriversSetKeepsToTheChoicesAndRanges) {
    scene("Yard", R"({"objects":[{"name":"Lamp","components":[{"type":"Beacon"}]}]})");
    ASSERT_TRUE(rt->sceneManager().load("Yard"));
    Driver d(*rt);
    const auto set = [&](const char* field, const nlohmann::json& value) {
        return d.handle({{"cmd", "set"}, {"path", "Lamp"}, {"component", "Beacon"}, {"field", field}, {"value", value}});
    };
    EXPECT_FALSE(set("colour", "blue")["ok"]);
    EXPECT_FALSE(set("brightness", 2)["ok"]);
    const auto outside = set("offset", {0, 0, 3});
    EXPECT_FALSE(outside["ok"]);
    EXPECT_EQ(outside["error"], "\"value\": Beacon.offset: [2] 3 is not from -1 to 1 m");
    EXPECT_TRUE(set("colour", "green")["ok"]);
    const auto got = d.handle({{"cmd", "get"}, {"path", "Lamp"}})["components"]["Beacon"];
    EXPECT_EQ(got["colour"], "green");
    EXPECT_EQ(got["brightness"], 0.5);
    EXPECT_EQ(got["offset"], nlohmann::json({0, 0, 0})); // nothing clamped in
}

// One load names every problem of its file and the templates it places, each on a line of its own
// with the file, the object's path and the field, down to the entries of a list of records; the old
// scene stays.
TEST_F(SetupChecks, ALoadReportsEveryProblemAtOnce) {
    templ("lamp", R"({"name":"Lamp","components":[{"type":"Beacon","reach":-3}]})");
    scene("Good", R"({"objects":[{"name":"Kept"}]})");
    ASSERT_TRUE(rt->sceneManager().load("Good"));
    scene("Bad", R"({"objects":[
      {"name":"Mast","children":[{"name":"Lamp","components":[{"type":"Beacon","colour":"blue","glow":1}]}]},
      {"name":"Post","components":[{"type":"Beacon","anchor":"Gone","needsAnchor":true},{"type":"NoSuchPart"}]},
      {"name":"Fine","components":[{"type":"Beacon","brightness":0.2}]},
      {"name":"Signal","components":[{"type":"Beacon","pattern":[{"seconds":-1},{"count":11,"colour":1},{}]}]},
      {"name":"Left","template":"lamp"},
      {"name":"Right","template":"lamp"},
      {"name":"Pole","unknownKey":1,"size":2,"components":[{"type":"Beacon","needsAnchor":true}]}]})");
    LogCapture log;
    EXPECT_FALSE(rt->sceneManager().load("Bad"));
    EXPECT_EQ(rt->activeScene().name(), "Good");
    ASSERT_EQ(log.lines().size(), 1u);
    std::vector<std::string> lines;
    std::istringstream text(log.lines().back().text);
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    const std::string bad = (assets.path() / "scenes/Bad.json").string();
    const std::string lamp = (assets.path() / "scenes/templates/lamp.json").string();
    // The anchor that is not there is one problem, not two: the component's own check, which would
    // say the same again, is skipped. Both copies of the lamp share one problem of its file.
    EXPECT_THAT(lines, ::testing::ElementsAre(
                           "Scene \"Bad\" was not loaded: 11 problems:",
                           bad + ": Mast/Lamp: Beacon.colour: \"blue\" is not one of red, green",
                           bad + ": Mast/Lamp: Beacon: unknown field \"glow\"",
                           bad + ": Post: unknown component type \"NoSuchPart\"",
                           bad + ": Signal: Beacon.pattern: [0] seconds: -1 is not from 0 to 60 s",
                           bad + ": Signal: Beacon.pattern: [1] unknown field \"colour\"",
                           bad + ": Signal: Beacon.pattern: [1] count: 11 is not from 0 to 10 count",
                           lamp + ": Lamp: Beacon.reach: -3 is not from 0 to 20 m",
                           bad + ": Pole: unknown key \"size\"",
                           bad + ": Pole: unknown key \"unknownKey\"",
                           bad + ": Post: Beacon.anchor: no object \"Gone\"",
                           bad + ": Pole: Beacon.anchor: nothing to hang from"));
}

// A file with very many problems lists the first ones and counts the rest.
TEST_F(SetupChecks, AFileWithManyProblemsListsTheFirstAndCountsTheRest) {
    std::string objects;
    for (size_t i = 0; i < kMaxListedProblems + 7; ++i)
        objects += std::string(i ? "," : "") + R"({"name":"L)" + std::to_string(i) +
                   R"(","components":[{"type":"Beacon","brightness":2}]})";
    scene("Many", "{\"objects\":[" + objects + "]}");
    LogCapture log;
    EXPECT_FALSE(rt->sceneManager().load("Many"));
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string text = log.lines().back().text;
    EXPECT_THAT(text, ::testing::HasSubstr(std::to_string(kMaxListedProblems + 7) + " problems:\n"));
    EXPECT_THAT(text, ::testing::HasSubstr("L" + std::to_string(kMaxListedProblems - 1) + ": Beacon.brightness"));
    EXPECT_THAT(text, ::testing::Not(::testing::HasSubstr("L" + std::to_string(kMaxListedProblems) + ":")));
    EXPECT_THAT(text, ::testing::EndsWith("\nand 7 more"));
}
