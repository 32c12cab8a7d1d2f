// The automation driver: its commands in process, and the game binary answering over a pipe.
#include "support/RuntimeFixture.h"

#include "engine/automation/Driver.h"
#include "engine/core/Reflection.h"
#include "engine/device/Device.h"

#include <gmock/gmock.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sys/wait.h>

using namespace engine;
using nlohmann::json;

namespace {

// Checks the automation driver at two levels: requests handled in process against a small scene of
// widgets, and the built game reading commands from its input and printing an answer per line.
// Counter is the target of the scene's button, so a press can be followed from the command through
// the binding to a field that get reads back. The fixture writes the scene but does not load it,
// so a test that needs it sends load first. The binary test runs the game twice on one data folder
// to see what outlives a process.
class Counter : public Component {
  public:
    int presses = 0;
    float rate = 1.5f;
    void Add() { ++presses; }
    static void reflect(Reflect<Counter>& r) {
        r.field("presses", &Counter::presses).field("rate", &Counter::rate).action("Add", &Counter::Add);
    }
};

} // namespace

GSA_COMPONENT(Counter);

class DriverCommands : public testing_support::RuntimeFixture {
  protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        // Go is the one button that can be pressed, and it leads to Logic's counter. Locked, Off
        // and Title each fail a press for a different reason.
        scene("Sample", R"({"objects":[
          {"name":"Canvas","children":[
            {"name":"Title","components":[{"type":"Text","text":"Hello"}]},
            {"name":"Volume","components":[{"type":"Slider","value":0.25}]},
            {"name":"Go","tag":"Play","components":[{"type":"Button","onClick":[
                {"target":"Logic","component":"Counter","method":"Add"}]}]},
            {"name":"Locked","components":[{"type":"Button","interactable":false}]},
            {"name":"Off","active":false,"components":[{"type":"Button"}]}]},
          {"name":"Logic","components":[{"type":"Counter"}]}]})");
    }
    json send(const json& j) { return Driver(*rt).handle(j); }
};

TEST_F(DriverCommands, LoadGetAndPress) {
    EXPECT_TRUE(send({{"cmd", "load"}, {"scene", "Sample"}})["ok"]);
    json title = send({{"cmd", "get"}, {"path", "Canvas/Title"}});
    EXPECT_TRUE(title["exists"]);
    EXPECT_TRUE(title["shown"]);
    EXPECT_EQ(title["text"], "Hello");
    EXPECT_FLOAT_EQ(send({{"cmd", "get"}, {"path", "Canvas/Volume"}})["value"].get<float>(), 0.25f);
    // The inactive Off is counted among the five.
    EXPECT_EQ(send({{"cmd", "get"}, {"path", "Canvas"}})["childCount"], 5);
    EXPECT_FALSE(send({{"cmd", "get"}, {"path", "Canvas/Nope"}})["exists"]);

    EXPECT_TRUE(send({{"cmd", "press"}, {"path", "Canvas/Go"}})["ok"]);
    json logic = send({{"cmd", "get"}, {"path", "Logic"}});
    // The press has already run the binding when it answers, so no step is needed before reading
    // the counter.
    EXPECT_EQ(logic["components"]["Counter"]["presses"], 1);
    // The scene gives no rate, so this is the default from the class.
    EXPECT_FLOAT_EQ(logic["components"]["Counter"]["rate"].get<float>(), 1.5f);

    // In turn: not interactable, inactive, no button at all, and no such object.
    for (const char* path : {"Canvas/Locked", "Canvas/Off", "Canvas/Title", "Nowhere"}) {
        json r = send({{"cmd", "press"}, {"path", path}});
        EXPECT_FALSE(r["ok"]) << path;
        EXPECT_FALSE(r["error"].get<std::string>().empty());
    }
    EXPECT_EQ(send({{"cmd", "get"}, {"path", "Logic"}})["components"]["Counter"]["presses"], 1);
}

