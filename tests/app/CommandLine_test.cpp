// The game's command line, through the real binary: every flag is known and every value checked
// before anything starts, and --help lists every flag the subsystems declared.
#include "support/GameProcess.h"
#include "support/TempDir.h"

#include "engine/core/CommandFlags.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::HasSubstr;
using testing::MatchesRegex;
using testing_support::runGameBinary;

namespace {

// One command line the game must refuse. `error` leaves out the program name in front and the
// final newline, which the test adds.
struct BadLine {
    std::vector<std::string> args;
    std::string error;
};

// GoogleTest finds this by argument type when it prints a parameter, so a failing case shows its
// arguments instead of raw bytes. It has to stay in BadLine's namespace to be found.
void PrintTo(const BadLine& c, std::ostream* os) {
    for (const auto& a : c.args)
        *os << a << ' ';
}

class RefusedCommandLine : public testing::TestWithParam<BadLine> {};

} // namespace

TEST_P(RefusedCommandLine, ExitsWithOneLineNamingTheFlag) {
    auto args = GetParam().args;
    // Goes after the case's own arguments, which matters for the lone "--frames": the next
    // argument is then "--headless", and it must be refused as a value, not swallowed.
    args.push_back("--headless");
    const auto run = runGameBinary(args);
    EXPECT_EQ(run.exitCode, 2);
    // Compares the whole text, so a second line or a stray log message on stderr fails the case.
    EXPECT_EQ(run.err, "granite-squad: " + GetParam().error + "\n");
    EXPECT_EQ(run.out, "");
}

// The cases run from unknown names through malformed and out-of-range values to missing, unwanted
// and repeated ones. "1e3" and "12abc" show that a whole number is read to its end, and
// 99999999999 must give a range error instead of wrapping. "-2" counts as a value despite its
// dash, while "--frames" after "--scene" does not. The last case holds both ways of writing a flag
// to be the same flag.
INSTANTIATE_TEST_SUITE_P(
    Flags, RefusedCommandLine,
    testing::Values(
        BadLine{{"--bogus"}, "unknown flag --bogus (did you mean --help?)"},
        BadLine{{"--Frames", "3"}, "unknown flag --Frames (did you mean --frames?)"},
        BadLine{{"--audi=off"}, "unknown flag --audi (did you mean --audio?)"},
        BadLine{{"-frames", "3"}, "unknown flag -frames (did you mean --frames?)"},
        BadLine{{"stray"}, "unexpected argument \"stray\" (flags start with --)"},
        BadLine{{"--audio", "maybe"}, "--audio: \"maybe\" is not one of on, off"},
        BadLine{{"--frames", "1e3"}, "--frames: \"1e3\" is not a whole number"},
        BadLine{{"--frames", "-2"}, "--frames: \"-2\" is outside 0 to 2147483647"},
        BadLine{{"--frames", "99999999999"}, "--frames: \"99999999999\" is outside 0 to 2147483647"},
        BadLine{{"--seed", "12abc"}, "--seed: \"12abc\" is not a whole number"},
        BadLine{{"--frame-delta", "nan"}, "--frame-delta: \"nan\" is not a number"},
        BadLine{{"--frame-delta", "0"}, "--frame-delta: \"0\" is outside 1e-06 to 1"},
        BadLine{{"--ad-video-seconds", "1e400"}, "--ad-video-seconds: \"1e400\" is not a number"},
        BadLine{{"--ad-fill", "banner,videos"},
                "--ad-fill: \"videos\" is not an advert format (banner, interstitial, rewarded)"},
        BadLine{{"--platform", "windows"}, "--platform: \"windows\" is not one of android, ios, desktop"},
        BadLine{{"--frames"}, "--frames needs a value (N)"},
        BadLine{{"--scene", "--frames", "3"}, "--scene needs a value (NAME)"},
        BadLine{{"--scene="}, "--scene needs a value (NAME)"},
        BadLine{{"--drive=yes"}, "--drive takes no value"},
        BadLine{{"--scene", "A", "--scene=B"}, "--scene is given twice"}));

// Checks the help text against the flags registered in this test binary, so a newly registered
// flag is covered without an edit here. Each of them must also be known to the game binary.
TEST(CommandLine, HelpListsEveryFlagWithItsDefault) {
    const auto run = runGameBinary({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    for (const char* own :
         {"--help", "--version", "--headless", "--drive", "--data-dir DIR", "--assets-dir DIR",
          "--scene NAME", "--seed N", "--frame-delta S", "--frames N", "--screenshot FILE", "--portrait"})
        EXPECT_THAT(run.out, HasSubstr(own));
    // The subsystems' own flags, with their defaults ("--audio on|off ... (default: on)").
    const auto flags = engine::registeredFlags();
    // These two guard the loop below, which would pass without checking anything if the registry
    // were empty.
    ASSERT_THAT(flags, testing::Contains(testing::Field(&engine::Flag::name, "audio")));
    ASSERT_THAT(flags, testing::Contains(testing::Field(&engine::Flag::name, "ad-fill")));
    for (const auto& f : flags) {
        const std::string head = "--" + f.name + (f.takesValue() ? " " + f.valueName : "");
        const auto at = run.out.find(head);
        // Fatal, because the substr below would throw if it were given npos as its start.
        ASSERT_NE(at, std::string::npos) << head;
        // An entry ends where the next line starts with two spaces and "--". For the last entry
        // find returns npos, and npos - at is still more than what remains, so substr takes the
        // rest.
        const std::string entry = run.out.substr(at, run.out.find("\n  --", at) - at);
        EXPECT_THAT(entry, HasSubstr(f.help));
        if (!f.defaultValue.empty()) {
            EXPECT_THAT(entry, HasSubstr("(default: " + f.defaultValue + ")"));
        }
    }
}

TEST(CommandLine, VersionPrintsTheVersion) {
    const auto run = runGameBinary({"--version"});
    EXPECT_EQ(run.exitCode, 0);
    // The pattern has to match the entire output: "granite-squad 1.2.3" and a newline pass, any
    // extra text fails.
    EXPECT_THAT(run.out, MatchesRegex("granite-squad [0-9]+\\.[0-9]+\\.[0-9]+\n"));
}

// Mixes "--flag value", "--flag=value" and bare switches in one line. --autoplay and --touch-mouse
// are each followed by another flag, so they must parse without taking a value.
TEST(CommandLine, GoodFlagsInBothFormsRun) {
    testing_support::TempDir assets, data;
    // One named object is enough of a scene to load by name, and the temporary directories give
    // the run its own assets and data.
    assets.write("scenes/Empty.json", R"({"objects":[{"name":"Thing"}]})");
    const auto run = runGameBinary({"--headless",
                                    "--assets-dir",
                                    assets.str(),
                                    "--data-dir=" + data.str(),
                                    "--scene",
                                    "Empty",
                                    "--frames=3",
                                    "--seed",
                                    "42",
                                    "--frame-delta",
                                    "0.02",
                                    "--audio",
                                    "off",
                                    "--ad-fill=banner,rewarded",
                                    "--ad-video-seconds",
                                    "2.5",
                                    "--autoplay",
                                    "--touch-mouse",
                                    "--platform",
                                    "ios"});
    // The error text is attached so that a refused flag shows up in the failure message.
    EXPECT_EQ(run.exitCode, 0) << run.err;
}
