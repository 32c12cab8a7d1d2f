// Scene data that must fail to load with a clear error, never crash or stall, and leave the old
// scene in place: templates that include themselves, runaway nesting, huge files, broken text.
#include "support/RuntimeFixture.h"

#include "engine/core/Objects.h"
#include "engine/core/Reflection.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneManager.h"

#include <gmock/gmock.h>

#include <filesystem>

using namespace engine;
using ::testing::HasSubstr;

namespace {

// {"name":"Level0","children":[{"name":"Level1","children":[...]}]} nested `depth` objects deep.
std::string nested(int depth, const std::string& innermost = "{\"name\":\"Leaf\"}") {
    std::string s = innermost;
    // Builds from the inside out, and the innermost object counts as one level. With depth 3, i
    // runs 2 then 1, giving L1 around L2 around Leaf.
    for (int i = depth - 1; i > 0; --i)
        s = "{\"name\":\"L" + std::to_string(i) + "\",\"children\":[" + s + "]}";
    return s;
}

// Has one field for each kind of value whose conversion is tested: a reference, a signed and an
// unsigned integer, a float and a vector. The registered names reappear in load errors, as in
// "RefHolder.count".
class RefHolder : public Component {
  public:
    ObjectRef target;
    int count = 0;
    unsigned flags = 0;
    float rate = 0;
    Vec3 at{0, 0, 0};
    static void reflect(Reflect<RefHolder>& r) {
        r.field("target", &RefHolder::target)
            .field("count", &RefHolder::count)
            .field("flags", &RefHolder::flags)
            .field("rate", &RefHolder::rate)
            .field("at", &RefHolder::at);
    }
};

} // namespace

GSA_COMPONENT(RefHolder);

class BadSceneData : public testing_support::RuntimeFixture {
  protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        scene("Good", R"({"objects":[{"name":"Kept"}]})");
        // Good is the scene that every failed load must leave in place. If it does not load, the
        // tests mean nothing, so this is an assertion that stops the set-up.
        ASSERT_TRUE(rt->sceneManager().load("Good"));
    }
    // Loads a scene that must fail; returns its one error line.
    std::string failedLoad(const std::string& name) {
        LogCapture log;
        EXPECT_FALSE(rt->sceneManager().load(name)) << name;
        // Good has to be active before the call, so a test that has loaded another scene must load
        // Good again first.
        EXPECT_EQ(rt->activeScene().name(), "Good");
        EXPECT_NE(rt->activeScene().findRoot("Kept"), nullptr);
        // With nothing logged this is empty, and the caller's search for the expected text then
        // fails.
        return log.lines().empty() ? std::string() : log.lines().back().text;
    }
};

