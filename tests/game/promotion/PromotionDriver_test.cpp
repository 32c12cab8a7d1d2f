// The cross-promotion through the real game and its automation driver, by the names a script uses:
// objects, components, fields, operations, preference keys and log lines.
#include "support/GameProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

using nlohmann::json;

namespace {

// The test plays a whole script against the real game binary in one go. drive writes the commands
// as JSON lines, adds a quit, and parses each output line as one answer. Answers come back in
// command order, so the test addresses them by position. All input is handed over at once, so no
// command can depend on an earlier answer. The promotion server is an address where no catalogue
// can be read, which puts the fallbacks to the test.
std::vector<json> drive(const std::vector<json>& commands, const std::string& dataDir) {
    std::string input;
    // dump() without an indent writes no line breaks, so each command stays on a line of its own.
    for (const json& c : commands)
        input += c.dump() + "\n";
    input += R"({"cmd":"quit"})"
             "\n";
    const auto run = testing_support::runGameBinary(
        {"--headless", "--drive", "--data-dir", dataDir, "--promotion-server", "http://127.0.0.1:9"},
        {input});
    // A fatal ASSERT cannot be used in a function that returns a value. The run's error output
    // goes into the message, as the answers alone may not explain a failure.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::vector<json> answers;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
        answers.push_back(json::parse(line));
    return answers;
}

// Both level and text must match exactly; part of a line is not enough.
bool logged(const json& logAnswer, const std::string& level, const std::string& text) {
    for (const json& l : logAnswer["lines"])
        if (l["level"] == level && l["text"] == text) return true;
    return false;
}

TEST(PromotionDriver, ScriptsReachThePromotionByItsNames) {
    testing_support::TempDir data;
    // The checks below use positions in this list: a[5] is the log, a[9] and a[13] the canvas
    // before and after the taps. A command added in the middle shifts all the later ones.
    const auto a = drive(
        {
            {{"cmd", "load"}, {"scene", "Menu"}},
            {{"cmd", "step"}, {"frames", 3}},
            {{"cmd", "find"}, {"component", "CheckForUpdate"}},
            {{"cmd", "get"}, {"path", "CheckForUpdate"}},
            {{"cmd", "call"},
             {"path", "CheckForUpdate"},
             {"component", "CheckForUpdate"},
             {"op", "UpdateGameInfoForUsing"}},
            {{"cmd", "log"}},
            {{"cmd", "device"}, {"orientation", "portraitUpsideDown"}},
            {{"cmd", "call"}, {"path", "CrossPromotion"}, {"component", "CrossPromotion"}, {"op", "ShowAd"}},
            {{"cmd", "step"}, {"frames", 1}},
            {{"cmd", "get"}, {"path", "CanvasCrossPromotion"}},
            {{"cmd", "tap"}, {"x", 20}, {"y", 20}},
            {{"cmd", "tap"}, {"x", 640}, {"y", 360}},
            {{"cmd", "step"}, {"frames", 1}},
            {{"cmd", "get"}, {"path", "CanvasCrossPromotion"}},
            {{"cmd", "prefs.get"}, {"key", "FG_Ad_Url"}, {"type", "string"}},
            {{"cmd", "find"}, {"component", "MoreGames"}},
            {{"cmd", "urls"}},
        },
        data.str());
    // 17 commands and the quit that drive adds. It is an ASSERT because the indexing below would
    // otherwise run past a short list.
    ASSERT_EQ(a.size(), 18u);
    for (const json& answer : a)
        EXPECT_TRUE(answer["ok"]) << answer.dump();

    EXPECT_EQ(a[2]["paths"], json::array({"CheckForUpdate"}));
    const json fetcher = a[3]["components"]["CheckForUpdate"];
    // The address is the server given on the command line, the game's folder and the Android file
    // name.
    EXPECT_EQ(fetcher["file"], "http://127.0.0.1:9/GamesData/Zorvat/Zorvat-android-ads.txt");
    EXPECT_EQ(fetcher["downloadImageAgain"], false);
    EXPECT_EQ(fetcher["allGamesInfo"]["gameInfo"], nullptr);
    EXPECT_EQ(fetcher["gameInfoToUse"]["version"], 0);
    // No catalogue could be read: the selection's failure is a log line, and the game goes on.
    EXPECT_TRUE(logged(a[5], "info", "No promotion catalogue has been read in this run"));

    // Upside down is laid out as landscape.
    EXPECT_EQ(a[9]["components"]["CanvasScaler"]["referenceResolution"], json::array({1280.0, 800.0}));
    EXPECT_EQ(a[9]["children"], json::array({"FG_BG", "FG"}));
    // The two taps tell the parts of the canvas apart: the one near the corner lands on the
    // background, the other on the graphic.
    EXPECT_EQ(a[10]["hit"], "CanvasCrossPromotion/FG_BG");
    EXPECT_EQ(a[11]["hit"], "CanvasCrossPromotion/FG");
    EXPECT_EQ(a[13]["exists"], false);
    // Nothing cached: the graphic opened the makers' developer page.
    const std::string developerPage = a[14]["value"];
    EXPECT_NE(developerPage.find("/store/apps/developer?id="), std::string::npos) << developerPage;
    // Exactly one link was opened, so the tap on the background opened none, and it is the link
    // kept under FG_Ad_Url.
    EXPECT_EQ(a[16]["urls"], json::array({developerPage}));
    EXPECT_EQ(a[15]["paths"].size(), 1u);
}

} // namespace
