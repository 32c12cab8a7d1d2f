// The driver's preference commands: values are stored as given or refused with the member named,
// and a set that is not saved answers ok:false with the reason.
#include "support/GameProcess.h"
#include "support/RuntimeFixture.h"

#include "engine/automation/Driver.h"
#include "engine/prefs/Prefs.h"

#include <gmock/gmock.h>

using nlohmann::json;
using testing::HasSubstr;

namespace {

// Drives the preference commands through a driver in process, then once through the game binary.
// Values are set and read back by key, and refused ones are checked for both the error text and
// the absence of a stored value. The last two tests look at the disk: one puts a file where the
// data folder belongs so that saving fails, the other checks that a run without a data folder
// writes nothing under the player's home.
class PrefsCommands : public testing_support::RuntimeFixture {
  protected:
    json send(const json& request) { return engine::Driver(*rt).handle(request); }
};

// Holds only the members under test; the loop adds the command and the key. The error is a
// fragment the answer must contain, not the whole text.
struct RefusedSet {
    json request;
    std::string error;
};

} // namespace

TEST_F(PrefsCommands, StoresEachKindAsGiven) {
    // This and the next set are the two ends of a 32-bit int, both still accepted.
    EXPECT_TRUE(send({{"cmd", "prefs.set"}, {"key", "Cash"}, {"type", "int"}, {"value", 2147483647}})["ok"]);
    EXPECT_TRUE(
        send({{"cmd", "prefs.set"}, {"key", "Debt"}, {"type", "int"}, {"value", -2147483648LL}})["ok"]);
    // Written as a fraction but whole in value, so it is stored as 3, while 1.9 is refused below.
    EXPECT_TRUE(send({{"cmd", "prefs.set"}, {"key", "Whole"}, {"type", "int"}, {"value", 3.0}})["ok"]);
    EXPECT_TRUE(send({{"cmd", "prefs.set"}, {"key", "Volume"}, {"type", "float"}, {"value", 0.25}})["ok"]);
    EXPECT_TRUE(send({{"cmd", "prefs.set"}, {"key", "Level"}, {"type", "string"}, {"value", "07"}})["ok"]);
    // Without a type, get reads an int.
    EXPECT_EQ(send({{"cmd", "prefs.get"}, {"key", "Cash"}})["value"], 2147483647);
    EXPECT_EQ(send({{"cmd", "prefs.get"}, {"key", "Debt"}})["value"], -2147483648LL);
    EXPECT_EQ(send({{"cmd", "prefs.get"}, {"key", "Whole"}})["value"], 3);
    EXPECT_EQ(send({{"cmd", "prefs.get"}, {"key", "Volume"}, {"type", "float"}})["value"], 0.25);
    EXPECT_EQ(send({{"cmd", "prefs.get"}, {"key", "Level"}, {"type", "string"}})["value"], "07");
    EXPECT_EQ(send({{"cmd", "prefs.get"}, {"key", "None"}, {"default", 4}})["value"], 4);
}

TEST_F(PrefsCommands, NarrowingAndNonFiniteValuesAreRefusedNamingTheMember) {
    // The integer cases fail for different reasons: too large, too small, not whole, or text. Cut
    // down to 32 bits, the largest unsigned 64-bit value would turn into -1. A flag is not taken
    // as a number here.
    const std::vector<RefusedSet> cases = {
        {{{"type", "int"}, {"value", 3000000000LL}}, "\"value\" must be a whole number"},
        {{{"type", "int"}, {"value", 18446744073709551615ULL}}, "\"value\" must be a whole number"},
        {{{"type", "int"}, {"value", -1e10}}, "\"value\" must be a whole number"},
        {{{"type", "int"}, {"value", 1.9}}, "\"value\" must be a whole number"},
        {{{"type", "int"}, {"value", "12"}}, "\"value\" must be a whole number"},
        {{{"type", "float"}, {"value", 1e300}}, "\"value\" is beyond a float's range"},
        {{{"type", "float"}, {"value", -1e39}}, "\"value\" is beyond a float's range"},
        {{{"type", "float"}, {"value", true}}, "\"value\" must be a number"},
        {{{"type", "string"}, {"value", 5}}, "\"value\" must be a string"},
        {{{"type", "double"}, {"value", 5}}, "\"type\" must be int, float or string"},
        {{{"type", "int"}}, "missing \"value\""},
    };
    for (const auto& c : cases) {
        json request = c.request;
        request["cmd"] = "prefs.set";
        request["key"] = "Cash";
        const json answer = send(request);
        EXPECT_FALSE(answer["ok"]) << request;
        EXPECT_THAT(answer.value("error", ""), HasSubstr(c.error)) << request;
    }
    // The refused sets shared the key Cash, so this one look covers them all.
    EXPECT_FALSE(send({{"cmd", "prefs.get"}, {"key", "Cash"}})["has"]) << "a refused value was stored";
    EXPECT_THAT(send({{"cmd", "prefs.set"}, {"key", 7}, {"value", 1}})["error"], HasSubstr("\"key\""));
    // The type is left out, so the default must be a whole number too.
    EXPECT_THAT(send({{"cmd", "prefs.get"}, {"key", "Cash"}, {"default", 0.5}})["error"],
                HasSubstr("\"default\""));
}

TEST_F(PrefsCommands, ASetThatIsNotSavedAnswersWhy) {
    // The fixture's runtime is ended before another is started on a different data folder.
    rt.reset();
    // A folder cannot be made where a file of that name already sits, so saving has to fail.
    data.write("blocked", "a file where the data folder should be");
    startRuntime({.dataDir = (data.path() / "blocked").string()});
    const json answer = send({{"cmd", "prefs.set"}, {"key", "Cash"}, {"type", "int"}, {"value", 5}});
    EXPECT_FALSE(answer["ok"]);
    EXPECT_THAT(answer["error"], HasSubstr("not saved"));
    EXPECT_THAT(answer["error"], HasSubstr("blocked"));
    // The failed save does not undo the set: the value stays readable in memory.
    EXPECT_EQ(send({{"cmd", "prefs.get"}, {"key", "Cash"}})["value"], 5) << "kept for this run";
}

TEST(PrefsBinary, AHeadlessRunWithoutADataFolderLeavesThePlayersAlone) {
    testing_support::TempDir home;
    // Both variables point into the temporary folder, so a stray write to the player's usual
    // places would land where the loop below finds it.
    const auto run = testing_support::runGameBinary(
        {"--headless", "--drive"},
        {R"({"cmd":"prefs.set","key":"GameCash","type":"int","value":77})"
         "\n"
         R"({"cmd":"prefs.get","key":"GameCash"})"
         "\n",
         {{"HOME", home.str()}, {"XDG_DATA_HOME", (home.path() / "data").string()}}});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The value can still be read back within the run, although nothing is written.
    EXPECT_THAT(run.out, HasSubstr(R"("value":77)"));
    for (const auto& e : std::filesystem::recursive_directory_iterator(home.path()))
        ADD_FAILURE() << "written into the player's folders: " << e.path();
}