TEST_F(BadSceneData, TemplatesThatIncludeThemselvesNameTheChain) {
    // The templates to register, the scene that uses them, and the chain of names the error must
    // show.
    struct Case {
        std::vector<std::pair<std::string, std::string>> templates;
        const char* scene;
        const char* chain;
    };
    // In turn: a template that holds itself as a child, one that is nothing but itself, a loop
    // through two templates with a plain object between, and a loop through names with folders.
    // The last scene starts at rooms/Door, so the chain starts and ends there too.
    const Case cases[] = {
        {{{"Self", R"({"name":"Self","children":[{"template":"Self"}]})"}},
         R"({"objects":[{"template":"Self"}]})",
         "Self -> Self"},
        {{{"Loop", R"({"template":"Loop"})"}},
         R"({"objects":[{"name":"X","children":[{"template":"Loop"}]}]})",
         "Loop -> Loop"},
        {{{"A", R"({"name":"A","children":[{"template":"B"}]})"},
          {"B", R"({"name":"B","children":[{"name":"Deep","children":[{"template":"A"}]}]})"}},
         R"({"objects":[{"template":"A"}]})",
         "A -> B -> A"},
        {{{"rooms/Hall", R"({"name":"Hall","children":[{"template":"rooms/Door"}]})"},
          {"rooms/Door", R"({"name":"Door","children":[{"template":"rooms/Hall"}]})"}},
         R"({"objects":[{"template":"rooms/Door"}]})",
         "rooms/Door -> rooms/Hall -> rooms/Door"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Fresh template names per case: parsed templates are shared by name for the whole run.
        const std::string sceneName = "Looping" + std::to_string(n++);
        for (auto& [name, text] : c.templates)
            templ(name, text);
        scene(sceneName, c.scene);
        const std::string line = failedLoad(sceneName);
        EXPECT_THAT(line, HasSubstr("includes itself")) << line;
        EXPECT_THAT(line, HasSubstr(c.chain)) << line;
    }
    // A copy made while playing stops the same way.
    LogCapture log;
    // Self is still registered from the first case. Here the failure shows as a null result along
    // with the logged chain.
    EXPECT_EQ(instantiate(findTemplate("Self")), nullptr);
    ASSERT_FALSE(log.lines().empty());
    EXPECT_THAT(log.lines().back().text, HasSubstr("Self -> Self"));
}

TEST_F(BadSceneData, NestingHasALimitThatTemplatesCountTowards) {
    // The limit must stop this long before the bottom: the error speaks of 257 levels, the first
    // depth past the limit, not of 20000.
    scene("Deep", "{\"objects\":[" + nested(20000) + "]}");
    const std::string line = failedLoad("Deep");
    EXPECT_THAT(line, HasSubstr("Deep.json")) << line.substr(0, 200);
    EXPECT_THAT(line, HasSubstr("257 deep")) << line.substr(0, 200);

    // Exactly the limit still loads, which pins the boundary from the other side.
    scene("Fine", "{\"objects\":[" + nested(kMaxSceneDepth) + "]}");
    EXPECT_TRUE(rt->sceneManager().load("Fine"));

    // 200 levels of template under 100 levels of scene are 300 levels.
    templ("Tower", nested(200));
    // The template and the scene around it each stay below the limit alone, so this fails only if
    // depth is carried on into the template.
    scene("Stacked", "{\"objects\":[" + nested(100, R"({"template":"Tower"})") + "]}");
    // Fine is the active scene by now, and failedLoad expects Good.
    ASSERT_TRUE(rt->sceneManager().load("Good"));
    EXPECT_THAT(failedLoad("Stacked"), HasSubstr("257 deep"));
}

TEST_F(BadSceneData, FilesAboveTheSizeLimitAreNotRead) {
    scene("Huge", R"({"objects":[]})");
    // Grows the file to one byte over the limit without writing out its content. The filler is not
    // JSON, so a loader that parsed before checking the size would report a different error.
    std::filesystem::resize_file(assets.path() / "scenes/Huge.json", kMaxSceneFileBytes + 1);
    const std::string line = failedLoad("Huge");
    EXPECT_THAT(line, HasSubstr("Huge.json")) << line;
    EXPECT_THAT(line, HasSubstr("larger than the limit of 64 MiB")) << line;
}

TEST_F(BadSceneData, BrokenTextNamesLineAndColumn) {
    struct Case {
        const char* text;
        const char* position;
    };
    const Case cases[] = {
        {"not json", "line 1, column 2"},
        {"{\"objects\":[\n  {\"name\":\"A\",,}\n]}", "line 2, column 15"},
        {"{\"objects\":[\n\n  {\"name\":\"A\"}\n", "line 4, column 1"}, // ends inside the array
        {"", "line 1, column 1"},
    };
    for (const Case& c : cases) {
        // The same scene name gets new text each time, so every load has to read the file afresh.
        scene("Broken", c.text);
        const std::string line = failedLoad("Broken");
        EXPECT_THAT(line, HasSubstr("not valid JSON at " + std::string(c.position)))
            << c.text << " -> " << line;
    }
}

TEST_F(BadSceneData, SameNamedSiblingsLoadAndReferencesPickThemByIndex) {
    // Indexes count from 0, so Crate[1]/Lid[1] is the second Lid of the second Crate. The tag and
    // the different positions tell the twins apart.
    scene("Twins", R"({"objects":[
      {"name":"Crate","position":[1,0,0]},
      {"name":"Crate","position":[2,0,0],"children":[{"name":"Lid"},{"name":"Lid","tag":"Second"}]},
      {"name":"RefHolder","components":[{"type":"RefHolder","target":"Crate[1]/Lid[1]"}]}]})");
    ASSERT_TRUE(rt->sceneManager().load("Twins"));
    EXPECT_EQ(rt->activeScene().roots().size(), 3u);
    GameObject* second = rt->activeScene().roots()[1].get();
    EXPECT_EQ(second->findPath("Lid[1]")->tag(), "Second");
    // path() writes the index back, so its result names the same object that the reference in the
    // scene does.
    EXPECT_EQ(second->child(1)->path(), "Crate[1]/Lid[1]");
    EXPECT_EQ(rt->activeScene().findRoot("RefHolder")->getComponent<RefHolder>()->target, second->child(1));
}

// Numbers that do not fit their field would convert with undefined behaviour; they are errors.
TEST_F(BadSceneData, NumbersMustFitTheirField) {
    struct Case {
        const char* field;
        const char* value;
        bool loads;
    };
    // The edges are tested on the side that fits: -2147483648 for int, 4294967295 for unsigned and
    // 1e38 for float, whose limit is about 3.4e38. 7.0 passes as a whole number and 1.5 does not.
    // The vector has one bad part between two good ones, so each part must be checked.
    const Case cases[] = {
        {"count", "3000000000", false}, {"count", "-3000000000", false}, {"count", "1.5", false},
        {"count", "1e300", false},      {"count", "-2147483648", true},  {"count", "7.0", true},
        {"flags", "-1", false},         {"flags", "4294967295", true},   {"rate", "1e300", false},
        {"rate", "-1e39", false},       {"rate", "1e38", true},          {"at", "[0, 1e300, 0]", false},
    };
    for (const Case& c : cases) {
        // Puts the case's value in unquoted, so it is read as a number or array: count with 1.5
        // ends the text with "count":1.5}]}]}.
        const std::string text = R"j({"objects":[{"name":"A","components":[{"type":"RefHolder",")j" +
                                 std::string(c.field) + "\":" + c.value + "}]}]}";
        scene("Numbers", text);
        if (c.loads) {
            EXPECT_TRUE(rt->sceneManager().load("Numbers")) << c.field << " " << c.value;
            // Puts Good back as the active scene, which the next failing case relies on.
            ASSERT_TRUE(rt->sceneManager().load("Good"));
        } else {
            // The error must name both the component and the field, so that a scene's author can
            // find the number.
            EXPECT_THAT(failedLoad("Numbers"), HasSubstr(std::string("RefHolder.") + c.field)) << c.value;
        }
    }
}
