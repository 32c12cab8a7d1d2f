// A start that cannot go on ends at once with a failing exit code and, last, one line saying why.
#include "support/GameProcess.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::StartsWith;

namespace {

// Trailing newlines go first: "a\nb\n" gives "b", where searching at once would give the empty
// text after the last newline. Text with no newline comes back whole, and empty text stays empty.
std::string lastLine(const std::string& text) {
    std::string t = text;
    while (!t.empty() && t.back() == '\n')
        t.pop_back();
    return t.substr(t.rfind('\n') == std::string::npos ? 0 : t.rfind('\n') + 1);
}

} // namespace

TEST(Startup, AStartThatCannotGoOnSaysWhyAndFails) {
    testing_support::TempDir assets, data;
    assets.write("scenes/Empty.json", R"({"objects":[]})");
    // Valid JSON that names an unregistered component type, so this scene fails while it is being
    // built, whereas "Missing" has no file at all.
    assets.write("scenes/Broken.json", R"({"objects":[{"name":"A","components":[{"type":"NoSuchThing"}]}]})");
    data.write("occupied", "a file, not a folder");
    const std::string shot = (data.path() / "shot.png").string();
    struct Case {
        std::vector<std::string> args;
        std::string reason;
    };
    // Nothing creates "nowhere". "occupied" is a plain file, so neither it nor a path below it can
    // serve as a folder.
    const std::string a = assets.str(), nowhere = (assets.path() / "nowhere").string(),
                      occupied = (data.path() / "occupied").string();
    const std::vector<Case> cases = {
        {{"--assets-dir", a, "--scene", "Missing"}, "the first scene \"Missing\" does not load: "},
        {{"--assets-dir", a, "--scene", "Broken"}, "the first scene \"Broken\" does not load: "},
        {{"--assets-dir", a, "--drive", "--scene", "Missing"}, "the first scene \"Missing\" does not load: "},
        {{"--assets-dir", nowhere, "--scene", "Empty"},
         "the assets folder \"" + nowhere + "\" holds no scenes/ folder"},
        {{"--assets-dir", a, "--scene", "Empty", "--data-dir", occupied}, "the data folder cannot be used: "},
        {{"--assets-dir", a, "--scene", "Empty", "--data-dir", occupied + "/below"},
         "the data folder cannot be used: "},
        {{"--assets-dir", a, "--scene", "Empty", "--screenshot", shot, "--frames", "2"},
         "--screenshot needs a display to draw on"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto run = testing_support::runGameBinary(args);
        EXPECT_EQ(run.exitCode, 1) << c.reason;
        // Only the start is compared, because the reasons that end in ": " are followed by details
        // the test leaves open.
        EXPECT_THAT(lastLine(run.err), StartsWith("granite-squad: " + c.reason));
    }
    EXPECT_FALSE(std::filesystem::exists(shot));
    // The counterpart that must succeed: the same assets folder with a sound scene and a usable
    // data folder exits with 0, so the failures above come from what each case changed.
    const auto good = testing_support::runGameBinary({"--headless", "--assets-dir", assets.str(), "--scene",
                                                      "Empty", "--frames", "3", "--data-dir", data.str()});
    EXPECT_EQ(good.exitCode, 0) << good.err;
}