// Widgets add their own members to "get"; an object without the widget has none of them.
TEST_F(DriverCommands, GetTellsEachWidgetsOwnMembers) {
    ASSERT_TRUE(send({{"cmd", "load"}, {"scene", "Sample"}})["ok"]);
    const struct {
        const char* path;
        json members; // the widget members expected, and no others
    } cases[] = {
        {"Canvas/Title", {{"text", "Hello"}}},
        {"Canvas/Volume", {{"value", 0.25}}},
        {"Canvas/Go", {{"interactable", true}}},
        {"Canvas/Locked", {{"interactable", false}}},
        {"Logic", json::object()},
    };
    for (const auto& c : cases) {
        const json got = send({{"cmd", "get"}, {"path", c.path}});
        for (const char* member : {"text", "value", "interactable"}) {
            // Compared in both directions, and fatal: the json values are const here, and indexing
            // a const json with a missing key is not allowed, so both sides must hold the member
            // before the next lines read it.
            ASSERT_EQ(got.contains(member), c.members.contains(member)) << c.path << " " << member;
            if (got.contains(member)) {
                EXPECT_EQ(got[member], c.members[member]) << c.path << " " << member;
            }
        }
    }
}

TEST_F(DriverCommands, StepPrefsLogAndErrors) {
    json step = send({{"cmd", "step"}, {"frames", 3}});
    EXPECT_EQ(step["frames"], 3);
    // Three frames of 1/60 s make 0.05 s. In the same way, half a second below takes 30 frames.
    EXPECT_NEAR(step["time"].get<double>(), 0.05, 1e-9);
    EXPECT_EQ(send({{"cmd", "step"}, {"seconds", 0.5}})["frames"], 30);

    EXPECT_TRUE(send({{"cmd", "prefs.set"}, {"key", "GameCash"}, {"type", "int"}, {"value", 900}})["ok"]);
    EXPECT_EQ(send({{"cmd", "prefs.get"}, {"key", "GameCash"}, {"type", "int"}})["value"], 900);
    EXPECT_TRUE(send({{"cmd", "prefs.has"}, {"key", "GameCash"}})["has"]);
    EXPECT_FALSE(send({{"cmd", "prefs.has"}, {"key", "Other"}})["has"]);
    // The key was never stored, so the given default comes back, still as text with its leading
    // zero.
    EXPECT_EQ(
        send({{"cmd", "prefs.get"}, {"key", "LevelToPlay"}, {"type", "string"}, {"default", "01"}})["value"],
        "01");

    // Empties the log of lines left by the setup, so the warning below is the only one. The log
    // command empties it as well, which is why asking a second time gives nothing.
    Log::drain();
    Log::warning("careful");
    json log = send({{"cmd", "log"}});
    ASSERT_EQ(log["lines"].size(), 1u);
    EXPECT_EQ(log["lines"][0]["level"], "warning");
    EXPECT_EQ(log["lines"][0]["text"], "careful");
    EXPECT_TRUE(send({{"cmd", "log"}})["lines"].empty());

    EXPECT_FALSE(send({{"cmd", "fly"}})["ok"]);
    EXPECT_FALSE(send({{"cmd", "load"}, {"scene", "Missing"}})["ok"]);
    EXPECT_FALSE(send({{"cmd", "prefs.set"}, {"key", "k"}, {"type", "int"}, {"value", "text"}})["ok"]);
    // handleLine takes raw text, so unlike handle it has to answer for input that is not JSON at
    // all.
    EXPECT_EQ(json::parse(Driver(*rt).handleLine("{broken")),
              (json{{"ok", false}, {"error", "not valid JSON"}}));
}

