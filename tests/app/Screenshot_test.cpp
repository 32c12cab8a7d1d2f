// --screenshot through the real binary in a window (a private Xvfb): a run that wrote no file
// fails and says why.
#include "engine/render/XvfbServer.h"
#include "support/GameProcess.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::HasSubstr;

TEST(Screenshot, ARunThatWritesNoFileFailsAndSaysWhy) {
    if (!testing_support::XvfbServer::installed()) GTEST_SKIP() << "Xvfb is not installed";
    testing_support::XvfbServer xvfb;
    ASSERT_TRUE(xvfb.start());
    testing_support::TempDir out;
    const std::string written = (out.path() / "shot.png").string(), late = (out.path() / "late.png").string(),
                      nowhere = (out.path() / "no-such-folder" / "shot.png").string();
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string said; // the last line on standard error contains it
    };
    const std::vector<Case> cases = {
        {{"--scene", "RenderSample", "--screenshot", written, "--frames", "2"}, 0, ""},
        {{"--scene", "RenderSample", "--screenshot", nowhere, "--frames", "2"},
         1,
         "no screenshot written to " + nowhere + ": it could not be written"},
        // The menu's quit prompt, answered "Yes", ends the game a few frames in, long before this one.
        {{"--scene", "Menu", "--press-buttons", "Canvas/MainMenu/TopBar/Quit;+2;Canvas/ExitScreen/Yes",
          "--screenshot", late, "--frames", "1000000"},
         1,
         "no screenshot written to " + late + ": the game ended at frame "},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--audio", "off", "--data-dir", (out.path() / "data").string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto run = testing_support::runGameBinary(args);
        EXPECT_EQ(run.exitCode, c.exitCode) << testing::PrintToString(c.args) << "\n" << run.err;
        if (!c.said.empty()) {
            EXPECT_THAT(run.err, HasSubstr("granite-squad: " + c.said));
        }
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(written));
    EXPECT_FALSE(std::filesystem::exists(late));
}
