// An installed game runs from its prefix: it finds its scenes and assets beside its executable, and
// the generated data is installed as files, not as links into a build.
#include "support/GameProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace fs = std::filesystem;

TEST(Install, TheInstalledGameRunsFromItsPrefix) {
    testing_support::TempDir prefix;
    const std::string install = "cmake --install \"" + std::string(GSA_BUILD_ROOT) + "\" --prefix \"" +
                                prefix.str() + "\" --strip > \"" + (prefix.path() / "install.log").string() +
                                "\" 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0) << "cmake --install failed";
    const fs::path data = prefix.path() / "share" / "granite-squad";
    for (const fs::path& p :
         {prefix.path() / "bin" / "granite-squad", data / "assets" / "audio" / "click.wav",
          data / "assets" / "settings" / "mediation.json", data / "scenes" / "Splash.json"}) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(p))) << p;
    }
    EXPECT_FALSE(fs::is_symlink(data / "scenes"));
    EXPECT_FALSE(fs::is_symlink(data / "assets" / "settings"));

    // A scene that exists only in the prefix loads, so the game reads its data from there.
    std::ofstream(data / "scenes" / "OnlyInstalled.json") << R"({"objects":[{"name":"Marker"}]})";
    testing_support::GameRunOptions run;
    run.program = (prefix.path() / "bin" / "granite-squad").string();
    run.env = {{"GSA_ASSETS", ""}};
    run.input = R"({"cmd":"get","path":"Marker"})"
                "\n";
    const auto result = testing_support::runGameBinary(
        {"--headless", "--drive", "--scene", "OnlyInstalled", "--audio", "off"}, run);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find(R"("exists":true)"), std::string::npos) << result.out;
}