// Runs the game binary under the driver with the given input and returns its answer lines.
static std::vector<json> runGame(const std::string& args, const std::string& input) {
    testing_support::TempDir dir;
    // popen in read mode only connects the game's output, so the commands reach it through a file
    // that the shell redirects to its input.
    dir.write("in.txt", input);
    const std::string cmd = std::string(GSA_TEST_BIN_DIR) + "/granite-squad --headless --drive " + args +
                            " < " + (dir.path() / "in.txt").string();
    std::vector<json> out;
    FILE* p = popen(cmd.c_str(), "r");
    // No process gives an empty list, which the callers' checks on the number of answers turn into
    // a failure.
    if (!p) return out;
    // An answer has to fit in 65535 characters; a longer line would arrive in pieces, each counted
    // as an answer.
    std::array<char, 65536> buf{};
    // Parsing runs with exceptions off, so a line that is not JSON becomes a discarded value and
    // still counts towards the total.
    while (fgets(buf.data(), buf.size(), p))
        out.push_back(json::parse(buf.data(), nullptr, false));
    // Waits for the game to end, so a first run is finished before a second one opens the same
    // data folder.
    pclose(p);
    return out;
}

TEST(DriverBinary, AnswersOneLinePerCommand) {
    testing_support::TempDir data;
    auto answers = runGame("--data-dir " + data.str() + " --seed 7",
                           R"({"cmd":"load","scene":"Splash"})"
                           "\n"
                           R"({"cmd":"get","path":"GameData"})"
                           "\n"
                           R"({"cmd":"step","frames":2})"
                           "\n"
                           R"({"cmd":"prefs.set","key":"k","type":"string","value":"v"})"
                           "\n"
                           R"({"cmd":"nonsense"})"
                           "\n"
                           R"({"cmd":"quit"})"
                           "\n"
                           R"({"cmd":"step"})"
                           "\n");
    // Seven commands went in. The unknown one gets an error without ending the session, and quit
    // is itself answered before the game stops.
    ASSERT_EQ(answers.size(), 6u); // nothing after quit
    EXPECT_TRUE(answers[0]["ok"]);
    EXPECT_TRUE(answers[1]["exists"]);
    EXPECT_EQ(answers[1]["components"]["GameData"]["allLevelInformation"].size(), 20u);
    EXPECT_EQ(answers[2]["frames"], 2);
    EXPECT_TRUE(answers[3]["ok"]);
    EXPECT_FALSE(answers[4]["ok"]);
    EXPECT_TRUE(answers[5]["ok"]);

    // Sends no quit: the game also ends when its input does.
    auto again = runGame("--data-dir " + data.str(), R"({"cmd":"prefs.get","key":"k","type":"string"})"
                                                     "\n");
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0]["value"], "v"); // saved across runs
}

TEST_F(DriverCommands, DeviceSettingsAndOpenedAddresses) {
    // The list of opened addresses belongs to Device and not to the fixture's runtime, so entries
    // from earlier tests could still be there.
    Device::clearOpenedUrls();
    json d = send({{"cmd", "device"}, {"platform", "ios"}, {"reachability", "none"}});
    // The request uses a short word, and the answer gives the name Device has for that platform.
    EXPECT_EQ(d["platform"], Device::name(DevicePlatform::IPhonePlayer));
    EXPECT_EQ(d["reachability"], Device::name(NetworkReachability::NotReachable));
    EXPECT_FALSE(send({{"cmd", "device"}, {"platform", "symbian"}})["ok"]);
    for (const char* o : {"portraitUpsideDown", "landscapeRight", "landscapeLeft", "portrait"})
        EXPECT_EQ(send({{"cmd", "device"}, {"orientation", o}})["orientation"], o);
    EXPECT_FALSE(send({{"cmd", "device"}, {"orientation", "sideways"}})["ok"]);
    Device::openUrl("https://example.com/game");
    Device::openUrl("javascript:alert(1)");
    // Addresses are listed as they were given, in the order they were opened.
    EXPECT_EQ(send({{"cmd", "urls"}})["urls"], (json{"https://example.com/game", "javascript:alert(1)"}));
}
